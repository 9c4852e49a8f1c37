#include "stack/datatypes/BACnetAuthorizationServer.h"

namespace ZyrBACnetStack {

namespace {

using Presence = BACnetSequenceField::Presence;

}  // namespace

std::array<BACnetSequenceField, 3> BACnetAuthorizationServer::Fields() const {
    return {{
        {.member = &authServer_,
         .tagNumber = 0,
         .elementName = "AuthServer",
         .decodeText = "Failed to decode auth-server"},
        {.member = &signingKey1_,
         .tagNumber = 1,
         .presence = Presence::kOptional,
         .elementName = "SigningKey1",
         .decodeText = "malformed optional signing-key1"},
        {.member = &signingKey2_,
         .tagNumber = 2,
         .presence = Presence::kOptional,
         .elementName = "SigningKey2",
         .decodeText = "malformed optional signing-key2"},
    }};
}

}  // namespace ZyrBACnetStack
