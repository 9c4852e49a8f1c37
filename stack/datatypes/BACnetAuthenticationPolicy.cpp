#include "stack/datatypes/BACnetAuthenticationPolicy.h"

#include "stack/encoding/BACnetObjectFactoryRegistry.h"

namespace ZyrBACnetStack {

namespace {

const BACnetObjectFactoryRegistration<BACnetAuthenticationPolicy> kRegistration{
    BACnetStackDatatype::kAuthenticationPolicy};

}  // namespace

std::array<BACnetSequenceField, 3> BACnetAuthenticationPolicy::Fields() const {
    return {{
        {.member = &policy_, .tagNumber = 0, .elementName = "Policy", .decodeText = "policy"},
        {.member = &orderEnforced_, .tagNumber = 1, .elementName = "OrderEnforced", .decodeText = "order-enforced"},
        {.member = &timeout_, .tagNumber = 2, .elementName = "Timeout", .decodeText = "timeout"},
    }};
}

}  // namespace ZyrBACnetStack
