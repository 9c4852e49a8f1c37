#pragma once

namespace ZyrBACnetStack {

// Base of the run-time state the stack keeps for one object of a device
// besides its property values: the state of an object type that the stack
// runs itself (a schedule, a trend log, a timer, a notification class and
// the others) and the intrinsic-reporting record of an object. The device
// owns each through this base and destroys it through the virtual
// destructor when the object is deleted or the device is reset.
class BACnetStackObjectState {
public:
    virtual ~BACnetStackObjectState() = default;

protected:
    BACnetStackObjectState() = default;
    BACnetStackObjectState(const BACnetStackObjectState&) = default;
    BACnetStackObjectState& operator=(const BACnetStackObjectState&) = default;
};

}  // namespace ZyrBACnetStack
