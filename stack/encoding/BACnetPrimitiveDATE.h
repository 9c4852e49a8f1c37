#pragma once

#include "stack/encoding/BACnetFourOctetPrimitive.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// The BACnet Date (application tag 10): year minus 1900, month, day and
// weekday, each 255 when unspecified. Month 13 and 14 are the odd and even
// months; day 32 is the last day of the month, 33 and 34 the odd and even
// days; weekday 1 is Monday, 7 Sunday.
class BACnetPrimitiveDATE : public BACnetCloneable<BACnetPrimitiveDATE, BACnetFourOctetPrimitive> {
    BACNET_LOG_CLASS(BACnetPrimitiveDATE)
public:
    static constexpr std::uint8_t kOddMonths = 13;
    static constexpr std::uint8_t kEvenMonths = 14;
    static constexpr std::uint8_t kLastDayOfMonth = 32;
    static constexpr std::uint8_t kOddDays = 33;
    static constexpr std::uint8_t kEvenDays = 34;

    BACnetPrimitiveDATE();
    BACnetPrimitiveDATE(std::uint8_t year, std::uint8_t month, std::uint8_t day, std::uint8_t weekday);

    std::string GetName() const override { return "Date"; }
    // "March, 15, 2024, Friday"; a field outside its values gives "Invalid ...".
    std::string GetValueText() const override;
    bool GetAttributes(RenderableAttributes& attributes) const override;

    // `year` is the year minus 1900. False, and not valid, at the first field
    // out of range.
    bool SetValue(std::uint8_t year, std::uint8_t month, std::uint8_t day, std::uint8_t weekday);

    std::uint8_t GetYear() const { return fields_[0]; }
    std::uint8_t GetMonth() const { return fields_[1]; }
    std::uint8_t GetDay() const { return fields_[2]; }
    std::uint8_t GetWeekday() const { return fields_[3]; }

    // Whether the date stands for more than one day; the weekday is not looked at.
    bool IsPattern() const;
    // By year, month and day as plain octets; the weekday is not compared.
    bool operator<(const BACnetPrimitiveDATE& other) const;

private:
    static const Traits kTraits;
};

}  // namespace ZyrBACnetStack
