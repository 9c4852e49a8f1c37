#pragma once

#include "stack/datatypes/BACnetAuthorizationConstraint.h"
#include "stack/datatypes/BACnetAuthorizationScope.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetSequenceOfPrimitives.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <array>

namespace ZyrBACnetStack {

// BACnetAuthorizationPolicy: what a device grants without a token: not
// before [0] and not after [1] (each optional), the client devices [2] (a
// list, possibly empty), the constraint [3] and the scope [4].
class BACnetAuthorizationPolicy
    : public BACnetSequenceValue<BACnetAuthorizationPolicy, BACnetStackDatatype::kAuthorizationPolicy> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetAuthorizationPolicy)
public:
    static constexpr const char* kInvalidText = "Invalid BACnetAuthorizationPolicy";

    BACnetAuthorizationPolicy() { Reset(); }

    bool HasNotBefore() const { return notBefore_.IsValid(); }
    const BACnetDateTime& GetNotBefore() const { return notBefore_; }
    bool HasNotAfter() const { return notAfter_.IsValid(); }
    const BACnetDateTime& GetNotAfter() const { return notAfter_; }
    const BACnetSequenceOf<BACnetPrimitiveUINT>& GetClients() const { return clients_; }
    const BACnetAuthorizationConstraint& GetConstraint() const { return constraint_; }
    const BACnetAuthorizationScope& GetScope() const { return scope_; }

private:
    std::array<BACnetSequenceField, 5> Fields() const;

    BACnetDateTime notBefore_;
    BACnetDateTime notAfter_;
    BACnetSequenceOf<BACnetPrimitiveUINT> clients_;
    BACnetAuthorizationConstraint constraint_;
    BACnetAuthorizationScope scope_;
};

}  // namespace ZyrBACnetStack
