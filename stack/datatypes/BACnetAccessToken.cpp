/*
 * Describes an access token as a table of ten members with context tags 0 to 9 for the sequence
 * base class, with no check across members.
 */
#include "stack/datatypes/BACnetAccessToken.h"

namespace ZyrBACnetStack {

namespace {

using Presence = BACnetSequenceField::Presence;

}  // namespace

// The times with tags 3 and 4 are marked optional and the other eight keep the default presence.
// The entries point into this object, so the table is usable only while the object lives.
std::array<BACnetSequenceField, 10> BACnetAccessToken::Fields() const {
    return {{
        {.member = &issuer_, .tagNumber = 0, .elementName = "Issuer", .decodeText = "issuer"},
        {.member = &issued_, .tagNumber = 1, .elementName = "Issued", .decodeText = "issued"},
        {.member = &audience_, .tagNumber = 2, .decodeText = "audience"},
        {.member = &time3_, .tagNumber = 3, .presence = Presence::kOptional},
        {.member = &time4_, .tagNumber = 4, .presence = Presence::kOptional},
        {.member = &client_, .tagNumber = 5, .elementName = "Client", .decodeText = "client"},
        {.member = &constraint_, .tagNumber = 6, .elementName = "Constraint", .decodeText = "constraint"},
        {.member = &scope_, .tagNumber = 7, .elementName = "Scope", .decodeText = "scope"},
        {.member = &keyId_, .tagNumber = 8, .elementName = "KeyId", .decodeText = "key-id"},
        {.member = &signature_, .tagNumber = 9, .elementName = "Signature", .decodeText = "signature"},
    }};
}

}  // namespace ZyrBACnetStack
