#include "stack/datatypes/BACnetAuthenticationClient.h"

#include "stack/encoding/BACnetObjectFactoryRegistry.h"

namespace ZyrBACnetStack {

namespace {

const BACnetObjectFactoryRegistration<BACnetAuthenticationClient> kRegistration{
    BACnetStackDatatype::kAuthenticationClient};

}  // namespace

std::array<BACnetSequenceField, 2> BACnetAuthenticationClient::Fields() const {
    return {{
        {.member = &authenticated_, .elementName = "Authenticated", .decodeText = "decode authenticated"},
        {.member = &device_, .elementName = "Device", .decodeText = "decode device"},
    }};
}

}  // namespace ZyrBACnetStack
