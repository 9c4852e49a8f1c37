#include "stack/datatypes/BACnetAuthenticationPolicyElement.h"

namespace ZyrBACnetStack {

BACNET_DEFINE_SEQUENCE_OF(BACnetAuthenticationPolicyElement);

std::array<BACnetSequenceField, 2> BACnetAuthenticationPolicyElement::Fields() const {
    return {{
        {.member = &credentialDataInput_,
         .tagNumber = 0,
         .elementName = "CredentialDataInput",
         .decodeText = "credential-data-input"},
        {.member = &index_, .tagNumber = 1, .elementName = "Index", .decodeText = "index"},
    }};
}

}  // namespace ZyrBACnetStack
