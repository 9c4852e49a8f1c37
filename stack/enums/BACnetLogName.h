#pragma once

#include "stack/encoding/BACnetValueNameMap.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// A value's name for a log line: the name its table gives it
// ("readProperty", "analogValue"), or its decimal number where the table has
// none. Made where the line is written and passed as `Text()` to its %s:
// the text lives as long as the object.
class BACnetLogName {
public:
    static BACnetLogName ConfirmedService(std::uint32_t choice);
    static BACnetLogName UnconfirmedService(std::uint32_t choice);
    static BACnetLogName ObjectType(std::uint32_t objectType);
    static BACnetLogName Property(std::uint32_t propertyIdentifier);
    static BACnetLogName ErrorClass(std::uint32_t errorClass);
    static BACnetLogName ErrorCode(std::uint32_t errorCode);

    const char* Text() const { return name_ != nullptr ? name_ : number_.data(); }

private:
    BACnetLogName(std::uint32_t value, const BACnetValueNameMap& names);

    const char* name_ = nullptr;
    std::array<char, 11> number_{};
};

}  // namespace ZyrBACnetStack
