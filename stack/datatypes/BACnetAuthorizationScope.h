#pragma once

#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetSequenceOfPrimitives.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <array>

namespace ZyrBACnetStack {

// BACnetAuthorizationScope: what a token or policy grants, the standard
// scopes as an application-tagged bit string and the names of extended
// scopes [0], a list left out when it is empty. A tag after the bit string
// other than context tag 0 belongs to the holder.
class BACnetAuthorizationScope
    : public BACnetSequenceValue<BACnetAuthorizationScope, BACnetStackDatatype::kAuthorizationScope> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetAuthorizationScope)
public:
    static constexpr const char* kInvalidText = "Invalid BACnetAuthorizationScope";

    BACnetAuthorizationScope() { Reset(); }

    const BACnetPrimitiveBitSTRING& GetStandard() const { return standard_; }
    const BACnetSequenceOf<BACnetPrimitiveCharSTRING>& GetExtended() const { return extended_; }

private:
    std::array<BACnetSequenceField, 2> Fields() const;

    BACnetPrimitiveBitSTRING standard_;
    BACnetSequenceOf<BACnetPrimitiveCharSTRING> extended_;
};

}  // namespace ZyrBACnetStack
