#include "stack/network/BACnetBVLLMessageFactory.h"

#include "stack/network/BACnetBVLLControlMessages.h"
#include "stack/network/BACnetBVLLNpduMessages.h"
#include "stack/network/BACnetBVLLTableMessages.h"

#include <new>

namespace ZyrBACnetStack {

BACnetBVLLBase* BvllMessageFactory(std::uint8_t function) {
    namespace F = BACnetBVLCFunction;
    switch (function) {
        case F::kResult:
            return new (std::nothrow) BACnetBVLCResult();
        case F::kWriteBroadcastDistributionTable:
            return new (std::nothrow) BACnetWriteBroadcastDistributionTable();
        case F::kReadBroadcastDistributionTable:
            return new (std::nothrow) BACnetReadBroadcastDistributionTable();
        case F::kReadBroadcastDistributionTableAck:
            return new (std::nothrow) BACnetReadBroadcastDistributionTableAck();
        case F::kForwardedNPDU:
            return new (std::nothrow) BACnetForwardedNPDU();
        case F::kRegisterForeignDevice:
            return new (std::nothrow) BACnetRegisterForeignDevice();
        case F::kReadForeignDeviceTable:
            return new (std::nothrow) BACnetReadForeignDeviceTable();
        case F::kReadForeignDeviceTableAck:
            return new (std::nothrow) BACnetReadForeignDeviceTableAck();
        case F::kDeleteForeignDeviceTableEntry:
            return new (std::nothrow) BACnetDeleteForeignDeviceTableEntry();
        case F::kDistributeBroadcastToNetwork:
            return new (std::nothrow) BACnetDistributeBroadcastToNetwork();
        case F::kOriginalUnicastNPDU:
            return new (std::nothrow) BACnetOriginalUnicastNPDU();
        case F::kOriginalBroadcastNPDU:
            return new (std::nothrow) BACnetOriginalBroadcastNPDU();
        default:
            return nullptr;
    }
}

}  // namespace ZyrBACnetStack
