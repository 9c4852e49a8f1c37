#include "stack/parameters/BACnetFaultParameter.h"

#include "stack/encoding/BACnetObjectFactoryRegistry.h"

namespace ZyrBACnetStack {

namespace {

const BACnetObjectFactoryRegistration<BACnetFaultParameter> kRegistration{BACnetStackDatatype::kFaultParameter};

}  // namespace

}  // namespace ZyrBACnetStack
