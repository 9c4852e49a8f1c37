#pragma once

#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

class BACnetStackBinaryLightingOutput;

// The behaviour of Binary Lighting Output objects: their commanded states, the properties those answer and their steps.
// A read or write is answered for an object with a state and a property the state holds, else left to the database; a
// write of Present_Value is a command at the write's priority from its source (none for the host's own writes).
class BACnetBinaryLightingOutputObjects final : public BACnetObjectTypeBehaviour {
    BACNET_LOG_CLASS(BACnetBinaryLightingOutputObjects)

public:
    // The state of Binary Lighting Output `instance`; null when there is none.
    static BACnetStackBinaryLightingOutput* Get(const BACnetDBDevice& device, std::uint32_t instance);

    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override;
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override;
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override;
    void Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
              const BACnetDeviceLoopPass& pass) const override;
    std::optional<std::uint8_t> HeldCurrentCommandPriority(const BACnetDBDevice& device,
                                                           std::uint32_t objectIdentifier) const override;

private:
    // Brings a Binary Lighting Output up to the loop clock (its on time,
    // its egress delay, its strike count) and reports what that changed.
    static void LookAt(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackBinaryLightingOutput& output,
                       BACnetStackCallbackTable* callbacks);
    // Tells the host the output (after Polarity) when it differs from
    // `outputBefore`, and reports Present_Value when `reportPresentValue`.
    static void ReportChange(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                             const BACnetStackBinaryLightingOutput& output, std::uint8_t outputBefore,
                             bool reportPresentValue, BACnetStackCallbackTable* callbacks);
    // Due in the next pass after a change of the on state, at the end of a
    // pending egress delay, and otherwise not at all.
    static void Arm(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                    const BACnetStackBinaryLightingOutput& output);
};

}  // namespace ZyrBACnetStack
