#pragma once

#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/ICodable.h"
#include "stack/encoding/IRenderable.h"

#include <concepts>
#include <cstdint>

namespace ZyrBACnetStack {

class BACnetStackErrorContainer;

// The network-layer message types of ANSI/ASHRAE 135 clause 6.2.4.
namespace BACnetNetworkMessageType {

inline constexpr std::uint8_t kWhoIsRouterToNetwork = 0x00;
inline constexpr std::uint8_t kIAmRouterToNetwork = 0x01;
inline constexpr std::uint8_t kICouldBeRouterToNetwork = 0x02;
inline constexpr std::uint8_t kRejectMessageToNetwork = 0x03;
inline constexpr std::uint8_t kRouterBusyToNetwork = 0x04;
inline constexpr std::uint8_t kRouterAvailableToNetwork = 0x05;
inline constexpr std::uint8_t kInitializeRoutingTable = 0x06;
inline constexpr std::uint8_t kInitializeRoutingTableAck = 0x07;
inline constexpr std::uint8_t kEstablishConnectionToNetwork = 0x08;
inline constexpr std::uint8_t kDisconnectConnectionToNetwork = 0x09;
// 0x0A to 0x11: the network-security messages, which the stack does not support.
inline constexpr std::uint8_t kFirstSecurityMessage = 0x0A;
inline constexpr std::uint8_t kLastSecurityMessage = 0x11;
inline constexpr std::uint8_t kWhatIsNetworkNumber = 0x12;
inline constexpr std::uint8_t kNetworkNumberIs = 0x13;
// 0x14 to 0x7F are reserved by ASHRAE; 0x80 to 0xFF are vendor proprietary.
inline constexpr std::uint8_t kFirstReserved = 0x14;
inline constexpr std::uint8_t kFirstVendorProprietary = 0x80;
// What every vendor-proprietary message class reports as its type.
inline constexpr std::uint8_t kVendorProprietary = 0xFF;

}  // namespace BACnetNetworkMessageType

// Base of the network-layer message classes: the body that follows the
// message-type octet of an NPDU whose control bit 7 is set. A message holds
// only what is on the wire; it has no datatype, context tag or valid flag.
// Decode reads the body (the octets after the type octet) and Encode writes
// the body only: the NPDU writes the type octet. A refused decode or encode
// records abort reason 0 and returns 0; an empty body encodes to 0 octets
// with nothing recorded. Messages are deleted through IRenderable.
class BACnetNetworkLayerProtocolMessage : public ICodable, public IRenderable {
    BACNET_LOG_CLASS(BACnetNetworkLayerProtocolMessage)
public:
    // Why Factory gave what it gave.
    enum FactoryStatus : std::uint8_t {
        kCreated = 0,
        kSecurityMessage = 1,           // 0x0A..0x11: refused, no object
        kReservedMessage = 2,           // 0x14..0x7F: refused, no object
        kVendorProprietaryMessage = 3,  // 0x80..0xFF: an object all the same
    };

    ~BACnetNetworkLayerProtocolMessage() override = default;

    // Members back to the values after construction.
    virtual void Reset() = 0;
    // A new heap copy owned by the caller; null when memory runs out.
    virtual BACnetNetworkLayerProtocolMessage* Clone() const = 0;
    virtual std::uint8_t GetMessageType() const = 0;

    // A new, empty message of the class for `messageType`, owned by the
    // caller, or null; `status` says why (FactoryStatus). A null `status`
    // is refused without looking at the type.
    static BACnetNetworkLayerProtocolMessage* Factory(std::uint8_t messageType, std::uint8_t* status);

protected:
    BACnetNetworkLayerProtocolMessage() = default;
    BACnetNetworkLayerProtocolMessage(const BACnetNetworkLayerProtocolMessage&) = default;
    BACnetNetworkLayerProtocolMessage& operator=(const BACnetNetworkLayerProtocolMessage&) = default;

    // Logs `text` at `site`, records abort reason 0 and returns 0.
    static std::uint16_t Refuse(BACnetLogSite site, const char* text, BACnetStackErrorContainer* errorContainer);
    // The checks of a body of exactly `size` octets: a null buffer
    // (`nullText`), no octets (`emptyText`) and any other length
    // (`lengthText`), each refused as above.
    static bool CheckBodyLength(const std::uint8_t* buffer, std::uint16_t length, std::uint16_t size,
                                BACnetLogSite site, const char* nullText, const char* emptyText, const char* lengthText,
                                BACnetStackErrorContainer* errorContainer);
    // The checks of an encode of `size` octets: a null buffer or a capacity
    // of 0 (`invalidText`), a capacity below `size` (`spaceText`).
    static bool CheckEncodeRoom(const std::uint8_t* buffer, std::uint16_t capacity, std::uint16_t size,
                                BACnetLogSite site, const char* invalidText, const char* spaceText,
                                BACnetStackErrorContainer* errorContainer);
};

// The type code of a network layer message class is its message type.
template <class Base, std::uint8_t kCode>
    requires std::derived_from<Base, BACnetNetworkLayerProtocolMessage>
class BACnetTypeCode<Base, kCode> : public Base {
public:
    using Base::Base;

    std::uint8_t GetMessageType() const override { return kCode; }
};

}  // namespace ZyrBACnetStack
