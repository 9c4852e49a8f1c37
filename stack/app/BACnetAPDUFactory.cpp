#include "stack/app/BACnetAPDUFactory.h"

#include "stack/app/BACnetAbortPDU.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetErrorPDU.h"
#include "stack/app/BACnetRejectPDU.h"
#include "stack/app/BACnetSegmentACKPDU.h"
#include "stack/app/BACnetSimpleACKPDU.h"
#include "stack/app/BACnetUnconfirmedRequestPDU.h"

#include <new>

namespace ZyrBACnetStack {

BACnetPDU* BACnetAPDUFactory(std::uint8_t pduType) {
    switch (pduType) {
        case BACnetPDUType::kConfirmedRequest: return new (std::nothrow) BACnetConfirmedRequestPDU();
        case BACnetPDUType::kUnconfirmedRequest: return new (std::nothrow) BACnetUnconfirmedRequestPDU();
        case BACnetPDUType::kSimpleAck: return new (std::nothrow) BACnetSimpleACKPDU();
        case BACnetPDUType::kComplexAck: return new (std::nothrow) BACnetComplexACKPDU();
        case BACnetPDUType::kSegmentAck: return new (std::nothrow) BACnetSegmentACKPDU();
        case BACnetPDUType::kError: return new (std::nothrow) BACnetErrorPDU();
        case BACnetPDUType::kReject: return new (std::nothrow) BACnetRejectPDU();
        case BACnetPDUType::kAbort: return new (std::nothrow) BACnetAbortPDU();
        default: return nullptr;
    }
}

}  // namespace ZyrBACnetStack
