// BACnetBusinessLogic: the evaluation of the Event Enrollments that watch a
// changed object.

#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/AlarmAlgorithmResult.h"
#include "stack/events/BACnetNotificationClassObjects.h"
#include "stack/events/BACnetStackAlarmAndEventObject.h"
#include "stack/events/BACnetStackEventEnrollmentObject.h"
#include "stack/events/BACnetStackNotificationClass.h"
#include "stack/parameters/BACnetStackEventNotificationParameters.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "stack/services/BACnetStackMessageGenerator.h"

#include <cstdint>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

// The enrollment watches this device's object (a reference naming another
// device watches that device's object).
bool WatchesLocalObject(const BACnetStackEventEnrollmentObject& enrollment, const BACnetDBDevice& device,
                        std::uint16_t objectType, std::uint32_t objectInstance) {
    const BACnetDeviceObjectPropertyReference& reference = enrollment.GetObjectPropertyReference();
    return enrollment.IsMonitoringObject(objectType, objectInstance) &&
           (!reference.HasDeviceIdentifier() ||
            reference.GetDeviceIdentifier().GetObjectInstance() == device.GetDeviceInstance());
}

// The object's Reliability reads as a fault.
bool ReadsAFault(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint16_t objectType,
                 std::uint32_t objectInstance) {
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType reliability;
    if (!BACnetBusinessLogic::GetProperty(device, objectType, objectInstance, Property::kReliability, false, 0,
                                          callbacks, &error, &reliability, nullptr)) {
        return false;
    }
    const auto* value =
        dynamic_cast<const BACnetPrimitiveENUM*>(reliability.GetObjectByDatatype(BACnetStackDatatype::kEnumerated, 0));
    return value != nullptr && value->GetValue() != BACnetReliability::kNoFaultDetected;
}

}  // namespace

bool BACnetBusinessLogic::IsWatchedByEventEnrollment(const BACnetDBDevice& device, std::uint32_t objectIdentifier) {
    const BACnetObjectIdentifier object(objectIdentifier);
    for (const auto& [identifier, state] : device.GetObjectStatesOfType(BACnetObjectType::kEventEnrollment)) {
        const auto* enrollment = dynamic_cast<const BACnetStackEventEnrollmentObject*>(state.get());
        if (enrollment != nullptr &&
            WatchesLocalObject(*enrollment, device, object.GetObjectType(), object.GetObjectInstance())) {
            return true;
        }
    }
    return false;
}

bool BACnetBusinessLogic::CheckEventEnrollments(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                BACnetDataLinkLayer* layer, std::uint32_t objectIdentifier,
                                                std::uint32_t propertyIdentifier) {
    const BACnetObjectIdentifier object(objectIdentifier);
    const std::uint16_t objectType = object.GetObjectType();
    const std::uint32_t objectInstance = object.GetObjectInstance();
    const bool wholeObject =
        propertyIdentifier == Property::kReliability || propertyIdentifier == Property::kStatusFlags;
    bool sent = false;
    for (const auto& [identifier, state] : device->GetObjectStatesOfType(BACnetObjectType::kEventEnrollment)) {
        auto* enrollment = dynamic_cast<BACnetStackEventEnrollmentObject*>(state.get());
        if (enrollment == nullptr || !WatchesLocalObject(*enrollment, *device, objectType, objectInstance) ||
            (!wholeObject && !enrollment->IsMonitoringObjectProperty(objectType, objectInstance, propertyIdentifier))) {
            continue;
        }
        const std::uint32_t enrollmentInstance = BACnetObjectIdentifier(identifier).GetObjectInstance();
        const std::uint32_t monitored = enrollment->GetObjectPropertyReference().GetPropertyIdentifier().GetValue();
        BACnetStackErrorContainer error;
        BACnetAbstractSyntaxType value;
        if (!GetProperty(device, objectType, objectInstance, monitored, false, 0, callbacks, &error, &value, nullptr)) {
            BACNET_LOG_ERROR(
                "Failed to GetProperty for EE-monitored objectType=[%s], objectInstance=[%u], propertyIdentifier=[%s]",
                BACnetLogName::ObjectType(objectType).Text(), static_cast<unsigned>(objectInstance),
                BACnetLogName::Property(monitored).Text());
            enrollment->SetMonitoredObjectFault(true);
            continue;
        }
        BACnetAbstractSyntaxType statusFlags;
        if (!ReadStatusFlagsOrNone(callbacks, device, objectIdentifier, statusFlags)) {
            BACNET_LOG_ERROR("Failed to set default statusFlags for EventEnrollment objectInstance=[%u]",
                             enrollmentInstance);
            continue;
        }
        const bool monitoredFault = ReadsAFault(callbacks, device, objectType, objectInstance);
        enrollment->SetMonitoredObjectFault(monitoredFault);
        BACnetStackAlarmAndEventObject& record = enrollment->GetAlarmAndEventState();
        const BACnetStackNotificationClass* notificationClass =
            BACnetNotificationClassObjects::Get(*device, record.GetNotificationClass());
        if (notificationClass == nullptr) {
            BACNET_LOG_ERROR("There is no notificationClass assigned to EventEnrollment objectInstance=[%u]",
                             enrollmentInstance);
            continue;
        }
        // A fault of the monitored object is the enrollment's own first
        // stage: it goes TO-FAULT with MONITORED_OBJECT_FAULT.
        const std::uint16_t firstStage =
            monitoredFault ? BACnetReliability::kMonitoredObjectFault : BACnetReliability::kNoFaultDetected;
        BACnetStackEventNotificationParameters notification;
        const AlarmAlgorithmResult result = record.CheckAndRunAlgorithms(
            callbacks, &value, &statusFlags, objectType, objectInstance, monitored, *notificationClass, &notification,
            firstStage, false, device->GetUtcOffset(callbacks));
        switch (result) {
            case AlarmAlgorithmResult::kToOffnormal:
            case AlarmAlgorithmResult::kToFault:
            case AlarmAlgorithmResult::kToNormalFromOffnormal:
            case AlarmAlgorithmResult::kToNormalFromFault:
            case AlarmAlgorithmResult::kToNormalWithoutFromState:
                notification.SetEventObject(BACnetObjectType::kEventEnrollment, enrollmentInstance);
                BACnetStackMessageGenerator::SendEventNotification(callbacks, device, layer, notificationClass,
                                                                   &notification, false);
                sent = true;
                break;
            default:
                break;
        }
    }
    return sent;
}

}  // namespace ZyrBACnetStack
