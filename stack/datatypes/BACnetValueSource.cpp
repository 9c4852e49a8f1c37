#include "stack/datatypes/BACnetValueSource.h"

namespace ZyrBACnetStack {

bool BACnetValueSource::SetAddress(const BACnetAddress& address) {
    isAddress_ = address.IsValid();
    address_ = address;
    return isAddress_;
}

}  // namespace ZyrBACnetStack
