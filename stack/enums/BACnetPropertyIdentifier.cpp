/*
 * Defines the property identifier enumeration from its table, and tells by binary search in a
 * fixed list whether a property belongs to intrinsic reporting. BACnetDBDevice uses that answer to
 * decide whether an alarm-and-event record is asked for a property at all.
 */
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <algorithm>
#include <array>

#include "stack/enums/BACnetEnumerationDefinitions.h"

namespace ZyrBACnetStack {

#include "stack/enums/BACnetPropertyIdentifier.def"

bool BACnetPropertyIdentifier::IsIntrinsicReportingProperty(std::uint32_t propertyIdentifier) {
    // The properties of intrinsic reporting, in ascending order.
    static constexpr std::array<std::uint32_t, 33> kIntrinsicReportingProperties = {
        kAckedTransitions, kAlarmValue, kAlarmValues, kNotificationClass, kDeadband, kErrorLimit, kEventEnable,
        kEventState, kFaultValues, kFeedbackValue, kHighLimit, kLimitEnable, kLowLimit, kNotifyType,
        kReliability, kTimeDelay, kEventTimeStamps, kNotificationThreshold, kRecordsSinceNotification,
        kLifeSafetyAlarmValues, kLastNotifyRecord, kAccessAlarmEvents, kAccessTransactionEvents, kBitMask,
        kEventMessageTexts, kEventMessageTextsConfig, kEventDetectionEnable, kEventAlgorithmInhibit,
        kEventAlgorithmInhibitRef, kTimeDelayNormal, kReliabilityEvaluationInhibit, kFaultHighLimit,
        kFaultLowLimit,
    };
    // Binary search needs ascending numbers: a constant added in the wrong place stops the build
    // here instead of being missed at run time. Raising the array size without adding a constant
    // leaves a zero at the end, which fails here too.
    static_assert(std::is_sorted(kIntrinsicReportingProperties.begin(), kIntrinsicReportingProperties.end()));
    return std::binary_search(kIntrinsicReportingProperties.begin(), kIntrinsicReportingProperties.end(),
                              propertyIdentifier);
}

}  // namespace ZyrBACnetStack
