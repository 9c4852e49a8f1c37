#include "stack/services/BACnetConfirmedServiceACK.h"

#include "stack/services/BACnetOpaqueServiceBody.h"
#include "stack/services/CloneAs.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

// The confirmed choices answered by a Complex-ACK with a body class.
bool HasAckClass(std::uint32_t serviceChoice) {
    switch (serviceChoice) {
        case 6: case 7: case 10: case 12: case 14: case 26: case 29:
            return true;
        default:
            return false;
    }
}

}  // namespace

BACnetConfirmedServiceACK* BACnetConfirmedServiceACK::BACnetConfirmedServiceACKFactory(
    std::uint32_t serviceChoice) {
    // Each service's own ACK class takes its place here as it is added.
    return HasAckClass(serviceChoice) ? new (std::nothrow) BACnetOpaqueServiceAck(serviceChoice) : nullptr;
}

BACnetConfirmedServiceACK* BACnetConfirmedServiceACK::CopyServiceACK(const BACnetConfirmedServiceACK* source) {
    if (source == nullptr || !source->IsValid() || !HasAckClass(source->GetServiceChoice())) {
        return nullptr;
    }
    // Every ACK class copies itself completely through its Clone.
    return CloneAs<BACnetConfirmedServiceACK>(*source);
}

}  // namespace ZyrBACnetStack
