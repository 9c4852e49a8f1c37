#include "stack/datatypes/BACnetChannelValue.h"

#include "stack/datatypes/BACnetColorCommand.h"
#include "stack/datatypes/BACnetLightingCommand.h"
#include "stack/datatypes/BACnetxyColor.h"

#include <new>

namespace ZyrBACnetStack {

BACnetObjectBase* BACnetChannelValue::NewContextArm(std::uint8_t choice, bool& known) {
    known = true;
    switch (choice) {
        case kLightingCommand:
            return new (std::nothrow) BACnetLightingCommand();
        case kColorCommand:
            return new (std::nothrow) BACnetColorCommand();
        case kXyColor:
            return new (std::nothrow) BACnetxyColor();
        default:
            known = false;
            return nullptr;
    }
}

}  // namespace ZyrBACnetStack
