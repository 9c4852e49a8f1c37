/*
 * Fills one shared table on the first call, through a static initialiser that runs once, and
 * returns it thereafter.
 */
#include "tests/support/StackObjectTypes.h"

#include "stack/interface/BACnetInterface.h"

namespace ZyrTest {

const ZyrBACnetStack::BACnetObjectTypeTable& StackObjectTypes() {
    static ZyrBACnetStack::BACnetObjectTypeTable table;
    [[maybe_unused]] static const bool registered = ZyrBACnetStack::BACnetInterface::RegisterObjectTypes(table);
    return table;
}

}  // namespace ZyrTest
