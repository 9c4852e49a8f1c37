#include "stack/app/BACnetAPDUFactory.h"

#include "stack/app/BACnetOpaquePDU.h"

#include <new>

namespace ZyrBACnetStack {

BACnetPDU* BACnetAPDUFactory(std::uint8_t pduType) {
    if (pduType >= BACnetPDUType::kCount) {
        return nullptr;
    }
    // Every PDU type is carried as its octets until it has its own class.
    return new (std::nothrow) BACnetOpaquePDU(pduType);
}

}  // namespace ZyrBACnetStack
