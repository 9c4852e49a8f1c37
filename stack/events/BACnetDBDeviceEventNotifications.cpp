// BACnetDBDevice: offering event notifications to the device's listeners
// and the Notification Class records with the device bindings their
// recipient lists hold.

#include "stack/api/BACnetStackConstants.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetStackEventNotificationListener.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetEventLogObjects.h"
#include "stack/events/BACnetStackNotificationClass.h"

#include <map>

namespace ZyrBACnetStack {

void BACnetDBDevice::OfferEventNotification(bool received, const BACnetEventNotificationRequest* notification,
                                            const BACnetNetworkParameters* source, BACnetStackCallbackTable* callbacks,
                                            std::uint64_t currentTime) {
    if (eventNotificationListeners_.empty() || notification == nullptr) {
        return;
    }
    const std::int32_t utcOffset = GetUtcOffset(callbacks);
    for (BACnetStackObjectState* state : eventNotificationListeners_) {
        if (auto* listener = dynamic_cast<BACnetStackEventNotificationListener*>(state); listener != nullptr) {
            listener->OfferEventNotification(received, *notification, source, currentTime, utcOffset);
        }
    }
    BACnetEventLogObjects::ArmLogsWithNewRecords(*this);
}

void BACnetDBDevice::OfferLocalEventNotificationToForwarders(const BACnetEventNotificationRequest* notification,
                                                             BACnetStackCallbackTable* callbacks,
                                                             std::uint64_t currentTime) {
    if (notification == nullptr) {
        return;
    }
    const auto first = objectStates_.lower_bound(MakeObjectIdentifier(BACnetObjectType::kNotificationForwarder, 0));
    const auto last = objectStates_.upper_bound(
        MakeObjectIdentifier(BACnetObjectType::kNotificationForwarder, BACnetStackConstants::kNoInstance));
    bool offsetRead = false;
    std::int32_t utcOffset = 0;
    for (auto entry = first; entry != last; ++entry) {
        auto* forwarder = dynamic_cast<BACnetStackEventNotificationListener*>(entry->second.get());
        if (forwarder == nullptr) {
            continue;
        }
        if (!offsetRead) {
            utcOffset = GetUtcOffset(callbacks);
            offsetRead = true;
        }
        forwarder->OfferEventNotification(true, *notification, nullptr, currentTime, utcOffset);
    }
}

void BACnetDBDevice::ReconcileNotificationClassRecipientDAB(
    const std::vector<std::uint32_t>& previousRecipientInstances,
    const BACnetStackNotificationClass* notificationClass) {
    if (notificationClass == nullptr) {
        BACNET_LOG_ERROR("notificationClass does not exist");
        return;
    }
    std::map<std::uint32_t, std::int64_t> uses;
    const auto count = [&](std::uint32_t instance, std::int64_t step) {
        if (instance != deviceInstance_ && instance < BACnetStackConstants::kNoInstance) {
            uses[instance] += step;
        }
    };
    for (const std::uint32_t instance : previousRecipientInstances) {
        count(instance, -1);
    }
    for (const std::uint32_t instance : notificationClass->GetRecipientList().GetDeviceRecipientInstances()) {
        count(instance, +1);
    }
    for (const auto& [instance, change] : uses) {
        for (std::int64_t n = 0; n < change; ++n) {
            addressBindings_.Acquire(instance);
        }
        for (std::int64_t n = 0; n < -change; ++n) {
            addressBindings_.Release(instance);
        }
    }
}

BACnetStackNotificationClass* BACnetDBDevice::GetNotificationClass(std::uint32_t instance) const {
    return dynamic_cast<BACnetStackNotificationClass*>(
        GetObjectState(MakeObjectIdentifier(BACnetObjectType::kNotificationClass, instance)));
}

void BACnetDBDevice::AttachNotificationClass(std::uint32_t objectIdentifier) {
    if (ObjectTypeOf(objectIdentifier) != BACnetObjectType::kNotificationClass) {
        return;
    }
    if (BACnetStackNotificationClass* record = GetNotificationClass(InstanceOf(objectIdentifier))) {
        record->SetNotificationClass(InstanceOf(objectIdentifier));
    }
}

std::optional<bool> BACnetDBDevice::GetNotificationClassValue(std::uint32_t instance, std::uint32_t propertyIdentifier,
                                                              bool useArrayIndex, std::uint32_t arrayIndex,
                                                              BACnetStackErrorContainer* errorContainer,
                                                              BACnetAbstractSyntaxType* value) const {
    const BACnetStackNotificationClass* record = GetNotificationClass(instance);
    switch (propertyIdentifier) {
        case BACnetPropertyIdentifier::kAckRequired:
        case BACnetPropertyIdentifier::kPriority:
        case BACnetPropertyIdentifier::kRecipientList:
            if (record != nullptr) {
                return record->GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value);
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<bool> BACnetDBDevice::SetNotificationClassValue(std::uint32_t instance, std::uint32_t propertyIdentifier,
                                                              bool useArrayIndex, std::uint32_t arrayIndex,
                                                              const BACnetAbstractSyntaxType* value,
                                                              BACnetStackErrorContainer* errorContainer) {
    BACnetStackNotificationClass* record = GetNotificationClass(instance);
    if (record == nullptr || propertyIdentifier != BACnetPropertyIdentifier::kRecipientList) {
        return std::nullopt;
    }
    const std::vector<std::uint32_t> before = record->GetRecipientList().GetDeviceRecipientInstances();
    if (!record->SetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value)) {
        return false;
    }
    ReconcileNotificationClassRecipientDAB(before, record);
    return true;
}

std::optional<bool> BACnetDBDevice::RemoveNotificationClassValueElements(std::uint32_t instance,
                                                                         std::uint32_t propertyIdentifier,
                                                                         const BACnetAbstractSyntaxType* listOfElements,
                                                                         BACnetStackErrorContainer* errorContainer) {
    BACnetStackNotificationClass* record = GetNotificationClass(instance);
    if (record == nullptr || propertyIdentifier != BACnetPropertyIdentifier::kRecipientList) {
        return std::nullopt;
    }
    const std::vector<std::uint32_t> before = record->GetRecipientList().GetDeviceRecipientInstances();
    if (!record->RemoveProperty(propertyIdentifier, listOfElements, errorContainer)) {
        return false;
    }
    ReconcileNotificationClassRecipientDAB(before, record);
    return true;
}

}  // namespace ZyrBACnetStack
