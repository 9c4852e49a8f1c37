#include "stack/parameters/BACnetNotificationParametersExtendedParameter.h"

namespace ZyrBACnetStack {

BACNET_DEFINE_SEQUENCE_OF(BACnetNotificationParametersExtendedParameter);

}  // namespace ZyrBACnetStack
