#include "stack/datatypes/BACnetAuthorizationPolicy.h"

namespace ZyrBACnetStack {

namespace {

using Presence = BACnetSequenceField::Presence;

}  // namespace

std::array<BACnetSequenceField, 5> BACnetAuthorizationPolicy::Fields() const {
    return {{
        {.member = &notBefore_,
         .tagNumber = 0,
         .presence = Presence::kOptional,
         .elementName = "NotBefore",
         .decodeText = "malformed optional not-before"},
        {.member = &notAfter_,
         .tagNumber = 1,
         .presence = Presence::kOptional,
         .elementName = "NotAfter",
         .decodeText = "malformed optional not-after"},
        {.member = &clients_, .tagNumber = 2, .elementName = "Clients", .decodeText = "decode clients"},
        {.member = &constraint_, .tagNumber = 3, .elementName = "Constraint", .decodeText = "decode constraint"},
        {.member = &scope_, .tagNumber = 4, .elementName = "Scope", .decodeText = "decode scope"},
    }};
}

}  // namespace ZyrBACnetStack
