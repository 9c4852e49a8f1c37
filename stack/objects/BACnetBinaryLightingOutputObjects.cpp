// The Binary Lighting Output objects. Each has its state from
// the moment it is added; the device answers its properties from it, tells
// the host when the output changes (after Polarity) and when a warn asks
// for a blink, and steps it in the loop.
//
// An output is due in the loop only when something waits for the loop: a
// pending egress action at the end of its delay, and a change of the on
// state in the next pass, which counts a strike when the output came on.
// The on time is counted from the loop time up to which it was last
// counted, whenever the device looks at the output (a step, a write), and a
// read of Elapsed_Active_Time adds the time since that look: an output that
// stays on or off is not stepped at all.

#include "stack/objects/BACnetBinaryLightingOutputObjects.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLightingColorTimerEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackBinaryLightingOutput.h"
#include "stack/objects/CommandedObjectState.h"

#include <cstdint>
#include <ctime>
#include <new>
#include <optional>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;
namespace Datatype = BACnetStackDatatype;

// Null covers both a value without an element of this datatype and an element of another class.
// Callers answer either one with an invalid data type error.
template <typename Primitive>
const Primitive* WrittenValue(const BACnetAbstractSyntaxType& value, std::uint8_t datatype) {
    return dynamic_cast<const Primitive*>(value.GetObjectByDatatype(datatype, 0));
}

// An ENUMERATED off (0) or on (1), the only values Relinquish_Default,
// Feedback_Value and Polarity hold.
std::optional<std::uint8_t> WrittenOffOrOn(const BACnetAbstractSyntaxType& value,
                                           BACnetStackErrorContainer* errorContainer) {
    // On refusal the error is already set, so the caller only has to return false. A wrong
    // datatype and a wrong number get different codes: an Unsigned 1 is an invalid data type, an
    // ENUMERATED 2 is out of range.
    const auto* written = WrittenValue<BACnetPrimitiveENUM>(value, Datatype::kEnumerated);
    if (written == nullptr) {
        BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
        return std::nullopt;
    }
    if (written->GetValue() > BACnetBinaryLightingPV::kOn) {
        BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kValueOutOfRange);
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(written->GetValue());
}

}  // namespace

// Null when the object has no state or one of another class, so each caller tests the result or
// passes it on as it is.
BACnetStackBinaryLightingOutput* BACnetBinaryLightingOutputObjects::Get(const BACnetDBDevice& device,
                                                                        std::uint32_t instance) {
    return dynamic_cast<BACnetStackBinaryLightingOutput*>(
        device.GetObjectState(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kBinaryLightingOutput, instance)));
}

void BACnetBinaryLightingOutputObjects::CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const {
    auto* output = new (std::nothrow) BACnetStackBinaryLightingOutput();
    if (output == nullptr) {
        BACNET_LOG_ERROR("no state for binary lighting output %u", BACnetDBDevice::InstanceOf(objectIdentifier));
        return;
    }
    // Starts the on-time count at the moment of creation. With the loop clock at 50000 here and
    // the first look at 53000, that look counts 3000 milliseconds and not the time before the
    // object existed.
    output->SetCountedUntil(device.GetLoopClockMilliseconds());
    if (!device.SetObjectStateAndTakeControl(objectIdentifier, output)) {
        BACNET_LOG_ERROR("no state for binary lighting output %u", BACnetDBDevice::InstanceOf(objectIdentifier));
    }
}

// Brings the output up to the loop clock. Writes that can change the output or its counters call
// this first, so that the time gone by is counted under the old state and not under the new one.
void BACnetBinaryLightingOutputObjects::LookAt(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                               BACnetStackBinaryLightingOutput& output,
                                               BACnetStackCallbackTable* callbacks) {
    const std::uint64_t clock = device.GetLoopClockMilliseconds();
    // The clock values are unsigned, so a clock that isn't ahead of the last look gives 0; a plain
    // subtraction with the clock behind would wrap to an enormous elapsed time.
    const std::uint64_t elapsed = clock > output.GetCountedUntil() ? clock - output.GetCountedUntil() : 0;
    // Moved forward together with the count, so the same interval can't be counted twice. At 53000
    // after a look at 50000, the next look starts from 53000.
    output.SetCountedUntil(clock);
    const std::uint8_t outputBefore = output.GetOutputValue();
    // When advancing the time changed something, such as an egress that ran out, Present_Value is
    // reported as well; the host's output callback still depends on the output value being
    // different.
    if (output.AdvanceTime(elapsed)) {
        ReportChange(device, objectIdentifier, output, outputBefore, true, callbacks);
    }
}

// Two independent reports. The host callback runs only when the output value differs from
// `outputBefore`, while Present_Value is reported when the caller asks for it. A write of Polarity
// can therefore lead to the first without the second.
void BACnetBinaryLightingOutputObjects::ReportChange(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                                     const BACnetStackBinaryLightingOutput& output,
                                                     std::uint8_t outputBefore, bool reportPresentValue,
                                                     BACnetStackCallbackTable* callbacks) {
    if (output.GetOutputValue() != outputBefore && callbacks != nullptr &&
        callbacks->CallbackBinaryLightingOutputValueChanged != nullptr) {
        callbacks->CallbackBinaryLightingOutputValueChanged(
            device.GetDeviceInstance(), BACnetDBDevice::InstanceOf(objectIdentifier), output.GetOutputValue());
    }
    if (reportPresentValue && device.GetStackInterface() != nullptr) {
        device.GetStackInterface()->UpdateValue(device.GetDeviceInstance(), objectIdentifier, Property::kPresentValue);
    }
}

// Replaces the object's due time with one that fits its current state. It has to follow every step
// that may change the on state or the egress, otherwise the loop would work from an outdated time.
void BACnetBinaryLightingOutputObjects::Arm(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                            const BACnetStackBinaryLightingOutput& output) {
    // Tested before the egress because it is the more urgent: with both waiting, the next pass
    // handles the change, and Step then arms the egress with what is left of it.
    if (output.IsOn() != output.WasOn()) {
        device.SetObjectStateDueNow(objectIdentifier);
    } else if (output.IsEgressActive()) {
        device.SetObjectStateDueAfter(objectIdentifier, output.GetEgressSlot().GetRemainingMilliseconds());
    } else {
        // Also removes a due time left over from an egress that is no longer active.
        device.ClearObjectStateDue(objectIdentifier);
    }
}

std::optional<bool> BACnetBinaryLightingOutputObjects::ReadProperty(BACnetDBDevice& device,
                                                                    const BACnetPropertyRead& read) const {
    const BACnetStackBinaryLightingOutput* output = Get(device, BACnetDBDevice::InstanceOf(read.objectIdentifier));
    if (output == nullptr) {
        return std::nullopt;
    }
    // A read doesn't advance the state. It passes the loop clock along, so the state can work out
    // the time since the last look without storing it.
    if (output->GetProperty(read.property, read.useArrayIndex, read.arrayIndex, device.GetLoopClockMilliseconds(),
                            read.error, read.value)) {
        return true;
    }
    // False ends the read with the error the state set. Without an error the property isn't the
    // state's, and nullopt leaves it to the common path.
    return read.error->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

// Cases that affect the output keep one order: check the value, LookAt, remember the old output,
// change, report, Arm. A value refused by the checks leaves the output exactly as it was.
std::optional<bool> BACnetBinaryLightingOutputObjects::WriteProperty(BACnetDBDevice& device,
                                                                     const BACnetPropertyWrite& write) const {
    BACnetStackBinaryLightingOutput* output = Get(device, BACnetDBDevice::InstanceOf(write.objectIdentifier));
    if (output == nullptr) {
        return std::nullopt;
    }
    // Declared ahead of the switch because several cases share them, and C++ doesn't allow a jump
    // to a case label past an initialised variable in the same scope.
    std::optional<std::uint8_t> offOrOn;
    const BACnetPrimitiveUINT* count = nullptr;
    const BACnetPrimitiveBOOL* flag = nullptr;
    switch (write.property) {
        case Property::kPresentValue: {
            // Null relinquishes the command at the given priority, so it is accepted in place of
            // an enumerated value; the number 0 that goes with it is only a filler.
            const bool isNull = write.value->GetObjectByDatatype(Datatype::kNull, 0) != nullptr;
            const auto* written = WrittenValue<BACnetPrimitiveENUM>(*write.value, Datatype::kEnumerated);
            if (!isNull && written == nullptr) {
                BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue",
                                    "binary lighting output presentValue write is not an Enumerated or Null value");
                return BACnetPropertyAnswer::Refuse(write.error, BACnetErrorCode::kInvalidDataType);
            }
            const std::uint32_t number = isNull ? 0 : written->GetValue();
            // Checked at full width, before the cast to eight bits below. Otherwise 256 would be
            // narrowed to 0 and accepted as a valid value.
            if (number > BACnetBinaryLightingPV::kToggle) {
                BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue",
                                    "binary lighting output presentValue=[%u] is out of range", number);
                return BACnetPropertyAnswer::Refuse(write.error, BACnetErrorCode::kValueOutOfRange);
            }
            const std::uint64_t commandTime = device.GetCommandTime(write.callbacks, write.writeSource);
            // An egress that ends at this moment is finished and reported first. The old output
            // value is taken after that, so ReportChange sees only what this write did.
            LookAt(device, write.objectIdentifier, *output, write.callbacks);
            const std::uint8_t outputBefore = output->GetOutputValue();
            std::uint8_t warn = 0;
            // The state can still refuse a value that passed the range check. LookAt may already
            // have changed the output by then, so Arm is needed on this way out too.
            if (!output->WritePresentValue(isNull, static_cast<std::uint8_t>(number), write.priority, &warn,
                                           write.writeSource, commandTime)) {
                Arm(device, write.objectIdentifier, *output);
                BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue",
                                    "binary lighting output presentValue=[%u] is out of range", number);
                return BACnetPropertyAnswer::Refuse(write.error, BACnetErrorCode::kValueOutOfRange);
            }
            // WritePresentValue sets `warn` when the host is to be asked for a blink. That request
            // goes out before any change of the output value is reported.
            if (warn != 0 && write.callbacks->CallbackBinaryLightingOutputPresentValueWritten != nullptr) {
                write.callbacks->CallbackBinaryLightingOutputPresentValueWritten(
                    device.GetDeviceInstance(), BACnetDBDevice::InstanceOf(write.objectIdentifier), write.priority);
            }
            // The write path reports the written Present_Value itself.
            ReportChange(device, write.objectIdentifier, *output, outputBefore, false, write.callbacks);
            Arm(device, write.objectIdentifier, *output);
            return true;
        }
        case Property::kElapsedActiveTime:
        case Property::kStrikeCount: {
            count = WrittenValue<BACnetPrimitiveUINT>(*write.value, Datatype::kUnsignedInteger);
            if (count == nullptr) {
                return BACnetPropertyAnswer::Refuse(write.error, BACnetErrorCode::kInvalidDataType);
            }
            // Closes the open interval before the counter is replaced. With the last look at 10000
            // and a write of 0 at 70000, an output that is on would otherwise have those 60
            // seconds added to the new value at the next look.
            LookAt(device, write.objectIdentifier, *output, write.callbacks);
            // The local date-time of the loop's system time, handed to the state along with the
            // new counter value.
            const BACnetDateTime now(static_cast<std::time_t>(device.GetLoopSystemTime()),
                                     device.GetUtcOffset(write.callbacks));
            if (write.property == Property::kElapsedActiveTime) {
                output->SetElapsedActiveTime(count->GetValue(), now);
            } else {
                output->SetStrikeCount(count->GetValue(), now);
            }
            Arm(device, write.objectIdentifier, *output);
            return true;
        }
        case Property::kRelinquishDefault:
        case Property::kPolarity:
        case Property::kFeedbackValue:
            // The error is already set when this fails. A good value leaves the switch and is
            // applied below, where the three properties share the look, the report and the arming.
            offOrOn = WrittenOffOrOn(*write.value, write.error);
            if (!offOrOn.has_value()) {
                return false;
            }
            break;
        case Property::kBlinkWarnEnable:
            flag = WrittenValue<BACnetPrimitiveBOOL>(*write.value, Datatype::kBoolean);
            if (flag == nullptr) {
                return BACnetPropertyAnswer::Refuse(write.error, BACnetErrorCode::kInvalidDataType);
            }
            // Just stored: no look, report or new due time follows.
            output->SetBlinkWarnEnable(flag->GetValue());
            return true;
        case Property::kEgressTime:
            count = WrittenValue<BACnetPrimitiveUINT>(*write.value, Datatype::kUnsignedInteger);
            if (count == nullptr) {
                return BACnetPropertyAnswer::Refuse(write.error, BACnetErrorCode::kInvalidDataType);
            }
            // A due time that is already set stays as it is, since Arm isn't called here.
            output->SetEgressTime(count->GetValue());
            return true;
        // Reached before anything was looked at or changed, so the common path finds the output
        // untouched.
        default:
            return std::nullopt;
    }
    // Relinquish_Default, Polarity or Feedback_Value: what the output shows
    // may change with the first two.
    LookAt(device, write.objectIdentifier, *output, write.callbacks);
    // Both old values are taken after LookAt, which reports its own changes; taken earlier, the
    // same change would be reported twice.
    const std::uint8_t outputBefore = output->GetOutputValue();
    const std::uint8_t presentValueBefore = output->GetPresentValue();
    if (write.property == Property::kRelinquishDefault) {
        output->SetRelinquishDefault(*offOrOn);
    } else if (write.property == Property::kPolarity) {
        output->SetPolarity(*offOrOn);
    } else {
        output->SetFeedbackValue(*offOrOn);
    }
    // Present_Value is reported only if it really moved. A new Relinquish_Default can change it
    // while no command is in force, but needn't when a command decides the value.
    ReportChange(device, write.objectIdentifier, *output, outputBefore, output->GetPresentValue() != presentValueBefore,
                 write.callbacks);
    Arm(device, write.objectIdentifier, *output);
    return true;
}

void BACnetBinaryLightingOutputObjects::Step(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                             BACnetStackObjectState* state, const BACnetDeviceLoopPass& pass) const {
    auto* output = dynamic_cast<BACnetStackBinaryLightingOutput*>(state);
    if (output == nullptr) {
        return;
    }
    // Arm reads the on state and the remaining egress that LookAt has just updated. In the other
    // order the object would be armed from values of the previous look.
    LookAt(device, objectIdentifier, *output, pass.callbacks);
    Arm(device, objectIdentifier, *output);
}

// Answers from the state as of the last look, without calling LookAt: an egress whose delay has
// run out takes effect here only once a step or a write has advanced the output.
std::optional<std::uint8_t> BACnetBinaryLightingOutputObjects::HeldCurrentCommandPriority(
    const BACnetDBDevice& device, std::uint32_t objectIdentifier) const {
    return CurrentCommandPriorityOf(Get(device, BACnetDBDevice::InstanceOf(objectIdentifier)));
}

}  // namespace ZyrBACnetStack
