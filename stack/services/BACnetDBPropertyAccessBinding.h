#pragma once

#include "stack/db/BACnetDBPropertyAccess.h"

#include <cstdint>

namespace ZyrBACnetStack {

// The business logic (BACnetBusinessLogic) as the database of a stack
// instance and its devices reach it: each call is the operation of the same
// name.
class BACnetDBPropertyAccessBinding final : public BACnetDBPropertyAccess {
public:
    constexpr BACnetDBPropertyAccessBinding() = default;

    bool GetProperty(BACnetDBDevice* device, std::uint16_t objectType, std::uint32_t objectInstance,
                     std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer,
                     BACnetAbstractSyntaxType* value, BACnetDataLink* dataLink) const override;
    bool GetPropertyBool(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint32_t objectIdentifier,
                         std::uint32_t propertyIdentifier, bool* value) const override;
    bool GetPropertyEnum(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint32_t objectIdentifier,
                         std::uint32_t propertyIdentifier, std::uint32_t* value) const override;
    bool GetPropertyInt(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint32_t objectIdentifier,
                        std::uint32_t propertyIdentifier, std::int32_t* value) const override;
    bool GetValueUsingCallbacks(const BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                const BACnetDBPropertyProfile& profile, const BACnetStackCallbackTable* callbacks,
                                BACnetAbstractSyntaxType* value, bool* listFailed, bool* refused,
                                std::uint32_t* errorCode) const override;
    bool GetPriorityArray(BACnetDBDevice* device, std::uint32_t objectIdentifier, bool useArrayIndex,
                          std::uint32_t arrayIndex, BACnetStackCallbackTable* callbacks,
                          BACnetAbstractSyntaxType* value) const override;
    bool GetStatusFlags(BACnetDBDevice* device, std::uint32_t objectIdentifier, BACnetStackCallbackTable* callbacks,
                        BACnetAbstractSyntaxType* value, BACnetStackErrorContainer* errorContainer) const override;
    bool SetProperty(BACnetDBDevice* device, std::uint16_t objectType, std::uint32_t objectInstance,
                     std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     std::uint8_t priority, BACnetAbstractSyntaxType* value, BACnetStackCallbackTable* callbacks,
                     BACnetStackErrorContainer* errorContainer, bool initialValue, BACnetValueSource* writeSource,
                     BACnetDataLink* dataLink) const override;
    bool SetValueUsingCallbacks(std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                std::uint8_t priority, const BACnetDBPropertyProfile& profile,
                                const BACnetAbstractSyntaxType* value, const BACnetStackCallbackTable* callbacks,
                                std::uint32_t* errorCode) const override;
    bool IsPropertyCommandable(const BACnetDBDevice* device, std::uint32_t objectIdentifier,
                               std::uint32_t propertyIdentifier) const override;
    bool SendExternalWriteProperty(BACnetDeviceStackInterface* stackInterface, BACnetDBDevice* device,
                                   std::uint32_t targetDeviceInstance, std::uint32_t objectIdentifier,
                                   std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                   std::uint8_t priority, std::uint8_t datatype, double value,
                                   bool keepPending) const override;
};

}  // namespace ZyrBACnetStack
