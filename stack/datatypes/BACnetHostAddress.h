#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

// BACnetHostAddress: where a host is, as a CHOICE of none [0] NULL,
// ip-address [1] OCTET STRING (4 octets IPv4, 16 IPv6) and name [2]
// CharacterString (UTF-8, at most 255 octets). Only the chosen arm counts.
class BACnetHostAddress : public BACnetObjectBase {
    BACNET_LOG_CLASS(BACnetHostAddress)
public:
    static constexpr std::uint8_t kDatatype = BACnetStackDatatype::kHostAddress;
    enum Choice : std::uint8_t { kNone = 0, kIpAddress = 1, kName = 2 };

    BACnetHostAddress();
    // An invalid source resets this value; otherwise its choice is set again.
    BACnetHostAddress(const BACnetHostAddress& other);
    BACnetHostAddress& operator=(const BACnetHostAddress& other);
    ~BACnetHostAddress() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    BACnetObjectBase* Clone() const override;
    std::uint8_t GetDatatype() const override { return kDatatype; }
    std::uint16_t GetEncodedLength() const override;
    // Choice none, every arm reset, not valid.
    void Reset() override;
    // The same choice and an equal chosen arm.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "HostAddress"; }
    // The chosen arm.
    bool GetElements(RenderableElementList& elements) const override;

    bool SetNone();
    // Refuses a length other than 4 or 16 and then changes nothing.
    bool SetIpAddress(const std::uint8_t* octets, std::uint8_t length);
    // Refuses a name of 256 octets or more.
    bool SetHostAddressName(std::string_view name);

    std::uint8_t GetChoice() const { return choice_; }
    bool IsIpAddress() const { return choice_ == kIpAddress; }
    // The address octets, null when the arm is not valid or empty.
    const std::uint8_t* GetIpAddress() const;
    std::uint8_t GetIpAddressLength() const;
    // The name, zero-terminated; null when the arm is not valid or empty.
    const char* GetHostName() const;
    std::uint32_t GetHostNameLength() const;
    std::uint32_t GetHostNameCharacterSet() const;

private:
    bool CopyFrom(const BACnetHostAddress& other);

    std::uint8_t choice_ = kNone;
    BACnetPrimitiveNULL none_;
    BACnetPrimitiveOctSTRING ipAddress_;
    BACnetPrimitiveCharSTRING name_;
};

}  // namespace ZyrBACnetStack
