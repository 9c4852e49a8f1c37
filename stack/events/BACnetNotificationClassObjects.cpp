/*
 * Keeps the record behind each Notification Class object in step with the host, the client and the
 * device's address-binding table. CreateState builds the record and hands it to the device; after
 * that the other methods find it again through Get, so nothing is stored in this class itself.
 * Reads are answered by the record. Writes and list removals go through the record first and then
 * through ReconcileRecipientDAB, which needs the recipient instances captured before the change to
 * work out which bindings to take or give up.
 */
#include "stack/events/BACnetNotificationClassObjects.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetStackNotificationClass.h"

#include <limits>
#include <map>
#include <new>

namespace ZyrBACnetStack {

namespace {

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

}  // namespace

// The dynamic_cast gives null both when the device holds no state under that identifier and when
// the state is of another class, so callers need just one null check.
BACnetStackNotificationClass* BACnetNotificationClassObjects::Get(const BACnetDBDevice& device,
                                                                  std::uint32_t instance) {
    return dynamic_cast<BACnetStackNotificationClass*>(
        device.GetObjectState(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kNotificationClass, instance)));
}

void BACnetNotificationClassObjects::CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const {
    // The nothrow form turns lack of memory into a logged return, which leaves the object without
    // a record; reads and writes then answer nullopt.
    auto* record = new (std::nothrow) BACnetStackNotificationClass();
    if (record == nullptr) {
        BACNET_LOG_ERROR("no memory for the record of Notification Class [%u]",
                         BACnetDBDevice::InstanceOf(objectIdentifier));
        return;
    }
    record->SetNotificationClass(BACnetDBDevice::InstanceOf(objectIdentifier));
    // Priority and Ack_Required are not written by clients: the host gives
    // them, element by element (1 to-offnormal, 2 to-fault, 3 to-normal).
    BACnetDeviceStackInterface* stackInterface = device.GetStackInterface();
    const BACnetStackCallbackTable* callbacks = stackInterface != nullptr ? stackInterface->GetCallbacks() : nullptr;
    for (std::uint32_t index = 1; callbacks != nullptr && index <= BACnetStackNotificationClass::kTransitionCount;
         ++index) {
        // Array indexes count from 1 but the transitions from 0, so index 2 (to-fault) becomes
        // transition 1.
        const auto transition = static_cast<BACnetStackNotificationClass::Transition>(index - 1);
        std::uint32_t errorCode = BACnetErrorCode::kSuccess;
        std::uint32_t priority = 0;
        // The range test comes before the narrowing cast: a host priority of 256 would otherwise
        // be stored as 0. When the host gives no value, or one above 255, the record keeps the
        // priority it was constructed with.
        if (callbacks->CallbackGetPropertyUInt != nullptr &&
            callbacks->CallbackGetPropertyUInt(device.GetDeviceInstance(), ObjectType::kNotificationClass,
                                               BACnetDBDevice::InstanceOf(objectIdentifier), Property::kPriority,
                                               &priority, true, index, &errorCode) &&
            priority <= std::numeric_limits<std::uint8_t>::max()) {
            record->SetPriority(transition, static_cast<std::uint8_t>(priority));
        }
        // Declared inside the loop so that one transition's answer cannot carry over to the next.
        bool required = false;
        if (callbacks->CallbackGetPropertyBool != nullptr &&
            callbacks->CallbackGetPropertyBool(device.GetDeviceInstance(), ObjectType::kNotificationClass,
                                               BACnetDBDevice::InstanceOf(objectIdentifier), Property::kAckRequired,
                                               &required, true, index, &errorCode)) {
            record->SetAckRequired(transition, required);
        }
    }
    // Handed over last, once the record is filled; the device owns it from here, so it is not
    // deleted in this method.
    device.SetObjectStateAndTakeControl(objectIdentifier, record);
}
void BACnetNotificationClassObjects::ReconcileRecipientDAB(BACnetDBDevice& device,
                                                           const std::vector<std::uint32_t>& previousRecipientInstances,
                                                           const BACnetStackNotificationClass* notificationClass) {
    if (notificationClass == nullptr) {
        BACNET_LOG_ERROR("notificationClass does not exist");
        return;
    }
    // Net change in namings per device instance. With 10, 10, 20 before and 10, 30 now, the sums
    // are 10: -1, 20: -1 and 30: +1, giving one Release each for 10 and 20 and one Acquire for 30.
    std::map<std::uint32_t, std::int64_t> uses;
    const auto count = [&](std::uint32_t instance, std::int64_t step) {
        if (instance != device.GetDeviceInstance() && instance < BACnetStackConstants::kNoInstance) {
            uses[instance] += step;
        }
    };
    for (const std::uint32_t instance : previousRecipientInstances) {
        count(instance, -1);
    }
    for (const std::uint32_t instance : notificationClass->GetRecipientList().GetDeviceRecipientInstances()) {
        count(instance, +1);
    }
    // A device named equally often before and after sums to 0 and runs neither loop, so its
    // binding is left untouched instead of being released and acquired again.
    for (const auto& [instance, change] : uses) {
        for (std::int64_t n = 0; n < change; ++n) {
            device.GetAddressBindingTable().Acquire(instance);
        }
        for (std::int64_t n = 0; n < -change; ++n) {
            device.GetAddressBindingTable().Release(instance);
        }
    }
}

// The record is looked up under the new identifier, so the device must already have filed it
// there; if none is found, nothing happens.
void BACnetNotificationClassObjects::ObjectMoved(BACnetDBDevice& device, std::uint32_t objectIdentifier) const {
    if (BACnetDBDevice::ObjectTypeOf(objectIdentifier) != ObjectType::kNotificationClass) {
        return;
    }
    if (BACnetStackNotificationClass* record = Get(device, BACnetDBDevice::InstanceOf(objectIdentifier))) {
        record->SetNotificationClass(BACnetDBDevice::InstanceOf(objectIdentifier));
    }
}

// The optional separates two outcomes: nullopt means this class has no answer for the property,
// while true or false is the record's own result, with the reason for a refusal left in
// read.error.
std::optional<bool> BACnetNotificationClassObjects::ReadProperty(BACnetDBDevice& device,
                                                                 const BACnetPropertyRead& read) const {
    const BACnetStackNotificationClass* record = Get(device, BACnetDBDevice::InstanceOf(read.objectIdentifier));
    switch (read.property) {
        case Property::kAckRequired:
        case Property::kPriority:
        case Property::kRecipientList:
            if (record != nullptr) {
                return record->GetProperty(read.property, read.useArrayIndex, read.arrayIndex, read.error, read.value);
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<bool> BACnetNotificationClassObjects::WriteProperty(BACnetDBDevice& device,
                                                                  const BACnetPropertyWrite& write) const {
    BACnetStackNotificationClass* record = Get(device, BACnetDBDevice::InstanceOf(write.objectIdentifier));
    if (record == nullptr || write.property != Property::kRecipientList) {
        return std::nullopt;
    }
    // Has to be taken before SetProperty changes the list, since the old namings cannot be
    // recovered afterwards.
    const std::vector<std::uint32_t> before = record->GetRecipientList().GetDeviceRecipientInstances();
    if (!record->SetProperty(write.property, write.useArrayIndex, write.arrayIndex, write.error, write.value)) {
        return false;
    }
    // Reached after a successful write only, so a refused write leaves the bindings as they were.
    ReconcileRecipientDAB(device, before, record);
    return true;
}

std::optional<bool> BACnetNotificationClassObjects::RemoveValueElements(BACnetDBDevice& device, std::uint32_t instance,
                                                                        std::uint32_t propertyIdentifier,
                                                                        const BACnetAbstractSyntaxType* listOfElements,
                                                                        BACnetStackErrorContainer* errorContainer) {
    BACnetStackNotificationClass* record = Get(device, instance);
    if (record == nullptr || propertyIdentifier != Property::kRecipientList) {
        return std::nullopt;
    }
    // Same order as in WriteProperty: capture the old recipients, change the list, then settle the
    // bindings by the difference.
    const std::vector<std::uint32_t> before = record->GetRecipientList().GetDeviceRecipientInstances();
    if (!record->RemoveProperty(propertyIdentifier, listOfElements, errorContainer)) {
        return false;
    }
    ReconcileRecipientDAB(device, before, record);
    return true;
}

}  // namespace ZyrBACnetStack
