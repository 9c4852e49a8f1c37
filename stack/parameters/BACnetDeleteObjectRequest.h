#pragma once

#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetSingleValueServiceBody.h"

namespace ZyrBACnetStack {

struct BACnetObjectIdentifierBodyNames {
    static constexpr const char* kDecodeFailure = "Failed to decode the object identifier";
    static constexpr const char* kEncodeFailure = "Failed to encode the object identifier";
};
struct BACnetDeleteObjectRequestNames : BACnetObjectIdentifierBodyNames {
    static constexpr const char* kName = "DeleteObjectRequest";
    static constexpr const char* kInvalid = "Invalid BACnetDeleteObjectRequest object";
};

// DeleteObject-Request: the object to delete, application-tagged.
using BACnetDeleteObjectRequest =
    BACnetSingleValueServiceBody<BACnetConfirmedServiceRequest, BACnetPrimitiveObjectIdentifier,
                                 BACnetStackDatatype::kDeleteObjectRequest, BACnetConfirmedServiceChoice::kDeleteObject,
                                 BACnetDeleteObjectRequestNames>;

}  // namespace ZyrBACnetStack
