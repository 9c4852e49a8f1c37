/*
 * Connects Event Enrollment and Alert Enrollment objects to the device database. Creating such an
 * object installs a record in the device, and later reads and writes find that record again
 * through the object identifier and delegate to it. The two kinds share one flow but differ in
 * record class and in the set of properties enabled. Reads and writes give a three-way result:
 * true when the record handled the request, false when an error is stored, and nullopt when the
 * caller has to look elsewhere. No state is kept here; it lives in the records the device holds.
 */
#include "stack/events/BACnetEnrollmentObjects.h"

#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetIntrinsicReporting.h"
#include "stack/events/BACnetStackAlertEnrollmentObject.h"
#include "stack/events/BACnetStackEventEnrollmentObject.h"

#include <array>
#include <new>

namespace ZyrBACnetStack {

namespace {

using AlarmProperty = BACnetIntrinsicReporting::AlarmProperty;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

// What peers configure of an Event Enrollment, with its fault properties;
// and of an Alert Enrollment.
constexpr std::array<AlarmProperty, 7> kEventEnrollmentProperties = {{
    {Property::kNotificationClass, true},
    {Property::kEventEnable, true},
    {Property::kNotifyType, true},
    {Property::kEventDetectionEnable, true},
    {Property::kReliabilityEvaluationInhibit, true},
    {Property::kFaultParameters, true},
    {Property::kFaultType, false},
}};
// No fault properties here, unlike the Event Enrollment set. The array size is written out, so it
// has to change with the entries: too large a number would compile and leave zero-initialized
// entries at the end.
constexpr std::array<AlarmProperty, 4> kAlertEnrollmentProperties = {{
    {Property::kNotificationClass, true},
    {Property::kEventEnable, true},
    {Property::kNotifyType, true},
    {Property::kEventDetectionEnable, true},
}};

}  // namespace

void BACnetEnrollmentObjects::CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const {
    // The choice is two-way: any type other than Event Enrollment gets an Alert Enrollment record,
    // so this must be called for these two types only.
    const bool event = BACnetDBDevice::ObjectTypeOf(objectIdentifier) == ObjectType::kEventEnrollment;
    // The cast gives both arms of the conditional a common type; without it the two unrelated
    // pointer types would not compile.
    BACnetStackObjectState* record =
        event ? static_cast<BACnetStackObjectState*>(new (std::nothrow) BACnetStackEventEnrollmentObject())
              : new (std::nothrow) BACnetStackAlertEnrollmentObject();
    // The null test comes first, so a failed allocation is never handed to the device. Either
    // failure returns before any property is enabled, leaving no enabled properties without a
    // record behind them.
    if (record == nullptr || !device.SetObjectStateAndTakeControl(objectIdentifier, record)) {
        BACNET_LOG_ERROR("no record for the enrollment objectType=[%s] objectInstance=[%u]",
                         BACnetLogName::ObjectType(BACnetDBDevice::ObjectTypeOf(objectIdentifier)).Text(),
                         BACnetDBDevice::InstanceOf(objectIdentifier));
        return;
    }
    if (event) {
        BACnetIntrinsicReporting::SetPropertiesEnabled(device, objectIdentifier, kEventEnrollmentProperties, true);
    } else {
        BACnetIntrinsicReporting::SetPropertiesEnabled(device, objectIdentifier, kAlertEnrollmentProperties, true);
    }
}

// The device keeps ownership of the record. A missing state and a state of another class both come
// back as null, because dynamic_cast passes null through. The record is mutable even though the
// device is const.
BACnetStackEventEnrollmentObject* BACnetEnrollmentObjects::GetEventEnrollment(const BACnetDBDevice& device,
                                                                              std::uint32_t instance) {
    return dynamic_cast<BACnetStackEventEnrollmentObject*>(
        device.GetObjectState(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kEventEnrollment, instance)));
}

BACnetStackAlertEnrollmentObject* BACnetEnrollmentObjects::GetAlertEnrollment(const BACnetDBDevice& device,
                                                                              std::uint32_t instance) {
    return dynamic_cast<BACnetStackAlertEnrollmentObject*>(
        device.GetObjectState(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAlertEnrollment, instance)));
}

bool BACnetEnrollmentObjects::SetEventEnrollmentPropertyReference(BACnetDBDevice& device, std::uint32_t instance,
                                                                  std::uint16_t objectType,
                                                                  std::uint32_t objectInstance,
                                                                  std::uint32_t propertyIdentifier) {
    BACnetStackEventEnrollmentObject* enrollment = GetEventEnrollment(device, instance);
    BACnetDeviceObjectPropertyReference reference;
    // Both checks come before any change, so a missing enrollment or a refused reference leaves
    // the earlier reference and its fault flag in place.
    if (enrollment == nullptr || !reference.SetDeviceObjectPropertyReference(objectType, objectInstance,
                                                                             propertyIdentifier, false, 0, false, 0)) {
        return false;
    }
    enrollment->SetObjectPropertyReference(reference);
    // The flag describes the monitored object, so it is cleared when the reference is replaced and
    // does not carry over to the new one.
    enrollment->SetMonitoredObjectFault(false);
    // What is queued is the watched object, built from objectType and objectInstance, and not the
    // enrollment. It comes last so that the enrollment already holds the new reference when the
    // queue is worked through.
    device.AddToPendingReliabilityQueue(BACnetDBDevice::MakeObjectIdentifier(objectType, objectInstance));
    return true;
}

std::optional<bool> BACnetEnrollmentObjects::ReadProperty(BACnetDBDevice& device,
                                                          const BACnetPropertyRead& read) const {
    const std::uint16_t objectType = BACnetDBDevice::ObjectTypeOf(read.objectIdentifier);
    bool answered = false;
    if (objectType == ObjectType::kEventEnrollment) {
        const BACnetStackEventEnrollmentObject* record =
            GetEventEnrollment(device, BACnetDBDevice::InstanceOf(read.objectIdentifier));
        if (record == nullptr) {
            return std::nullopt;
        }
        answered = record->GetProperty(read.property, read.useArrayIndex, read.arrayIndex, read.error, read.value);
        // Neither is the host's to answer.
        if (!answered && !read.error->IsSet() &&
            (read.property == Property::kEventParameters || read.property == Property::kFaultParameters)) {
            // Storing an error is what turns the outcome from nullopt into false. An unanswered
            // read of Event_Parameters with no error set becomes unknown-property and ends here
            // instead of going on to the database; an error the record has already stored is kept.
            read.error->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kUnknownProperty);
        }
    } else if (objectType == ObjectType::kAlertEnrollment) {
        const BACnetStackAlertEnrollmentObject* record =
            GetAlertEnrollment(device, BACnetDBDevice::InstanceOf(read.objectIdentifier));
        if (record == nullptr) {
            return std::nullopt;
        }
        answered = record->GetProperty(read.property, read.useArrayIndex, read.arrayIndex, read.error, read.value);
    } else {
        return std::nullopt;
    }
    if (answered) {
        return true;
    }
    // The error container decides between the two failures: a stored error means the record
    // refused the read, and none means it does not know the property. The container must therefore
    // be clear on entry, or an older error would pass for a refusal.
    return read.error->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

// Follows the same three outcomes as ReadProperty, but without a special case for Event_Parameters
// or Fault_Parameters: a write the record neither accepts nor refuses yields nullopt for those
// too.
std::optional<bool> BACnetEnrollmentObjects::WriteProperty(BACnetDBDevice& device,
                                                           const BACnetPropertyWrite& write) const {
    const std::uint16_t objectType = BACnetDBDevice::ObjectTypeOf(write.objectIdentifier);
    const std::uint32_t instance = BACnetDBDevice::InstanceOf(write.objectIdentifier);
    bool written = false;
    if (objectType == ObjectType::kEventEnrollment) {
        BACnetStackEventEnrollmentObject* record = GetEventEnrollment(device, instance);
        if (record == nullptr) {
            return std::nullopt;
        }
        // The record is given the device instance, object type and instance along with the
        // callbacks, as arguments of the call.
        written = record->SetProperty(device.GetDeviceInstance(), objectType, instance, write.property,
                                      write.useArrayIndex, write.arrayIndex, write.callbacks, write.error, write.value);
    } else if (objectType == ObjectType::kAlertEnrollment) {
        BACnetStackAlertEnrollmentObject* record = GetAlertEnrollment(device, instance);
        if (record == nullptr) {
            return std::nullopt;
        }
        written = record->SetProperty(device.GetDeviceInstance(), objectType, instance, write.property,
                                      write.useArrayIndex, write.arrayIndex, write.callbacks, write.error, write.value);
    } else {
        return std::nullopt;
    }
    if (written) {
        return true;
    }
    return write.error->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

}  // namespace ZyrBACnetStack
