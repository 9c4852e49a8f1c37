#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
struct BACnetChangedLog;
class BACnetDataLinkLayer;
class BACnetDBDevice;
struct BACnetStackCallbackTable;
class BACnetStackErrorContainer;
class BACnetStackObjectState;
class BACnetValueSource;

// A read of one property of an object of the device; `error` and `value`
// are there whenever the device asks a type.
struct BACnetPropertyRead {
    std::uint32_t objectIdentifier;
    std::uint32_t property;
    bool useArrayIndex;
    std::uint32_t arrayIndex;
    BACnetStackCallbackTable* callbacks;
    BACnetStackErrorContainer* error;
    BACnetAbstractSyntaxType* value;
};

// A write of one property of an object of the device; `error` is there
// whenever the device asks a type.
struct BACnetPropertyWrite {
    std::uint32_t objectIdentifier;
    std::uint32_t property;
    bool useArrayIndex;
    std::uint32_t arrayIndex;
    std::uint8_t priority;
    const BACnetAbstractSyntaxType* value;
    BACnetStackCallbackTable* callbacks;
    BACnetStackErrorContainer* error;
    const BACnetValueSource* writeSource;
};

// What one pass of the device loop hands the types it steps.
struct BACnetDeviceLoopPass {
    std::uint64_t currentTime;    // system time, seconds
    std::uint64_t monotonicTime;  // seconds of the clock durations are measured on
    std::uint64_t elapsedMilliseconds;
    BACnetStackCallbackTable* callbacks;
    std::vector<BACnetChangedLog>* changedLogs;
    BACnetDataLinkLayer* dataLinkLayer;
};

// What an object type the stack runs itself adds to what every object of a
// device has: the state a new object starts with, the properties that state
// answers, its step in the device loop and what it does when objects or the
// device move. One constant, stateless instance serves every device of every
// stack; the device finds it in the BACnetObjectTypeTable it was given. A
// behaviour may serve several types: each call names the object, and the
// device asks it only about objects of the types it was registered for.
class BACnetObjectTypeBehaviour {
public:
    virtual ~BACnetObjectTypeBehaviour() = default;

    // Gives a new object of the type the state it starts with, if it has
    // one; what cannot be made is logged and the object stays without.
    virtual void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const = 0;
    // The property read or written from the object's state: true or false
    // when the type answers it (false with the refusal recorded), nothing
    // when the type leaves it to the device.
    virtual std::optional<bool> ReadProperty(BACnetDBDevice& /*device*/, const BACnetPropertyRead& /*read*/) const {
        return std::nullopt;
    }
    virtual std::optional<bool> WriteProperty(BACnetDBDevice& /*device*/, const BACnetPropertyWrite& /*write*/) const {
        return std::nullopt;
    }
    // Runs the object's state, which is due; a step that wants to run again
    // arms its next due time before it returns. Asked only of stepped types.
    virtual void Step(BACnetDBDevice& /*device*/, std::uint32_t /*objectIdentifier*/, BACnetStackObjectState* /*state*/,
                      const BACnetDeviceLoopPass& /*pass*/) const {}
    // Once per loop pass whose system time moved, before the steps, once per
    // behaviour whatever the number of its types.
    virtual void BeginPass(BACnetDBDevice& /*device*/, const BACnetDeviceLoopPass& /*pass*/) const {}
    // Current_Command_Priority of an object whose state holds its priority
    // array (0 when every slot is empty); nothing when the host holds it.
    virtual std::optional<std::uint8_t> HeldCurrentCommandPriority(const BACnetDBDevice& /*device*/,
                                                                   std::uint32_t /*objectIdentifier*/) const {
        return std::nullopt;
    }
    // A commandable Present_Value the object's state works out itself (not
    // the first non-empty slot of its priority array); nothing otherwise.
    virtual std::optional<bool> CommandedPresentValue(BACnetDBDevice& /*device*/,
                                                      const BACnetPropertyRead& /*read*/) const {
        return std::nullopt;
    }
    // The device took `state` as the object's run-time state.
    virtual void StateAttached(BACnetDBDevice& /*device*/, std::uint32_t /*objectIdentifier*/,
                               BACnetStackObjectState* /*state*/) const {}
    // The object, with its state and record, has the identifier now.
    virtual void ObjectMoved(BACnetDBDevice& /*device*/, std::uint32_t /*objectIdentifier*/) const {}
    // The object, its state and record are gone.
    virtual void ObjectRemoved(BACnetDBDevice& /*device*/, std::uint32_t /*objectIdentifier*/) const {}
    // The device has a new instance; once per behaviour.
    virtual void DeviceMoved(BACnetDBDevice& /*device*/, std::uint32_t /*oldInstance*/,
                             std::uint32_t /*newInstance*/) const {}
};

}  // namespace ZyrBACnetStack
