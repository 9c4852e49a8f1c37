#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetAddress ::= SEQUENCE { network-number Unsigned16, mac-address OCTET
// STRING }, both application-tagged: a device's network and its MAC on it.
// A 1-octet MAC is an MS/TP station, a 6-octet MAC a B/IP address or a
// BACnet/SC VMAC.
class BACnetAddress : public BACnetObjectBase {
public:
    static constexpr std::uint8_t kDatatype = BACnetStackDatatype::kAddress;

    BACnetAddress();
    BACnetAddress(std::uint16_t networkNumber, const std::uint8_t* mac, std::uint8_t macLength);
    BACnetAddress(const BACnetAddress& other);
    BACnetAddress& operator=(const BACnetAddress& other);
    ~BACnetAddress() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    BACnetObjectBase* Clone() const override;
    std::uint8_t GetDatatype() const override { return kDatatype; }
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "Address"; }
    // "NetworkNumber" and "MacAddress".
    bool GetElements(RenderableElementList& elements) const override;

    // Sets both members; the address is valid when both could be set.
    bool SetAddress(std::uint16_t networkNumber, const std::uint8_t* mac, std::uint8_t macLength);
    std::uint16_t GetNetworkNumber() const { return static_cast<std::uint16_t>(networkNumber_.GetValue()); }
    // Null when the MAC is empty.
    const std::uint8_t* GetMacAddress() const { return macAddress_.GetValue(); }
    std::uint8_t GetMacAddressLength() const { return static_cast<std::uint8_t>(macAddress_.GetLength()); }

private:
    void CopyFrom(const BACnetAddress& other);

    BACnetPrimitiveUINT networkNumber_;
    BACnetPrimitiveOctSTRING macAddress_;
};

}  // namespace ZyrBACnetStack
