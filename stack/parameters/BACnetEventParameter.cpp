#include "stack/parameters/BACnetEventParameter.h"

#include "stack/encoding/BACnetObjectFactoryRegistry.h"

namespace ZyrBACnetStack {

namespace {

const BACnetObjectFactoryRegistration<BACnetEventParameter> kRegistration{BACnetStackDatatype::kEventParameter};

}  // namespace

}  // namespace ZyrBACnetStack
