#pragma once

#include "stack/datatypes/BACnetRecipient.h"
#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <array>
#include <cstdint>
#include <ctime>

namespace ZyrBACnetStack {

// BACnetDestination: a recipient of the notifications of a Notification
// Class (or a Notification Forwarder) with the days and the time window in
// which it is one, its process identifier, whether its notifications are
// confirmed and the transitions it wants, all application-tagged and the
// recipient a CHOICE. Reset gives every day, all day (00:00:00.00 to
// 23:59:59.99), the IPv4 broadcast address on port 47808, process 0,
// unconfirmed and every transition; the value is valid once decoded or set.
class BACnetDestination : public BACnetSequenceValue<BACnetDestination, BACnetStackDatatype::kDestination> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetDestination)
public:
    static constexpr const char* kDecodeArgumentsText = "Invalid parameters";
    static constexpr const char* kInvalidText = "Invalid BACnetDestination object";
    static constexpr BACnetMemberEncoder::ArgumentLog kEncodeArgumentLog = BACnetMemberEncoder::ArgumentLog::kAll;
    static constexpr std::uint32_t kDayCount = 7;
    static constexpr std::uint32_t kTransitionCount = 3;

    BACnetDestination() { Reset(); }
    BACnetDestination(const BACnetDestination& other) = default;
    BACnetDestination& operator=(const BACnetDestination& other) = default;
    ~BACnetDestination() override = default;

    void Reset() override;

    // Each stores its member and makes the value valid; a recipient that is
    // not valid is refused and changes nothing.
    void SetValidDays(const bool (&days)[kDayCount]);
    void SetWindow(const BACnetPrimitiveTIME& fromTime, const BACnetPrimitiveTIME& toTime);
    bool SetRecipient(const BACnetRecipient& recipient);
    void SetProcessIdentifier(std::uint32_t processIdentifier);
    void SetIssueConfirmedNotifications(bool confirmed);
    void SetTransitions(bool toOffnormal, bool toFault, bool toNormal);

    const BACnetDaysOfWeek& GetValidDays() const { return validDays_; }
    const BACnetPrimitiveTIME& GetFromTime() const { return fromTime_; }
    const BACnetPrimitiveTIME& GetToTime() const { return toTime_; }
    const BACnetRecipient& GetRecipient() const { return recipient_; }
    std::uint32_t GetProcessIdentifier() const { return processIdentifier_.GetValue(); }
    bool GetIssueConfirmedNotifications() const { return issueConfirmedNotifications_.GetValue(); }
    bool IsRecipientDevice() const { return recipient_.IsDevice(); }
    std::uint32_t GetRecipientDeviceInstance() const { return recipient_.GetDevice().GetObjectInstance(); }
    const BACnetAddress& GetRecipientAddress() const { return recipient_.GetAddress(); }
    bool IsTransitionToOffnormalEnabled() const;
    bool IsTransitionToFaultEnabled() const;
    bool IsTransitionToNormalEnabled() const;
    // Whether the destination wants a notification that enters `toState`:
    // a transitions bit string shorter than three bits wants every one.
    bool WantsTransitionTo(std::uint16_t toState) const;

    // Whether `time` (seconds of the host clock), as local time `utcOffset`
    // minutes from UTC, falls on a valid day inside the window, both ends
    // included and hundredths ignored. An unspecified field of the From
    // time counts as low as it can, of the To time as high as it can; a
    // From time later than the To time is an empty window.
    bool IsValidDayAndTime(std::time_t time, std::int32_t utcOffset) const;

private:
    std::array<BACnetSequenceField, 7> Fields() const;
    bool CheckDecoded(BACnetMemberDecoder& decoder);

    BACnetDaysOfWeek validDays_;
    BACnetPrimitiveTIME fromTime_;
    BACnetPrimitiveTIME toTime_;
    BACnetRecipient recipient_;
    BACnetPrimitiveUINT processIdentifier_;
    BACnetPrimitiveBOOL issueConfirmedNotifications_;
    BACnetEventTransitionBits transitions_;
};

}  // namespace ZyrBACnetStack
