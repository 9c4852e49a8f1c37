#pragma once

#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

class BACnetDateTime;
class BACnetDBDevice;
class BACnetStackTimer;
struct BACnetStackCallbackTable;

// The behaviour of Timer objects: their states, made when the object is
// added, the properties those answer, what their transitions ask and their
// steps in the loop.
class BACnetTimerObjects final : public BACnetObjectTypeBehaviour {
    BACNET_LOG_CLASS(BACnetTimerObjects)
public:
    // The state of Timer `instance` of the device; null when there is none.
    static BACnetStackTimer* Get(const BACnetDBDevice& device, std::uint32_t instance);
    // What follows a transition of Timer `instance` (0 for none: nothing):
    // the State_Change_Values entry of the transition, when it holds an
    // application-tagged primitive, written to the timer's targets at its
    // Priority_For_Writing, then Timer_State reported. The entry of a
    // transition that the targets' writes cause in turn is not written
    // again while the first writes run.
    static void HandleStateChange(BACnetDBDevice& device, std::uint32_t instance, BACnetStackTimer* timer,
                                  std::uint8_t transition, BACnetStackCallbackTable* callbacks);

    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override;
    // Nullopt for another object, an object without a state or a property
    // the state leaves to the database.
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override;
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override;
    void Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
              const BACnetDeviceLoopPass& pass) const override;

private:
    // Whether the timer has Out_Of_Service enabled and reading TRUE; false
    // without callbacks.
    static bool IsTimerOutOfService(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                    BACnetStackCallbackTable* callbacks);
    // Counts a running timer down by the loop time since it was last
    // counted, unless Out_Of_Service reads TRUE (not read without
    // callbacks); its transition. Without `mayExpire` a timer whose time
    // would run out is left for its step.
    static std::uint8_t CountTimerDown(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackTimer& timer,
                                       const BACnetDateTime& now, BACnetStackCallbackTable* callbacks, bool mayExpire);
    // A running timer is due when its time runs out; any other is not due.
    static void ArmTimer(BACnetDBDevice& device, std::uint32_t objectIdentifier, const BACnetStackTimer& timer);
};

}  // namespace ZyrBACnetStack
