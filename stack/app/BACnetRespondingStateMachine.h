#pragma once

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

struct BACnetStackCallbackTable;

// The responding transaction state machine: runs the server side of every
// confirmed request. So far the part the data-link layer drives: it is
// given the callback table and stepped on every tick; the transactions
// join it with the rest of the application layer.
class BACnetRespondingStateMachine {
    BACNET_LOG_CLASS(BACnetRespondingStateMachine)
public:
    bool InitializeServices(BACnetStackCallbackTable* callbacks);
    // The time-outs of the open transactions, once per tick.
    void Loop();

private:
    BACnetStackCallbackTable* callbacks_ = nullptr;
};

}  // namespace ZyrBACnetStack
