/*
 * Provides the definitions behind the parameter sequence declared in the header.
 */
#include "stack/parameters/BACnetEventParameterExtendedParameter.h"

namespace ZyrBACnetStack {

BACNET_DEFINE_SEQUENCE_OF(BACnetEventParameterExtendedParameter);

}  // namespace ZyrBACnetStack
