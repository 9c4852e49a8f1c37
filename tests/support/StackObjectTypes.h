#pragma once

#include "stack/db/BACnetObjectTypeTable.h"

namespace ZyrTest {

// The behaviours of every object type the stack runs, registered as a stack
// instance registers them, for the devices and databases a test makes
// without a stack instance.
const ZyrBACnetStack::BACnetObjectTypeTable& StackObjectTypes();

}  // namespace ZyrTest
