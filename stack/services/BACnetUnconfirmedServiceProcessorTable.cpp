#include "stack/services/BACnetUnconfirmedServiceProcessorTable.h"

#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetLogName.h"

#include <array>

namespace ZyrBACnetStack {

namespace {

// Constant-initialised, so it is empty before the first registration runs,
// whatever the order in which the program's globals are constructed.
constinit std::array<BACnetUnconfirmedServiceProcessor, BACnetUnconfirmedServiceProcessorTable::kChoiceCount>
    registeredProcessors{};

}  // namespace

bool BACnetUnconfirmedServiceProcessorTable::Register(std::uint32_t serviceChoice,
                                                      BACnetUnconfirmedServiceProcessor processor) {
    if (serviceChoice >= kChoiceCount || processor == nullptr) {
        BACNET_LOG_ERROR("no processor can be registered for unconfirmed service=[%s]",
                         BACnetLogName::UnconfirmedService(serviceChoice).Text());
        return false;
    }
    BACnetUnconfirmedServiceProcessor& slot = registeredProcessors[serviceChoice];
    if (slot != nullptr && slot != processor) {
        BACNET_LOG_ERROR("unconfirmed service=[%s] has another processor already",
                         BACnetLogName::UnconfirmedService(serviceChoice).Text());
        return false;
    }
    slot = processor;
    return true;
}

BACnetUnconfirmedServiceProcessor BACnetUnconfirmedServiceProcessorTable::Find(std::uint32_t serviceChoice) {
    return serviceChoice < kChoiceCount ? registeredProcessors[serviceChoice] : nullptr;
}

}  // namespace ZyrBACnetStack
