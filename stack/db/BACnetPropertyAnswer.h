#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetObjectBase;
class BACnetStackErrorContainer;

// How the records of intrinsic reporting answer a property access.
class BACnetPropertyAnswer {
public:
    // Appends `object` to the answer `value`, which takes it over; a null
    // object or a refused one is out of memory: logged at `site`,
    // resources/out-of-memory stored, false.
    static bool Append(BACnetAbstractSyntaxType& value, BACnetObjectBase* object,
                       BACnetStackErrorContainer& errorContainer, BACnetLogSite site);
    // The same for a caller that may have left the container out: the
    // refusal is then only logged.
    static bool Append(BACnetAbstractSyntaxType& value, BACnetObjectBase* object,
                       BACnetStackErrorContainer* errorContainer, BACnetLogSite site);
    // Whether a read has both containers; the one missing is logged at
    // `site`.
    static bool HasContainers(const BACnetStackErrorContainer* errorContainer, const BACnetAbstractSyntaxType* value,
                              BACnetLogSite site);
    // Stores property/`errorCode`; false.
    static bool Refuse(BACnetStackErrorContainer& errorContainer, std::uint16_t errorCode);
    // The same for a caller that may have left the container out.
    static bool Refuse(BACnetStackErrorContainer* errorContainer, std::uint16_t errorCode);
};

}  // namespace ZyrBACnetStack
