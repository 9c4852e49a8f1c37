#pragma once

#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceACK.h"
#include "stack/parameters/BACnetDeleteObjectRequest.h"
#include "stack/parameters/BACnetSingleValueServiceBody.h"

namespace ZyrBACnetStack {

struct BACnetCreateObjectACKNames : BACnetObjectIdentifierBodyNames {
    static constexpr const char* kName = "CreateObjectAck";
    static constexpr const char* kInvalid = "Invalid BACnetCreateObjectACK object";
};

// CreateObject-ACK: the identifier of the new object, application-tagged.
using BACnetCreateObjectACK =
    BACnetSingleValueServiceBody<BACnetConfirmedServiceACK, BACnetPrimitiveObjectIdentifier,
                                 BACnetStackDatatype::kCreateObjectACK, BACnetConfirmedServiceChoice::kCreateObject,
                                 BACnetCreateObjectACKNames>;

}  // namespace ZyrBACnetStack
