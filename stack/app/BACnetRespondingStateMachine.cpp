#include "stack/app/BACnetRespondingStateMachine.h"

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

bool BACnetRespondingStateMachine::InitializeServices(BACnetStackCallbackTable* callbacks) {
    if (callbacks == nullptr) {
        BACNET_LOG_ERROR("Callbacks are NULL");
        return false;
    }
    callbacks_ = callbacks;
    return true;
}

void BACnetRespondingStateMachine::Loop() {}

}  // namespace ZyrBACnetStack
