#pragma once

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetCOVNotificationMultipleRequest.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetServiceRequestWithBody.h"
#include "stack/parameters/BACnetUnconfirmedServiceRequest.h"

namespace ZyrBACnetStack {

// ConfirmedCOVNotificationMultiple-Request and
// UnconfirmedCOVNotificationMultiple-Request (ANSI/ASHRAE 135 clause 21):
// the shared body, built from (subscriber process identifier, initiating
// device instance, time remaining, timestamp presence, timestamp in system
// seconds, UTC offset in minutes).
struct BACnetConfirmedCOVNotificationMultipleNames {
    static constexpr const char* kName = "ConfirmedCovNotificationMultipleRequest";
    static constexpr const char* kClass = "BACnetConfirmedCOVNotificationMultipleRequest";
    static constexpr const char* kSetFailure = "Failed to set the cov notification multiple request";
    static constexpr const char* kDecodeFailure = "Failed to decode the cov notification multiple request";
    static constexpr const char* kInvalid = "Invalid BACnetConfirmedCOVNotificationMultipleRequest object";
};
struct BACnetUnconfirmedCOVNotificationMultipleNames {
    static constexpr const char* kName = "UnconfirmedCovNotificationMultipleRequest";
    static constexpr const char* kClass = "BACnetUnconfirmedCOVNotificationMultipleRequest";
    static constexpr const char* kSetFailure = "Failed to set the cov notification multiple request";
    static constexpr const char* kDecodeFailure = "Failed to decode the cov notification multiple request";
    static constexpr const char* kInvalid = "Invalid BACnetUnconfirmedCOVNotificationMultipleRequest object";
};

using BACnetConfirmedCOVNotificationMultipleRequest =
    BACnetServiceRequestWithBody<BACnetConfirmedServiceRequest, BACnetCOVNotificationMultipleRequest,
                                 BACnetStackDatatype::kConfirmedCOVNotificationMultipleRequest,
                                 BACnetConfirmedServiceChoice::kConfirmedCovNotificationMultiple,
                                 BACnetConfirmedCOVNotificationMultipleNames>;
using BACnetUnconfirmedCOVNotificationMultipleRequest =
    BACnetServiceRequestWithBody<BACnetUnconfirmedServiceRequest, BACnetCOVNotificationMultipleRequest,
                                 BACnetStackDatatype::kUnconfirmedCOVNotificationMultipleRequest,
                                 BACnetUnconfirmedServiceChoice::kUnconfirmedCovNotificationMultiple,
                                 BACnetUnconfirmedCOVNotificationMultipleNames>;

}  // namespace ZyrBACnetStack
