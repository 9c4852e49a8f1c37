#pragma once

#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// One entry of an authentication policy: the Credential Data Input to read
// [0] and the index of the factor it gives [1]. Built only as an element of
// the policy's list.
class BACnetAuthenticationPolicyElement
    : public BACnetSequenceValue<BACnetAuthenticationPolicyElement, BACnetStackDatatype::kAuthenticationPolicyElement> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetAuthenticationPolicyElement)
public:
    static constexpr const char* kInvalidText = "Invalid BACnetAuthenticationPolicyElement";

    BACnetAuthenticationPolicyElement() { Reset(); }

    const BACnetDeviceObjectReference& GetCredentialDataInput() const { return credentialDataInput_; }
    std::uint32_t GetIndex() const { return index_.GetValue(); }

private:
    std::array<BACnetSequenceField, 2> Fields() const;

    BACnetDeviceObjectReference credentialDataInput_;
    BACnetPrimitiveUINT index_;
};

BACNET_DECLARE_SEQUENCE_OF(BACnetAuthenticationPolicyElement);

}  // namespace ZyrBACnetStack
