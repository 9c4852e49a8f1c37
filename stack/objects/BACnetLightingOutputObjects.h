#pragma once

#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

class BACnetStackLightingOutput;

// The behaviour of Lighting Output objects: their commanded states, the properties those answer (Present_Value and
// Current_Command_Priority among them) and their steps. A read or write is answered for an object with a state and a
// property the state holds, else left to the common path; a write first advances the object to the loop clock and
// arms its next due time after it.
class BACnetLightingOutputObjects final : public BACnetObjectTypeBehaviour {
    BACNET_LOG_CLASS(BACnetLightingOutputObjects)

public:
    // The state of Lighting Output `instance`; null when there is none.
    static BACnetStackLightingOutput* Get(const BACnetDBDevice& device, std::uint32_t instance);

    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override;
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override;
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override;
    void Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
              const BACnetDeviceLoopPass& pass) const override;
    std::optional<std::uint8_t> HeldCurrentCommandPriority(const BACnetDBDevice& device,
                                                           std::uint32_t objectIdentifier) const override;
    // Present_Value as the object's state works it out, whatever the
    // property and index of `read`.
    std::optional<bool> CommandedPresentValue(BACnetDBDevice& device, const BACnetPropertyRead& read) const override;

private:
    // Advances a Lighting Output by the loop time since it was last
    // advanced, telling the host of a changed Tracking_Value and reporting
    // a changed Present_Value.
    static void Advance(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackLightingOutput& output,
                        BACnetStackCallbackTable* callbacks);
    // Due every pass while Tracking_Value has a level to reach, at the end
    // of a pending egress delay, else not due.
    static void Arm(BACnetDBDevice& device, std::uint32_t objectIdentifier, const BACnetStackLightingOutput& output);
};

}  // namespace ZyrBACnetStack
