#include "stack/enums/BACnetPropertyIdentifier.h"

#include <algorithm>
#include <array>

#include "stack/enums/BACnetEnumerationDefinitions.h"

namespace ZyrBACnetStack {

#include "stack/enums/BACnetPropertyIdentifier.def"

namespace {

// The properties of intrinsic reporting, in ascending order.
constexpr std::array<std::uint32_t, 33> kIntrinsicReportingProperties = {
    0,    // ackedTransitions
    6,    // alarmValue
    7,    // alarmValues
    17,   // notificationClass
    25,   // deadband
    34,   // errorLimit
    35,   // eventEnable
    36,   // eventState
    39,   // faultValues
    40,   // feedbackValue
    45,   // highLimit
    52,   // limitEnable
    59,   // lowLimit
    72,   // notifyType
    103,  // reliability
    113,  // timeDelay
    130,  // eventTimeStamps
    137,  // notificationThreshold
    140,  // recordsSinceNotification
    166,  // lifeSafetyAlarmValues
    173,  // lastNotifyRecord
    245,  // accessAlarmEvents
    251,  // accessTransactionEvents
    342,  // bitMask
    351,  // eventMessageTexts
    352,  // eventMessageTextsConfig
    353,  // eventDetectionEnable
    354,  // eventAlgorithmInhibit
    355,  // eventAlgorithmInhibitRef
    356,  // timeDelayNormal
    357,  // reliabilityEvaluationInhibit
    388,  // faultHighLimit
    389,  // faultLowLimit
};
static_assert(std::is_sorted(kIntrinsicReportingProperties.begin(), kIntrinsicReportingProperties.end()));

}  // namespace

bool BACnetPropertyIdentifier::IsIntrinsicReportingProperty(std::uint32_t propertyIdentifier) {
    return std::binary_search(kIntrinsicReportingProperties.begin(), kIntrinsicReportingProperties.end(),
                              propertyIdentifier);
}

}  // namespace ZyrBACnetStack
