#include "stack/parameters/BACnetEventParameter.h"

namespace ZyrBACnetStack {

}  // namespace ZyrBACnetStack
