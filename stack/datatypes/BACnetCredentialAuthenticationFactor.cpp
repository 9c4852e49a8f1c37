#include "stack/datatypes/BACnetCredentialAuthenticationFactor.h"

#include "stack/encoding/BACnetObjectFactoryRegistry.h"

namespace ZyrBACnetStack {

namespace {

const BACnetObjectFactoryRegistration<BACnetCredentialAuthenticationFactor> kRegistration{
    BACnetStackDatatype::kCredentialAuthenticationFactor};

}  // namespace

std::array<BACnetSequenceField, 2> BACnetCredentialAuthenticationFactor::Fields() const {
    return {{
        {.member = &disable_, .tagNumber = 0, .elementName = "Disable", .decodeText = "Failed to decode disable"},
        {.member = &authenticationFactor_,
         .tagNumber = 1,
         .elementName = "AuthenticationFactor",
         .decodeText = "Failed to decode authentication-factor"},
    }};
}

}  // namespace ZyrBACnetStack
