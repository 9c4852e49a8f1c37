/*
 * Sorts each read or write of an Alert Enrollment record by property identifier into a local
 * answer, a hand-over to the embedded alarm-and-event state, or false. Present_Value is held by
 * the record itself, while the event-reporting properties live in that state, so the two switches
 * decide which of the state's properties show through. An identifier neither switch lists gives
 * false with the error container untouched, whereas a read-only property refuses a write with an
 * error code.
 */
#include "stack/events/BACnetStackAlertEnrollmentObject.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

namespace ZyrBACnetStack {

// A new state starts with its three Event_Enable flags FALSE, so the constructor turns them on
// through the same property write a client would use. The bits stand in the order to-offnormal,
// to-fault, to-normal.
BACnetStackAlertEnrollmentObject::BACnetStackAlertEnrollmentObject() {
    constexpr bool kEveryTransition[] = {true, true, true};
    const BACnetAbstractSyntaxType enable(new BACnetEventTransitionBits(kEveryTransition, 3));
    const BACnetStackCallbackTable noCallbacks;
    BACnetStackErrorContainer error;
    state_.SetProperty(0, BACnetObjectType::kAlertEnrollment, 0, BACnetPropertyIdentifier::kEventEnable, false, 0,
                       &noCallbacks, &error, &enable);
}

bool BACnetStackAlertEnrollmentObject::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                   std::uint32_t arrayIndex, BACnetStackErrorContainer* errorContainer,
                                                   BACnetAbstractSyntaxType* value) const {
    if (!BACnetPropertyAnswer::HasContainers(errorContainer, value, BACNET_LOG_SITE)) {
        return false;
    }
    switch (propertyIdentifier) {
        case BACnetPropertyIdentifier::kPresentValue:
            // The answer receives a clone, so the stored alert source stays with the record.
            return BACnetPropertyAnswer::Append(*value, presentValue_.Clone(), *errorContainer, BACNET_LOG_SITE);
        case BACnetPropertyIdentifier::kAckedTransitions:
        case BACnetPropertyIdentifier::kNotificationClass:
        case BACnetPropertyIdentifier::kEventEnable:
        case BACnetPropertyIdentifier::kEventState:
        case BACnetPropertyIdentifier::kNotifyType:
        case BACnetPropertyIdentifier::kEventTimeStamps:
        case BACnetPropertyIdentifier::kEventDetectionEnable:
            return state_.GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value);
        // The state also serves properties such as Reliability_Evaluation_Inhibit. Listing the
        // forwarded identifiers above, rather than forwarding by default, keeps those from
        // appearing on an Alert Enrollment object.
        default:
            return false;
    }
}

bool BACnetStackAlertEnrollmentObject::SetProperty(std::uint32_t deviceInstance, std::uint16_t objectType,
                                                   std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                                   bool useArrayIndex, std::uint32_t arrayIndex,
                                                   const BACnetStackCallbackTable* callbacks,
                                                   BACnetStackErrorContainer* errorContainer,
                                                   const BACnetAbstractSyntaxType* value) {
    if (!BACnetPropertyAnswer::HasContainers(errorContainer, value, BACNET_LOG_SITE)) {
        return false;
    }
    switch (propertyIdentifier) {
        // These are readable here, so a write gets write-access-denied instead of the bare false
        // of an unknown property.
        case BACnetPropertyIdentifier::kAckedTransitions:
        case BACnetPropertyIdentifier::kEventState:
        case BACnetPropertyIdentifier::kPresentValue:
        case BACnetPropertyIdentifier::kEventTimeStamps:
            return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kWriteAccessDenied);
        case BACnetPropertyIdentifier::kNotificationClass:
        case BACnetPropertyIdentifier::kEventEnable:
        case BACnetPropertyIdentifier::kNotifyType:
        case BACnetPropertyIdentifier::kEventDetectionEnable: {
            // The empty table replaces a null one, so the state receives a valid pointer. It lives
            // on the stack and lasts just for this call.
            const BACnetStackCallbackTable noCallbacks;
            return state_.SetProperty(deviceInstance, objectType, objectInstance, propertyIdentifier, useArrayIndex,
                                      arrayIndex, callbacks != nullptr ? callbacks : &noCallbacks, errorContainer,
                                      value);
        }
        default:
            return false;
    }
}

}  // namespace ZyrBACnetStack
