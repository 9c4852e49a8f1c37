/*
 * Creates the ACK body object that belongs to a confirmed service choice, and copies existing
 * ones. The factory picks the class by a switch, while copying relies on the source's own Clone
 * and uses the choice only to decide whether a copy is allowed. Both consult HasAckClass, so its
 * list and the factory's cases have to be kept in step.
 */
#include "stack/parameters/BACnetConfirmedServiceACK.h"

#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetAtomicReadFileACK.h"
#include "stack/parameters/BACnetAtomicWriteFileACK.h"
#include "stack/parameters/BACnetCreateObjectACK.h"
#include "stack/parameters/BACnetGetEventInformationACK.h"
#include "stack/parameters/BACnetOpaqueServiceBody.h"
#include "stack/parameters/BACnetReadPropertyACK.h"
#include "stack/parameters/BACnetReadPropertyMultipleACK.h"
#include "stack/parameters/BACnetReadRangeACK.h"
#include "stack/parameters/CloneAs.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

// The confirmed choices answered by a Complex-ACK with a body class.
bool HasAckClass(std::uint32_t serviceChoice) {
    namespace Choice = BACnetConfirmedServiceChoice;
    // A new ACK class needs an entry here and a case in the factory. With the case alone it can be
    // created, but CopyServiceACK returns null for it; with the entry alone the factory hands out
    // an opaque body.
    switch (serviceChoice) {
        case Choice::kAtomicReadFile:
        case Choice::kAtomicWriteFile:
        case Choice::kCreateObject:
        case Choice::kReadProperty:
        case Choice::kReadPropertyMultiple:
        case Choice::kReadRange:
        case Choice::kGetEventInformation:
            return true;
        default:
            return false;
    }
}

}  // namespace

BACnetConfirmedServiceACK* BACnetConfirmedServiceACK::BACnetConfirmedServiceACKFactory(
    std::uint32_t serviceChoice) {
    // The nothrow form returns null when memory runs out, so a null result can mean that as well
    // as a choice without an ACK, and callers have to test for it.
    switch (serviceChoice) {
        case BACnetConfirmedServiceChoice::kAtomicReadFile: return new (std::nothrow) BACnetAtomicReadFileACK();
        case BACnetConfirmedServiceChoice::kAtomicWriteFile: return new (std::nothrow) BACnetAtomicWriteFileACK();
        case BACnetConfirmedServiceChoice::kReadProperty: return new (std::nothrow) BACnetReadPropertyACK();
        case BACnetConfirmedServiceChoice::kReadPropertyMultiple:
            return new (std::nothrow) BACnetReadPropertyMultipleACK();
        case BACnetConfirmedServiceChoice::kReadRange:
            return new (std::nothrow) BACnetReadRangeACK();
        case BACnetConfirmedServiceChoice::kCreateObject:
            return new (std::nothrow) BACnetCreateObjectACK();
        case BACnetConfirmedServiceChoice::kGetEventInformation:
            return new (std::nothrow) BACnetGetEventInformationACK();
        default:
            // The ACKs whose classes the stack does not have yet pass
            // through whole as their octets.
            return HasAckClass(serviceChoice) ? new (std::nothrow) BACnetOpaqueServiceAck(serviceChoice) : nullptr;
    }
}

BACnetConfirmedServiceACK* BACnetConfirmedServiceACK::CopyServiceACK(const BACnetConfirmedServiceACK* source) {
    // The order matters: the null test guards the two calls on source that follow it.
    if (source == nullptr || !source->IsValid() || !HasAckClass(source->GetServiceChoice())) {
        return nullptr;
    }
    // Every ACK class copies itself completely through its Clone.
    return CloneAs<BACnetConfirmedServiceACK>(*source);
}

}  // namespace ZyrBACnetStack
