#include "stack/services/BACnetConfirmedServiceACK.h"

#include "stack/services/CloneAs.h"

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
    std::uint32_t /*serviceChoice*/) {
    // The ACK classes are created here as the services that answer with them
    // are added to the stack; until then a choice has no class.
    return nullptr;
}

BACnetConfirmedServiceACK* BACnetConfirmedServiceACK::CopyServiceACK(const BACnetConfirmedServiceACK* source) {
    if (source == nullptr || !source->IsValid() || !HasAckClass(source->GetServiceChoice())) {
        return nullptr;
    }
    // Every ACK class copies itself completely through its Clone.
    return CloneAs<BACnetConfirmedServiceACK>(*source);
}

}  // namespace ZyrBACnetStack
