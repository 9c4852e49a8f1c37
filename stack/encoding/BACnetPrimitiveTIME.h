#pragma once

#include "stack/encoding/BACnetFourOctetPrimitive.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// The BACnet Time (application tag 11): hour, minute, second and hundredths,
// each 255 when unspecified.
class BACnetPrimitiveTIME : public BACnetCloneable<BACnetPrimitiveTIME, BACnetFourOctetPrimitive> {
    BACNET_LOG_CLASS(BACnetPrimitiveTIME)
public:
    BACnetPrimitiveTIME();
    BACnetPrimitiveTIME(std::uint8_t hour, std::uint8_t minute, std::uint8_t second, std::uint8_t hundredths);

    std::string GetName() const override { return "Time"; }
    // "13:05:09.07"; an unspecified field shows as 255.
    std::string GetValueText() const override;
    bool GetAttributes(RenderableAttributes& attributes) const override;

    // False, and not valid, at the first field out of range.
    bool SetValue(std::uint8_t hour, std::uint8_t minute, std::uint8_t second, std::uint8_t hundredths);

    std::uint8_t GetHour() const { return fields_[0]; }
    std::uint8_t GetMinute() const { return fields_[1]; }
    std::uint8_t GetSecond() const { return fields_[2]; }
    std::uint8_t GetHundredths() const { return fields_[3]; }

    // Whether any field is unspecified.
    bool IsPattern() const;
    // By hour, minute, second and hundredths as plain octets.
    bool operator<(const BACnetPrimitiveTIME& other) const;

private:
    static const Traits kTraits;
};

}  // namespace ZyrBACnetStack
