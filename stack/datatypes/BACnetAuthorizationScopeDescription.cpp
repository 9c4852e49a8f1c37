#include "stack/datatypes/BACnetAuthorizationScopeDescription.h"

#include "stack/encoding/BACnetObjectFactoryRegistry.h"

namespace ZyrBACnetStack {

namespace {

const BACnetObjectFactoryRegistration<BACnetAuthorizationScopeDescription> kRegistration{
    BACnetStackDatatype::kAuthorizationScopeDescription};

}  // namespace

std::array<BACnetSequenceField, 2> BACnetAuthorizationScopeDescription::Fields() const {
    return {{
        {.member = &scopeName_, .elementName = "ScopeName", .decodeText = "decode scopeName"},
        {.member = &description_, .elementName = "Description", .decodeText = "decode description"},
    }};
}

}  // namespace ZyrBACnetStack
