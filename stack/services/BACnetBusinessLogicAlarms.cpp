/*
 * Decides whether a changed property of a BACnet object causes an alarm or event transition, and
 * sends the resulting notification. Intrinsic reporting runs first, then the event enrollments,
 * and the two outcomes are merged into one result. The intrinsic path gathers the monitored value,
 * status flags, notification class, first-stage reliability and UTC offset before it runs the
 * object's algorithms, because they take all of these as input. The algorithm result then selects
 * between sending a notification, queueing the object as pending, and doing nothing.
 */
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/AlarmAlgorithmResult.h"
#include "stack/events/BACnetNotificationClassObjects.h"
#include "stack/events/BACnetStackAlarmAndEventObject.h"
#include "stack/events/BACnetStackNotificationClass.h"
#include "stack/parameters/BACnetStackEventNotificationParameters.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "stack/services/BACnetStackMessageGenerator.h"

#include <new>

namespace ZyrBACnetStack {

// Returns true when at least one of the two checks reports true. A false result does not separate
// "nothing to report" from a failure; failures detected here are only logged.
bool BACnetBusinessLogic::CheckForAlarmsAndEvents(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                  BACnetDataLinkLayer* layer, std::uint32_t objectIdentifier,
                                                  std::uint32_t propertyIdentifier) {
    if (callbacks == nullptr) {
        BACNET_LOG_ERROR("Missing callback interface");
        return false;
    }
    if (device == nullptr) {
        BACNET_LOG_ERROR("Device does not exist");
        return false;
    }
    if (layer == nullptr) {
        BACNET_LOG_ERROR("DataLinkLayer does not exist");
        return false;
    }
    const bool intrinsic = CheckIntrinsicReporting(callbacks, device, layer, objectIdentifier, propertyIdentifier);
    // The enrollment check stands on the left of || so that it runs even when intrinsic reporting
    // already succeeded. With the operands swapped, intrinsic == true would short-circuit and skip
    // the enrollments.
    return CheckEventEnrollments(callbacks, device, layer, objectIdentifier, propertyIdentifier) || intrinsic;
}

// True means a transition was found and its notification was handed to the message generator. A
// time delay that is still running yields false, although the object is queued.
bool BACnetBusinessLogic::CheckIntrinsicReporting(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                  BACnetDataLinkLayer* layer, std::uint32_t objectIdentifier,
                                                  std::uint32_t propertyIdentifier) {
    // One look-up for an object without intrinsic reporting.
    auto* record = dynamic_cast<BACnetStackAlarmAndEventObject*>(device->GetAlarmAndEventObject(objectIdentifier));
    // The cast also gives null when the look-up itself finds nothing, so both cases leave quietly
    // without an error log.
    if (record == nullptr) {
        return false;
    }
    const BACnetObjectIdentifier object(objectIdentifier);
    const std::uint16_t objectType = object.GetObjectType();
    const std::uint32_t objectInstance = object.GetObjectInstance();
    const bool reliabilityChanged = propertyIdentifier == BACnetPropertyIdentifier::kReliability;
    std::uint32_t monitored = propertyIdentifier;
    // A reliability change is evaluated against the object type's monitored property, so
    // `monitored` is replaced here and the value read below is not the reliability itself. The
    // flag is kept because the algorithms still need to know what triggered the run.
    if (reliabilityChanged) {
        if (!BACnetStackAlarmAndEventObject::GetMonitoredPropertyForReliability(objectType, monitored)) {
            return false;
        }
    } else if (!BACnetStackAlarmAndEventObject::IsAlarmMonitoredProperty(objectType, propertyIdentifier)) {
        // Changes to properties that are not monitored are normal, so they end here before any
        // property is read.
        return false;
    }

    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType value;
    if (!GetProperty(device, objectType, objectInstance, monitored, false, 0, callbacks, &error, &value, nullptr)) {
        BACNET_LOG_ERROR("Failed to GetProperty for objectType=[%s], objectInstance=[%u], propertyIdentifier=[%s]",
                         BACnetLogName::ObjectType(objectType).Text(), static_cast<unsigned>(objectInstance),
                         BACnetLogName::Property(monitored).Text());
        return false;
    }
    BACnetAbstractSyntaxType statusFlags;
    if (!ReadStatusFlagsOrNone(callbacks, device, objectIdentifier, statusFlags)) {
        BACNET_LOG_ERROR("Failed to set default statusFlags");
        return false;
    }
    const BACnetStackNotificationClass* notificationClass =
        BACnetNotificationClassObjects::Get(*device, record->GetNotificationClass());
    // The class is dereferenced in the algorithm call, so this check must come before it. Without
    // a class the algorithms do not run at all.
    if (notificationClass == nullptr) {
        BACNET_LOG_ERROR(
            "There is no notificationClass assigned to this alarmAndEvent object with objectType=[%s], "
            "objectInstance=[%u]",
            BACnetLogName::ObjectType(objectType).Text(), static_cast<unsigned>(objectInstance));
        return false;
    }
    const std::uint16_t firstStage = BACnetStackAlarmAndEventObject::ReadHostFirstStageReliability(
        callbacks, device->GetDeviceInstance(), objectIdentifier);
    const std::int32_t utcOffset = device->GetUtcOffset(callbacks);
    BACnetStackEventNotificationParameters notification;
    const AlarmAlgorithmResult result =
        record->CheckAndRunAlgorithms(callbacks, &value, &statusFlags, objectType, objectInstance, monitored,
                                      *notificationClass, &notification, firstStage, reliabilityChanged, utcOffset);
    switch (result) {
        case AlarmAlgorithmResult::kToOffnormal:
        case AlarmAlgorithmResult::kToFault:
        case AlarmAlgorithmResult::kToNormalFromOffnormal:
        case AlarmAlgorithmResult::kToNormalFromFault:
            // The event object is set only once a transition is certain, and must be in place
            // before the notification is sent.
            notification.SetEventObject(objectType, objectInstance);
            BACnetStackMessageGenerator::SendEventNotification(callbacks, device, layer, notificationClass,
                                                               &notification, false);
            // The transition has now been reported, so an entry left from an earlier time delay
            // must not stay pending.
            device->RemoveAlarmAndEventFromPendingQueue(objectIdentifier);
            return true;
        // Unlike the transitions above, this case leaves the pending queue untouched.
        case AlarmAlgorithmResult::kToNormalWithoutFromState:
            notification.SetEventObject(objectType, objectInstance);
            BACnetStackMessageGenerator::SendEventNotification(callbacks, device, layer, notificationClass,
                                                               &notification, false);
            return true;
        default:
            // No transition yet: the object is queued only while its delay runs, and any other
            // result has no effect here.
            if (IsTimeDelayRunning(result)) {
                device->AddAlarmAndEventToPendingQueue(objectIdentifier, record);
            }
            return false;
    }
}

// Reads Status_Flags and falls back to all flags cleared, so an object whose flags cannot be read
// can still be evaluated. The read error stays in a local container and does not reach the caller;
// false means that even the fallback could not be stored.
bool BACnetBusinessLogic::ReadStatusFlagsOrNone(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                std::uint32_t objectIdentifier, BACnetAbstractSyntaxType& statusFlags) {
    const BACnetObjectIdentifier object(objectIdentifier);
    BACnetStackErrorContainer error;
    if (GetProperty(device, object.GetObjectType(), object.GetObjectInstance(), BACnetPropertyIdentifier::kStatusFlags,
                    false, 0, callbacks, &error, &statusFlags, nullptr)) {
        return true;
    }
    constexpr bool kNoFlags[] = {false, false, false, false};
    // Clears whatever the failed read may have left before the default is inserted. The four false
    // bits stand for in-alarm, fault, overridden and out-of-service.
    statusFlags.Reset();
    return statusFlags.InsertObjectAndTakeOwnership(new (std::nothrow) BACnetStatusFlags(kNoFlags, 4));
}

}  // namespace ZyrBACnetStack
