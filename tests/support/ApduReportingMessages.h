#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ApduTestMessages.h"

// The change-of-value and alarm messages of tests, built and read by hand
// from the octets of ANSI/ASHRAE 135 clause 13 (as ApduTestMessages.h does
// for the others).
namespace ZyrTest::Apdu {

// Service choices (clause 21).
inline constexpr std::uint8_t kAcknowledgeAlarm = 0;
inline constexpr std::uint8_t kConfirmedCovNotification = 1;
inline constexpr std::uint8_t kConfirmedEventNotification = 2;
inline constexpr std::uint8_t kSubscribeCov = 5;
inline constexpr std::uint8_t kUnconfirmedCovNotification = 2;
inline constexpr std::uint8_t kUnconfirmedEventNotification = 3;

inline constexpr std::uint32_t kPropertyAckedTransitions = 0;
inline constexpr std::uint32_t kPropertyEventEnable = 35;
inline constexpr std::uint32_t kPropertyEventState = 36;
inline constexpr std::uint32_t kPropertyRecipientList = 102;
inline constexpr std::uint32_t kPropertyReliability = 103;
inline constexpr std::uint32_t kPropertyStatusFlags = 111;
inline constexpr std::uint32_t kPropertyFaultHighLimit = 388;
inline constexpr std::uint32_t kPropertyFaultLowLimit = 389;
inline constexpr std::uint16_t kObjectNotificationClass = 15;
// Of a Trend Log.
inline constexpr std::uint32_t kPropertyEnable = 133;
inline constexpr std::uint32_t kPropertyRecordCount = 141;
inline constexpr std::uint16_t kObjectTrendLog = 20;
// BACnetEventState and BACnetEventType (clause 21).
inline constexpr std::uint32_t kStateNormal = 0;
inline constexpr std::uint32_t kStateFault = 1;
inline constexpr std::uint32_t kEventChangeOfReliability = 19;

// SubscribeCOV (clause 13.14.1): a subscription when `confirmed` and
// `lifetime` are given, a cancellation when both are not.
Octets SubscribeCov(std::uint8_t invokeId, std::uint32_t processId, std::uint16_t type, std::uint32_t instance,
                    std::optional<bool> confirmed, std::optional<std::uint32_t> lifetime);
// The Simple-ACK of a confirmed request.
Octets SimpleAck(std::uint8_t invokeId, std::uint8_t service);
// A Status_Flags value (IN_ALARM, FAULT, OVERRIDDEN, OUT_OF_SERVICE).
Octets StatusFlags(bool inAlarm, bool fault, bool overridden, bool outOfService);

// What a COV notification (clause 13.6.1 and 13.7.1) tells.
struct CovNotification {
    std::uint32_t process = 0;
    std::uint32_t device = 0;
    std::uint16_t type = 0;
    std::uint32_t instance = 0;
    std::uint32_t timeRemaining = 0;
    // Each value's property and its octets, in the order sent.
    std::vector<std::pair<std::uint32_t, Octets>> values;
    // The octets of one property's value; nothing when it was not sent.
    std::optional<Octets> Value(std::uint32_t property) const;
};
// The notification a service body holds; nothing when it is malformed.
std::optional<CovNotification> ParseCovNotification(const Octets& body);

// A bit string of the flags, the first one in the top bit (clause 20.2.10).
Octets BitString(const std::vector<bool>& bits);
// A Recipient_List of one BACnetDestination: every day and time, the
// recipient by its device instance, every transition.
Octets DestinationByDevice(std::uint32_t device, std::uint32_t processId, bool confirmed);
// The same with the recipient by its BACnetAddress: network and MAC address.
Octets DestinationByAddress(std::uint16_t network, const Octets& mac, std::uint32_t processId, bool confirmed);
// The I-Am of a device (clause 16.1.1): unsegmented, up to 1476 octets.
Octets IAmRequest(std::uint32_t device, std::uint32_t vendor);

// What an event notification (clause 13.8.1 and 13.9.1) tells.
struct EventNotification {
    std::uint32_t process = 0;
    std::uint32_t device = 0;
    std::uint16_t type = 0;
    std::uint32_t instance = 0;
    Octets timeStamp;  // the BACnetTimeStamp inside its tags
    std::uint32_t notificationClass = 0;
    std::uint32_t priority = 0;
    std::uint32_t eventType = 0;
    std::uint32_t notifyType = 0;
    std::optional<bool> ackRequired;
    std::optional<std::uint32_t> fromState;
    std::uint32_t toState = 0;
    std::optional<Octets> eventValues;  // inside its tags
};
// The notification a service body holds; nothing when it is malformed.
std::optional<EventNotification> ParseEventNotification(const Octets& body);
// AcknowledgeAlarm (clause 13.5.1) of a notification's transition, with its
// time stamp; acknowledged at that same time.
Octets AcknowledgeAlarm(std::uint8_t invokeId, std::uint32_t processId, const EventNotification& notification,
                        const std::string& source);

// What a COV-multiple notification, confirmed or not, tells: the
// values of each of its objects, in the order sent.
struct CovMultipleNotification {
    struct Value {
        std::uint16_t type = 0;
        std::uint32_t instance = 0;
        std::uint32_t property = 0;
        Octets octets;
    };
    std::uint32_t process = 0;
    std::uint32_t device = 0;
    std::uint32_t timeRemaining = 0;
    std::vector<Value> values;
};
// The notification a service body holds; nothing when it is malformed.
std::optional<CovMultipleNotification> ParseCovMultipleNotification(const Octets& body);

}  // namespace ZyrTest::Apdu
