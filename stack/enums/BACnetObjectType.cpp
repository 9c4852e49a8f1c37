#include "stack/enums/BACnetObjectType.h"

#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/enums/BACnetEnumerationDefinitions.h"

namespace ZyrBACnetStack {

namespace {

// Object identifiers render their type by these names.
[[maybe_unused]] const bool kObjectTypeNamesInUse =
    BACnetPrimitiveObjectIdentifier::UseObjectTypeNames(&BACnetObjectType::ValueNames);

}  // namespace

#include "stack/enums/BACnetObjectType.def"

}  // namespace ZyrBACnetStack
