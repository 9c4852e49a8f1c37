/*
 * Hands the helper library four registration functions, each of which passes one callback on to
 * the stack in a table where that slot alone is set.
 */
#include "hub/host/HelperCallbacks.h"

#include <functional>

#include "common/BipTransport.h"

namespace ZyrSc {
namespace {

using Table = ZyrBACnetStack::BACnetStackCallbackTable;

// What registers a function in `slot` of the stack's table, one slot alone.
template <class Function>
std::function<void(Function)> SlotRegistration(StackApi& stack, Function Table::*slot) {
    // The slot is copied but the stack is held by reference, so the stack must exist whenever the
    // function is called. `Function` is deduced from the slot, which ties each registration to its
    // callback's exact type.
    return [&stack, slot](Function function) {
        Table table;
        table.*slot = function;
        stack.RegisterCallbacks(table);
    };
}

}  // namespace

void RegisterHelperCallbacks(StackApi& stack, const ZyrPlatform::Clock& clock) {
    ZyrCommon::RegisterBipCallbacks({SlotRegistration(stack, &Table::CallbackReceiveMessageForPort),
                                     SlotRegistration(stack, &Table::CallbackSendMessageForPort),
                                     SlotRegistration(stack, &Table::CallbackGetSystemTime),
                                     SlotRegistration(stack, &Table::CallbackGetSystemTimeMilliseconds)},
                                    clock);
}

}  // namespace ZyrSc
