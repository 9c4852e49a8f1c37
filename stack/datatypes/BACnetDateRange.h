#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetDateRange: a start date and an end date, both application-tagged.
// Either date may hold wildcards, and the start need not lie before the end:
// what a range covers is for the code that matches dates against it. Valid
// when both dates are.
class BACnetDateRange : public BACnetValue<BACnetDateRange, BACnetStackDatatype::kDateRange> {
    BACNET_LOG_CLASS(BACnetDateRange)
public:
    BACnetDateRange();
    // Copies both dates with their valid flags; logs when either is not
    // valid, and the range is then not valid.
    BACnetDateRange(const BACnetPrimitiveDATE& startDate, const BACnetPrimitiveDATE& endDate);
    BACnetDateRange(const BACnetDateRange& other);
    BACnetDateRange& operator=(const BACnetDateRange& other);
    ~BACnetDateRange() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // Both dates equal, all four octets of each.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "DateRange"; }
    // "StartDate" and "EndDate", without context tags.
    bool GetElements(RenderableElementList& elements) const override;

    const BACnetPrimitiveDATE& GetStartDate() const { return startDate_; }
    const BACnetPrimitiveDATE& GetEndDate() const { return endDate_; }

private:
    // Copies both dates in application-tagged form, each with its valid flag.
    void CopyDates(const BACnetPrimitiveDATE& startDate, const BACnetPrimitiveDATE& endDate);

    BACnetPrimitiveDATE startDate_;
    BACnetPrimitiveDATE endDate_;
};

}  // namespace ZyrBACnetStack
