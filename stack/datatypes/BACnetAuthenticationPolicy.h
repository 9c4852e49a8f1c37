#pragma once

#include "stack/datatypes/BACnetAuthenticationPolicyElement.h"
#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// BACnetAuthenticationPolicy: the factors an access point asks for, the
// list of Credential Data Inputs with their factor indexes [0] (in the
// order given), whether that order is enforced [1] and the seconds allowed
// between two factors [2].
class BACnetAuthenticationPolicy
    : public BACnetSequenceValue<BACnetAuthenticationPolicy, BACnetStackDatatype::kAuthenticationPolicy> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetAuthenticationPolicy)
public:
    static constexpr const char* kInvalidText = "Invalid BACnetAuthenticationPolicy";

    BACnetAuthenticationPolicy() { Reset(); }

    const BACnetSequenceOf<BACnetAuthenticationPolicyElement>& GetPolicy() const { return policy_; }
    bool GetOrderEnforced() const { return orderEnforced_.GetValue(); }
    std::uint32_t GetTimeout() const { return timeout_.GetValue(); }

private:
    std::array<BACnetSequenceField, 3> Fields() const;

    BACnetSequenceOf<BACnetAuthenticationPolicyElement> policy_;
    BACnetPrimitiveBOOL orderEnforced_;
    BACnetPrimitiveUINT timeout_;
};

}  // namespace ZyrBACnetStack
