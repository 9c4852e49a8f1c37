#include "stack/parameters/BACnetFaultParameter.h"

namespace ZyrBACnetStack {

}  // namespace ZyrBACnetStack
