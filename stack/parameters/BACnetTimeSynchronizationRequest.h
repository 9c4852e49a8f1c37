#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetSingleValueServiceBody.h"
#include "stack/parameters/BACnetUnconfirmedServiceRequest.h"

namespace ZyrBACnetStack {

// TimeSynchronization-Request and UTCTimeSynchronization-Request: one
// date-time, an application-tagged Date and Time.
struct BACnetTimeSynchronizationNames {
    static constexpr const char* kName = "TimeSynchronizationRequest";
    static constexpr const char* kInvalid = "Invalid TimeSynchronizationRequest object";
    static constexpr const char* kDecodeFailure = "Failed to decode datetime";
    static constexpr const char* kEncodeFailure = "Failed to encode datetime";
};
struct BACnetUTCTimeSynchronizationNames : BACnetTimeSynchronizationNames {
    static constexpr const char* kName = "UTCTimeSynchronizationRequest";
};

using BACnetTimeSynchronizationRequest =
    BACnetSingleValueServiceBody<BACnetUnconfirmedServiceRequest, BACnetDateTime,
                                 BACnetStackDatatype::kTimeSynchronizationRequest,
                                 BACnetUnconfirmedServiceChoice::kTimeSynchronization, BACnetTimeSynchronizationNames>;
using BACnetUTCTimeSynchronizationRequest = BACnetSingleValueServiceBody<
    BACnetUnconfirmedServiceRequest, BACnetDateTime, BACnetStackDatatype::kUTCTimeSynchronizationRequest,
    BACnetUnconfirmedServiceChoice::kUtcTimeSynchronization, BACnetUTCTimeSynchronizationNames>;

}  // namespace ZyrBACnetStack
