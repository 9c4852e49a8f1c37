#pragma once

#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetStackAveraging;
class BACnetStackLoadControl;
struct BACnetStackCallbackTable;

// The behaviour of Averaging and Load Control objects: their states, made
// with what the host's get callbacks give of their configuration, the
// properties those answer (a write makes the object due at once) and their
// steps in the loop.
class BACnetAveragingObjects final : public BACnetObjectTypeBehaviour {
    BACNET_LOG_CLASS(BACnetAveragingObjects)
public:
    // The state of Averaging or Load Control `instance` of the device, or
    // null.
    static BACnetStackAveraging* GetAveraging(const BACnetDBDevice& device, std::uint32_t instance);
    static BACnetStackLoadControl* GetLoadControl(const BACnetDBDevice& device, std::uint32_t instance);
    // One sample of an averaging at system time `currentTime` (seconds):
    // the property its Object_Property_Reference names on this device, read
    // through the property read path, recorded with `utcOffset` (minutes)
    // as BACnetStackAveraging::RecordSample, whose result it returns. A read
    // that fails, or a value that is no number (see the source), is an
    // invalid sample. Refused (logged, false, nothing recorded): no
    // averaging, time or callbacks, a reference not valid or one to another
    // device.
    static bool RunAveraging(BACnetDBDevice& device, BACnetStackAveraging* averaging, std::uint64_t currentTime,
                             BACnetStackCallbackTable* callbacks, std::int32_t utcOffset);
    // One step of Load Control `instance` at system time `currentTime` with
    // `utcOffset` (minutes): while its shed period is active the host's
    // CallbackLoadControlShed is asked to shed the requested level (without
    // the callback the shed counts as applied and compliant at the requested
    // level), then the shed state moves on; a new Present_Value is reported.
    // Skipped (logged) without a load control or a time.
    static void RunLoadControl(BACnetDBDevice& device, std::uint32_t instance, BACnetStackLoadControl* loadControl,
                               std::uint64_t currentTime, BACnetStackCallbackTable* callbacks, std::int32_t utcOffset);

    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override;
    // Nullopt for an object without a state or a property left to the
    // common path.
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override;
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override;
    void Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
              const BACnetDeviceLoopPass& pass) const override;

private:
    // Reports the Present_Value of a Load Control whose shed state changed.
    static void ReportLoadControlState(BACnetDBDevice& device, std::uint32_t objectIdentifier);
    static void StepAveraging(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
                              const BACnetDeviceLoopPass& pass);
    static void StepLoadControl(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
                                const BACnetDeviceLoopPass& pass);
};

}  // namespace ZyrBACnetStack
