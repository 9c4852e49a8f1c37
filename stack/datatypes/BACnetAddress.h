#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetAddress: SEQUENCE { network-number Unsigned16, mac-address OCTET
// STRING }, both application-tagged. The address of a remote device: a
// 1-octet MAC is MS/TP, a 6-octet one BACnet/IP or BACnet/SC. The MAC holds
// at most 255 octets.
class BACnetAddress : public BACnetValue<BACnetAddress, BACnetStackDatatype::kAddress> {
    BACNET_LOG_CLASS(BACnetAddress)
public:
    static constexpr std::uint32_t kMaxMacLength = 255;
    static constexpr std::uint32_t kMaxNetworkNumber = 65535;

    BACnetAddress();
    // Not valid, logged, when a member cannot be set.
    BACnetAddress(std::uint16_t networkNumber, const std::uint8_t* mac, std::uint8_t macLength);
    BACnetAddress(const BACnetAddress& other);
    BACnetAddress& operator=(const BACnetAddress& other);
    ~BACnetAddress() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same network number and the same MAC octets.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "Address"; }
    // "NetworkNumber" and "MacAddress".
    bool GetElements(RenderableElementList& elements) const override;

    // Sets both members; valid exactly when both could be set.
    bool SetAddress(std::uint16_t networkNumber, const std::uint8_t* mac, std::uint8_t macLength);

    std::uint16_t GetNetworkNumber() const { return static_cast<std::uint16_t>(networkNumber_.GetValue()); }
    // The MAC octets, null when there are none.
    const std::uint8_t* GetMacAddress() const;
    std::uint8_t GetMacAddressLength() const { return static_cast<std::uint8_t>(macAddress_.GetLength()); }

private:
    BACnetPrimitiveUINT networkNumber_;
    BACnetPrimitiveOctSTRING macAddress_;
};

}  // namespace ZyrBACnetStack
