/*
 * Implements property access for code that holds a BACnetDBPropertyAccessBinding by handing each
 * call to the static BACnetBusinessLogic function of the same name. Arguments and results pass
 * through unchanged, and no method uses member state. The calls are the same as those in
 * BACnetDBBusinessLogicBinding, so a changed signature in BACnetBusinessLogic has to be followed
 * in both classes.
 */
#include "stack/services/BACnetDBPropertyAccessBinding.h"

#include "stack/services/BACnetBusinessLogic.h"

namespace ZyrBACnetStack {

// The object is named by type and instance separately, while most methods below take one joined
// identifier. A refusal can be recorded in errorContainer, and the value is written through the
// caller's pointer.
bool BACnetDBPropertyAccessBinding::GetProperty(BACnetDBDevice* device, std::uint16_t objectType,
                                                std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                                bool useArrayIndex, std::uint32_t arrayIndex,
                                                BACnetStackCallbackTable* callbacks,
                                                BACnetStackErrorContainer* errorContainer,
                                                BACnetAbstractSyntaxType* value, BACnetDataLink* dataLink) const {
    // Without the class name in front, this would find the method itself and recurse, since the
    // parameters are the same.
    return BACnetBusinessLogic::GetProperty(device, objectType, objectInstance, propertyIdentifier, useArrayIndex,
                                            arrayIndex, callbacks, errorContainer, value, dataLink);
}

// Two booleans come back: the returned one is the outcome of the read, and *value is the property.
// A false property and a failed read must not be confused.
bool BACnetDBPropertyAccessBinding::GetPropertyBool(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                    std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                    bool* value) const {
    return BACnetBusinessLogic::GetPropertyBool(callbacks, device, objectIdentifier, propertyIdentifier, value);
}

// The enumeration arrives as a plain number, so the caller has to know which enumeration the
// property uses.
bool BACnetDBPropertyAccessBinding::GetPropertyEnum(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                    std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                    std::uint32_t* value) const {
    return BACnetBusinessLogic::GetPropertyEnum(callbacks, device, objectIdentifier, propertyIdentifier, value);
}

// Differs from GetPropertyEnum in the signed output; the pointer types keep the two from being
// mixed up without a cast.
bool BACnetDBPropertyAccessBinding::GetPropertyInt(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                   std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                   std::int32_t* value) const {
    return BACnetBusinessLogic::GetPropertyInt(callbacks, device, objectIdentifier, propertyIdentifier, value);
}

// Both the device and the callback table are const here, unlike in GetProperty, so this call can
// be made from code that may only read the device.
bool BACnetDBPropertyAccessBinding::GetValueUsingCallbacks(
    const BACnetDBDevice* device, std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, bool useArrayIndex,
    std::uint32_t arrayIndex, const BACnetDBPropertyProfile& profile, const BACnetStackCallbackTable* callbacks,
    BACnetAbstractSyntaxType* value, bool* listFailed, bool* refused, std::uint32_t* errorCode) const {
    return BACnetBusinessLogic::GetValueUsingCallbacks(device, objectIdentifier, propertyIdentifier, useArrayIndex,
                                                       arrayIndex, profile, callbacks, value, listFailed, refused,
                                                       errorCode);
}

// arrayIndex counts only together with useArrayIndex. BACnet priority arrays have 16 slots,
// numbered from 1, and index 0 stands for their count.
bool BACnetDBPropertyAccessBinding::GetPriorityArray(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                                     bool useArrayIndex, std::uint32_t arrayIndex,
                                                     BACnetStackCallbackTable* callbacks,
                                                     BACnetAbstractSyntaxType* value) const {
    return BACnetBusinessLogic::GetPriorityArray(device, objectIdentifier, useArrayIndex, arrayIndex, callbacks, value);
}

// Takes no property identifier or array index, because the call is for one fixed property as a
// whole.
bool BACnetDBPropertyAccessBinding::GetStatusFlags(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                                   BACnetStackCallbackTable* callbacks, BACnetAbstractSyntaxType* value,
                                                   BACnetStackErrorContainer* errorContainer) const {
    return BACnetBusinessLogic::GetStatusFlags(device, objectIdentifier, callbacks, value, errorContainer);
}

// In BACnet, priority 1 is the highest and 16 the lowest. The value is passed as a non-const
// pointer, so a caller should not count on it being unchanged afterwards, unlike with
// SetValueUsingCallbacks.
bool BACnetDBPropertyAccessBinding::SetProperty(BACnetDBDevice* device, std::uint16_t objectType,
                                                std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                                bool useArrayIndex, std::uint32_t arrayIndex, std::uint8_t priority,
                                                BACnetAbstractSyntaxType* value, BACnetStackCallbackTable* callbacks,
                                                BACnetStackErrorContainer* errorContainer, bool initialValue,
                                                BACnetValueSource* writeSource, BACnetDataLink* dataLink) const {
    return BACnetBusinessLogic::SetProperty(device, objectType, objectInstance, propertyIdentifier, useArrayIndex,
                                            arrayIndex, priority, value, callbacks, errorContainer, initialValue,
                                            writeSource, dataLink);
}

// Only the device's number is passed, so the caller needs no device object. errorCode is an output
// beside the returned bool, and it is not given a starting value here.
bool BACnetDBPropertyAccessBinding::SetValueUsingCallbacks(
    std::uint32_t deviceInstance, std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, bool useArrayIndex,
    std::uint32_t arrayIndex, std::uint8_t priority, const BACnetDBPropertyProfile& profile,
    const BACnetAbstractSyntaxType* value, const BACnetStackCallbackTable* callbacks, std::uint32_t* errorCode) const {
    return BACnetBusinessLogic::SetValueUsingCallbacks(deviceInstance, objectIdentifier, propertyIdentifier,
                                                       useArrayIndex, arrayIndex, priority, profile, value, callbacks,
                                                       errorCode);
}

// Reads from a const device and needs no callbacks, so it can be asked before a write without
// preparing anything else.
bool BACnetDBPropertyAccessBinding::IsPropertyCommandable(const BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                                          std::uint32_t propertyIdentifier) const {
    return BACnetBusinessLogic::IsPropertyCommandable(device, objectIdentifier, propertyIdentifier);
}

// device and targetDeviceInstance are two different parties: the local device object and the
// number of the device to be written. priority and datatype are both one octet, so swapping them
// would compile.
bool BACnetDBPropertyAccessBinding::SendExternalWriteProperty(
    BACnetDeviceStackInterface* stackInterface, BACnetDBDevice* device, std::uint32_t targetDeviceInstance,
    std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
    std::uint8_t priority, std::uint8_t datatype, double value, bool keepPending) const {
    // keepPending is passed on as given, and the bool that comes back is that of
    // BACnetBusinessLogic; nothing is retried or stored here.
    return BACnetBusinessLogic::SendExternalWriteProperty(stackInterface, device, targetDeviceInstance,
                                                          objectIdentifier, propertyIdentifier, useArrayIndex,
                                                          arrayIndex, priority, datatype, value, keepPending);
}

}  // namespace ZyrBACnetStack
