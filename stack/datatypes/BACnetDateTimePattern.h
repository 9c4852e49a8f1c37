#pragma once

#include "stack/datatypes/BACnetDateAndTime.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// A date and a time whose fields may be unspecified: the same encoding as
// BACnetDateTime under a datatype of its own, for the values that are
// patterns rather than moments.
class BACnetDateTimePattern
    : public BACnetValue<BACnetDateTimePattern, BACnetStackDatatype::kDateTimePattern, BACnetDateAndTime> {
    BACNET_LOG_CLASS(BACnetDateTimePattern)
public:
    BACnetDateTimePattern();
    BACnetDateTimePattern(const BACnetDateTimePattern& other);
    BACnetDateTimePattern& operator=(const BACnetDateTimePattern& other);
    ~BACnetDateTimePattern() override = default;

    std::string GetName() const override { return "DateTimePattern"; }

private:
    static const Texts kTexts;
};

}  // namespace ZyrBACnetStack
