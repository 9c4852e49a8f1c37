#pragma once

#include "stack/datatypes/BACnetPriorityArray.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetDBDevice;
class BACnetDBPropertyProfile;
class BACnetDataLink;
class BACnetDataLinkLayer;
class BACnetDestination;
class BACnetDeviceStackInterface;
class BACnetStackErrorContainer;
class BACnetStackEventNotificationParameters;
class BACnetValueSource;
struct BACnetStackCallbackTable;

// The business logic as the database and the objects see it: the reads and
// writes of a local object's property through every source (the device's
// generated values, the host's callbacks, the stored values), the host's
// refusals, and the messages a device's objects send. The service layer
// implements it (BACnetDBBusinessLogicBinding) and registers it once, from
// the stack's initialisation; each call answers as the business logic's
// operation of the same name does. Until one is registered every call
// refuses (logged).
class BACnetDBBusinessLogic {
    BACNET_LOG_CLASS(BACnetDBBusinessLogic)
public:
    // The capacity of the buffers the host fills with an octet string, a
    // character string or a bit string.
    static constexpr std::uint32_t kCallbackBufferCapacity = 256;
    // The priorities of a commandable property, 1 to 16.
    static constexpr std::uint8_t kPriorityCount = BACnetPriorityArray::kPriorityCount;

    // Records the business logic. Refused (logged, false) for a missing one
    // and when another one is registered already; the same one again is
    // accepted.
    static bool Register(const BACnetDBBusinessLogic* logic);
    // The registered business logic, or one that refuses every call.
    static const BACnetDBBusinessLogic& Get();

    // --- reading and writing properties ----------------------------------
    virtual bool GetProperty(BACnetDBDevice* device, std::uint16_t objectType, std::uint32_t objectInstance,
                             std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                             BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer,
                             BACnetAbstractSyntaxType* value, BACnetDataLink* dataLink) const = 0;
    virtual bool GetPropertyBool(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                 std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                 bool* value) const = 0;
    virtual bool GetPropertyEnum(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                 std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                 std::uint32_t* value) const = 0;
    virtual bool GetPropertyInt(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                std::int32_t* value) const = 0;
    virtual bool GetValueUsingCallbacks(const BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                        std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                        const BACnetDBPropertyProfile& profile,
                                        const BACnetStackCallbackTable* callbacks, BACnetAbstractSyntaxType* value,
                                        bool* listFailed, bool* refused, std::uint32_t* errorCode) const = 0;
    virtual bool GetPriorityArray(BACnetDBDevice* device, std::uint32_t objectIdentifier, bool useArrayIndex,
                                  std::uint32_t arrayIndex, BACnetStackCallbackTable* callbacks,
                                  BACnetAbstractSyntaxType* value) const = 0;
    virtual bool GetStatusFlags(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                BACnetStackCallbackTable* callbacks, BACnetAbstractSyntaxType* value,
                                BACnetStackErrorContainer* errorContainer) const = 0;
    virtual bool SetProperty(BACnetDBDevice* device, std::uint16_t objectType, std::uint32_t objectInstance,
                             std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                             std::uint8_t priority, BACnetAbstractSyntaxType* value,
                             BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer,
                             bool initialValue, BACnetValueSource* writeSource, BACnetDataLink* dataLink) const = 0;
    virtual bool SetValueUsingCallbacks(std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                        std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                        std::uint8_t priority, const BACnetDBPropertyProfile& profile,
                                        const BACnetAbstractSyntaxType* value,
                                        const BACnetStackCallbackTable* callbacks, std::uint32_t* errorCode) const = 0;
    virtual bool IsPropertyCommandable(const BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                       std::uint32_t propertyIdentifier) const = 0;
    virtual bool IsObjectTypeCompiled(std::uint16_t objectType) const = 0;

    // --- the host's refusals ---------------------------------------------
    virtual std::uint32_t ErrorClassForCallbackErrorCode(std::uint32_t errorCode) const = 0;
    virtual bool RecordCallbackRefusal(BACnetStackErrorContainer* errorContainer, std::uint32_t errorCode) const = 0;

    // --- messages --------------------------------------------------------
    virtual bool SendExternalWriteProperty(BACnetDeviceStackInterface* stackInterface, BACnetDBDevice* device,
                                           std::uint32_t targetDeviceInstance, std::uint32_t objectIdentifier,
                                           std::uint32_t propertyIdentifier, bool useArrayIndex,
                                           std::uint32_t arrayIndex, std::uint8_t priority, std::uint8_t datatype,
                                           double value, bool keepPending) const = 0;
    virtual bool DeliverEventNotificationToRecipient(BACnetDBDevice* device, BACnetDataLinkLayer* dataLinkLayer,
                                                     const BACnetDestination* destination,
                                                     const BACnetStackEventNotificationParameters* record,
                                                     std::uint8_t priority, bool ackRequired, bool useInitiatingDevice,
                                                     std::uint32_t initiatingDeviceInstance) const = 0;

protected:
    BACnetDBBusinessLogic() = default;
    BACnetDBBusinessLogic(const BACnetDBBusinessLogic&) = default;
    BACnetDBBusinessLogic& operator=(const BACnetDBBusinessLogic&) = default;
    ~BACnetDBBusinessLogic() = default;
};

}  // namespace ZyrBACnetStack
