/*
 * Lets BACnetDBBusinessLogic reach the service layer through one constant object, whose methods
 * hand each call to a static function and return its result unchanged. Register passes the
 * object's address on, which has to happen before calls can arrive through it. The methods use no
 * member state, so the one object can serve several devices. DeliverEventNotificationToRecipient
 * goes to BACnetStackMessageGenerator, the other forwarding methods to BACnetBusinessLogic.
 */
#include "stack/services/BACnetDBBusinessLogicBinding.h"

#include "stack/services/BACnetBusinessLogic.h"
#include "stack/services/BACnetStackMessageGenerator.h"

namespace ZyrBACnetStack {

namespace {

// Initialised at compile time, so its address can be registered even while other globals are still
// being constructed. Static storage keeps the registered pointer good after Register returns.
constinit const BACnetDBBusinessLogicBinding binding;

}  // namespace

bool BACnetDBBusinessLogicBinding::Register() {
    // The local static makes the registration run once, even when several threads arrive together.
    // Later calls return the first result, so a first false is not tried again.
    static const bool registered = BACnetDBBusinessLogic::Register(&binding);
    return registered;
}

// The class name in front of the forwarded call matters: the parameters match this method's own,
// so a bare GetProperty would call itself without end. The same holds for the other forwarding
// methods.
bool BACnetDBBusinessLogicBinding::GetProperty(BACnetDBDevice* device, std::uint16_t objectType,
                                               std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                               bool useArrayIndex, std::uint32_t arrayIndex,
                                               BACnetStackCallbackTable* callbacks,
                                               BACnetStackErrorContainer* errorContainer,
                                               BACnetAbstractSyntaxType* value, BACnetDataLink* dataLink) const {
    // useArrayIndex travels with arrayIndex because 0 is a real index in BACnet, the one that asks
    // for the number of elements, and so cannot stand for "no index".
    return BACnetBusinessLogic::GetProperty(device, objectType, objectInstance, propertyIdentifier, useArrayIndex,
                                            arrayIndex, callbacks, errorContainer, value, dataLink);
}

// Object type and instance arrive joined in one identifier here, unlike in GetProperty. BACnet
// puts the type above 22 instance bits, so type 2, instance 5 is 2 * 4194304 + 5 = 8388613.
bool BACnetDBBusinessLogicBinding::GetPropertyBool(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                   std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                   bool* value) const {
    return BACnetBusinessLogic::GetPropertyBool(callbacks, device, objectIdentifier, propertyIdentifier, value);
}

// The object and property identifiers are neighbours of the same type, so swapping them would
// still compile.
bool BACnetDBBusinessLogicBinding::GetPropertyEnum(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                   std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                   std::uint32_t* value) const {
    return BACnetBusinessLogic::GetPropertyEnum(callbacks, device, objectIdentifier, propertyIdentifier, value);
}

// The result is signed, unlike that of GetPropertyEnum, so -1 arrives as -1 and not as 4294967295.
bool BACnetDBBusinessLogicBinding::GetPropertyInt(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                  std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                  std::int32_t* value) const {
    return BACnetBusinessLogic::GetPropertyInt(callbacks, device, objectIdentifier, propertyIdentifier, value);
}

// Besides the value there are three outputs, listFailed, refused and errorCode. They pass through
// as pointers, and nothing here gives them a starting value.
bool BACnetDBBusinessLogicBinding::GetValueUsingCallbacks(
    const BACnetDBDevice* device, std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, bool useArrayIndex,
    std::uint32_t arrayIndex, const BACnetDBPropertyProfile& profile, const BACnetStackCallbackTable* callbacks,
    BACnetAbstractSyntaxType* value, bool* listFailed, bool* refused, std::uint32_t* errorCode) const {
    return BACnetBusinessLogic::GetValueUsingCallbacks(device, objectIdentifier, propertyIdentifier, useArrayIndex,
                                                       arrayIndex, profile, callbacks, value, listFailed, refused,
                                                       errorCode);
}

// No error container is passed, so a caller that gets false has no recorded reason to look up.
bool BACnetDBBusinessLogicBinding::GetPriorityArray(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                                    bool useArrayIndex, std::uint32_t arrayIndex,
                                                    BACnetStackCallbackTable* callbacks,
                                                    BACnetAbstractSyntaxType* value) const {
    return BACnetBusinessLogic::GetPriorityArray(device, objectIdentifier, useArrayIndex, arrayIndex, callbacks, value);
}

// value comes before errorContainer here, the other way round from GetProperty, so a call cannot
// be copied from one to the other.
bool BACnetDBBusinessLogicBinding::GetStatusFlags(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                                  BACnetStackCallbackTable* callbacks, BACnetAbstractSyntaxType* value,
                                                  BACnetStackErrorContainer* errorContainer) const {
    return BACnetBusinessLogic::GetStatusFlags(device, objectIdentifier, callbacks, value, errorContainer);
}

// arrayIndex and priority are neighbouring integers that convert into each other silently. A new
// parameter in this list must therefore be added at the same place here and in the call.
bool BACnetDBBusinessLogicBinding::SetProperty(BACnetDBDevice* device, std::uint16_t objectType,
                                               std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                               bool useArrayIndex, std::uint32_t arrayIndex, std::uint8_t priority,
                                               BACnetAbstractSyntaxType* value, BACnetStackCallbackTable* callbacks,
                                               BACnetStackErrorContainer* errorContainer, bool initialValue,
                                               BACnetValueSource* writeSource, BACnetDataLink* dataLink) const {
    return BACnetBusinessLogic::SetProperty(device, objectType, objectInstance, propertyIdentifier, useArrayIndex,
                                            arrayIndex, priority, value, callbacks, errorContainer, initialValue,
                                            writeSource, dataLink);
}

// Takes the device's instance number where GetValueUsingCallbacks takes the device itself. The
// value is const because it is an input on this path.
bool BACnetDBBusinessLogicBinding::SetValueUsingCallbacks(
    std::uint32_t deviceInstance, std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, bool useArrayIndex,
    std::uint32_t arrayIndex, std::uint8_t priority, const BACnetDBPropertyProfile& profile,
    const BACnetAbstractSyntaxType* value, const BACnetStackCallbackTable* callbacks, std::uint32_t* errorCode) const {
    return BACnetBusinessLogic::SetValueUsingCallbacks(deviceInstance, objectIdentifier, propertyIdentifier,
                                                       useArrayIndex, arrayIndex, priority, profile, value, callbacks,
                                                       errorCode);
}

// Neither callbacks nor an error container goes along, so a false comes without a reason.
bool BACnetDBBusinessLogicBinding::IsPropertyCommandable(const BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                                         std::uint32_t propertyIdentifier) const {
    return BACnetBusinessLogic::IsPropertyCommandable(device, objectIdentifier, propertyIdentifier);
}

// Expects the bare object type. A whole identifier would be cut to its low 16 bits: 8388613 (type
// 2, instance 5) would arrive as type 5.
bool BACnetDBBusinessLogicBinding::IsObjectTypeCompiled(std::uint16_t objectType) const {
    return BACnetBusinessLogic::IsObjectTypeCompiled(objectType);
}

// The result is an error class number, not a success flag as in the bool methods around it.
std::uint32_t BACnetDBBusinessLogicBinding::ErrorClassForCallbackErrorCode(std::uint32_t errorCode) const {
    return BACnetBusinessLogic::ErrorClassForCallbackErrorCode(errorCode);
}

bool BACnetDBBusinessLogicBinding::RecordCallbackRefusal(BACnetStackErrorContainer* errorContainer,
                                                         std::uint32_t errorCode) const {
    return BACnetBusinessLogic::RecordCallbackRefusal(errorContainer, errorCode);
}

// The value travels as a double with its datatype beside it. A double holds every 32-bit integer
// exactly, but whole numbers beyond 9007199254740992 (2 to the 53rd) can lose their last digits.
bool BACnetDBBusinessLogicBinding::SendExternalWriteProperty(
    BACnetDeviceStackInterface* stackInterface, BACnetDBDevice* device, std::uint32_t targetDeviceInstance,
    std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
    std::uint8_t priority, std::uint8_t datatype, double value, bool keepPending) const {
    return BACnetBusinessLogic::SendExternalWriteProperty(stackInterface, device, targetDeviceInstance,
                                                          objectIdentifier, propertyIdentifier, useArrayIndex,
                                                          arrayIndex, priority, datatype, value, keepPending);
}

// The destination and the record are const pointers and are not released here.
// initiatingDeviceInstance belongs with useInitiatingDevice, so the two must be passed on as a
// pair.
bool BACnetDBBusinessLogicBinding::DeliverEventNotificationToRecipient(
    BACnetDBDevice* device, BACnetDataLinkLayer* dataLinkLayer, const BACnetDestination* destination,
    const BACnetStackEventNotificationParameters* record, std::uint8_t priority, bool ackRequired,
    bool useInitiatingDevice, std::uint32_t initiatingDeviceInstance) const {
    return BACnetStackMessageGenerator::DeliverEventNotificationToRecipient(device, dataLinkLayer, destination, record,
                                                                            priority, ackRequired, useInitiatingDevice,
                                                                            initiatingDeviceInstance);
}

}  // namespace ZyrBACnetStack
