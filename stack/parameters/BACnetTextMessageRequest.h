#pragma once

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetServiceRequestWithBody.h"
#include "stack/parameters/BACnetTextMessage.h"
#include "stack/parameters/BACnetUnconfirmedServiceRequest.h"

namespace ZyrBACnetStack {

// ConfirmedTextMessage-Request and UnconfirmedTextMessage-Request (ANSI/ASHRAE
// 135 clause 21): the shared text-message body.
struct BACnetConfirmedTextMessageNames {
    static constexpr const char* kName = "ConfirmedTextMessageRequest";
    static constexpr const char* kClass = "BACnetConfirmedTextMessageRequest";
    static constexpr const char* kDecodeFailure = "Error while decoding the ConfirmedTextMessageRequest";
    static constexpr const char* kInvalid = "Invalid ConfirmedTextMessageRequest to encode";
};
struct BACnetUnconfirmedTextMessageNames {
    static constexpr const char* kName = "UnconfirmedTextMessageRequest";
    static constexpr const char* kClass = "BACnetUnconfirmedTextMessageRequest";
    static constexpr const char* kDecodeFailure = "Error while decoding the UnconfirmedTextMessageRequest";
    static constexpr const char* kInvalid = "Invalid UnconfirmedTextMessageRequest to encode";
};

using BACnetConfirmedTextMessageRequest =
    BACnetServiceRequestWithBody<BACnetConfirmedServiceRequest, BACnetTextMessage,
                                 BACnetStackDatatype::kConfirmedTextMessageRequest,
                                 BACnetConfirmedServiceChoice::kConfirmedTextMessage, BACnetConfirmedTextMessageNames>;
using BACnetUnconfirmedTextMessageRequest = BACnetServiceRequestWithBody<
    BACnetUnconfirmedServiceRequest, BACnetTextMessage, BACnetStackDatatype::kUnconfirmedTextMessageRequest,
    BACnetUnconfirmedServiceChoice::kUnconfirmedTextMessage, BACnetUnconfirmedTextMessageNames>;

}  // namespace ZyrBACnetStack
