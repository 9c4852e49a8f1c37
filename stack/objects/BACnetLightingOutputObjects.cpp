// The Lighting Output objects. Each has its state from the
// moment it is added; the device answers its properties from it (what is
// read is what the object runs on), hands it the writes and advances it in
// the loop.
//
// A Lighting Output is due in the loop only while something runs: every
// pass while Tracking_Value fades or ramps (and once when Tracking_Value is
// to follow a new level), at the end of a pending egress delay, otherwise
// not at all. It is advanced by the loop time since it was last advanced,
// whenever the device looks at it: a pass in which it is due, or a write,
// which finds the object as it is now.

#include "stack/objects/BACnetLightingOutputObjects.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetLightingCommand.h"
#include "stack/datatypes/BACnetRanges.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLightingColorTimerEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackLightingOutput.h"
#include "stack/objects/CommandedObjectState.h"

#include <cstdint>
#include <new>
#include <optional>

namespace ZyrBACnetStack {

namespace {

namespace Datatype = BACnetStackDatatype;
using Property = BACnetPropertyIdentifier;

// Lowest rate and step that Default_Ramp_Rate and Default_Step_Increment accept; zero is refused,
// so neither can be written to a value that would never move the level.
constexpr float kMinRate = 0.1F;
// Floor for the actual limits and the two on values. A write of 0 to any of them is refused, while
// Relinquish_Default is checked from 0 instead and may be off.
constexpr float kMinOnLevel = 1.0F;
constexpr float kMaxLevel = 100.0F;
// Refused both as the priority a Lighting_Command carries and as
// Lighting_Command_Default_Priority, so neither way can a command written here end up at this
// priority.
constexpr std::uint32_t kMinimumOnOffPriority = 6;

// The written REAL when it lies in `low`..`high`; none for another value,
// NaN included.
std::optional<float> WrittenReal(const BACnetAbstractSyntaxType& value, float low, float high) {
    // The cast gives null for a value that is no REAL. A wrong type and a number outside the range
    // both come back as none, so a caller using this helper cannot tell them apart and answers
    // both as out of range.
    const auto* real = dynamic_cast<const BACnetPrimitiveREAL*>(value.GetObjectByDatatype(Datatype::kReal, 0));
    if (real == nullptr || !IsWithin(real->GetValue(), low, high)) {
        return std::nullopt;
    }
    return real->GetValue();
}

// The unsigned counterpart of WrittenReal: one empty result covers a wrong datatype and a number
// outside the bounds.
std::optional<std::uint32_t> WrittenUnsigned(const BACnetAbstractSyntaxType& value, std::uint32_t low,
                                             std::uint32_t high) {
    const auto* number =
        dynamic_cast<const BACnetPrimitiveUINT*>(value.GetObjectByDatatype(Datatype::kUnsignedInteger, 0));
    if (number == nullptr || !IsWithin(number->GetValue(), low, high)) {
        return std::nullopt;
    }
    return number->GetValue();
}

std::optional<bool> OutOfRange(BACnetStackErrorContainer* errorContainer) {
    return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kValueOutOfRange);
}

std::optional<bool> InvalidDatatype(BACnetStackErrorContainer* errorContainer) {
    return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
}

}  // namespace

// The type is built into the identifier, so instance 5 finds Lighting Output 5 and not another
// type's object 5. The cast also gives null when the state found there is of another class, so
// each caller has to cope with null.
BACnetStackLightingOutput* BACnetLightingOutputObjects::Get(const BACnetDBDevice& device, std::uint32_t instance) {
    return dynamic_cast<BACnetStackLightingOutput*>(
        device.GetObjectState(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kLightingOutput, instance)));
}

// Allocation does not throw; running out of memory is logged like a refused state, since there is
// no result through which to tell the caller.
void BACnetLightingOutputObjects::CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const {
    auto* output = new (std::nothrow) BACnetStackLightingOutput();
    if (output != nullptr) {
        // The starting point is set before the device gets the state. Created at clock 60000 and
        // first advanced at 60050, the object moves by 50 ms and not by the whole running time of
        // the loop.
        output->SetAdvancedUntil(device.GetLoopClockMilliseconds());
    }
    // The null test comes first, so the device is handed an actual state or nothing.
    if (output == nullptr || !device.SetObjectStateAndTakeControl(objectIdentifier, output)) {
        BACNET_LOG_ERROR("no state for lighting output %u", BACnetDBDevice::InstanceOf(objectIdentifier));
    }
}

// Both the loop's Step and WriteProperty come through here, so the time between two looks at the
// object is counted once, whichever of them comes first.
void BACnetLightingOutputObjects::Advance(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                          BACnetStackLightingOutput& output, BACnetStackCallbackTable* callbacks) {
    const std::uint64_t clock = device.GetLoopClockMilliseconds();
    // The subtraction is unsigned, so a clock behind the last advance has to be caught: 1000
    // against 1200 gives 0 here, where a plain difference would wrap to a huge time and finish
    // whatever is running at once.
    const std::uint64_t elapsed = clock > output.GetAdvancedUntil() ? clock - output.GetAdvancedUntil() : 0;
    // Moved up before the time is applied and before the host is called, so a second advance at
    // the same clock reading finds 0 ms elapsed.
    output.SetAdvancedUntil(clock);
    // Kept from before AdvanceTime, which may change Present_Value itself; the comparison further
    // down needs the old level.
    const float before = output.GetPresentValue();
    // AdvanceTime stands first in the condition because it does the work: the object has to move
    // even when the host has registered no callback. Its result only decides whether the host
    // hears of the new Tracking_Value.
    if (output.AdvanceTime(elapsed) && callbacks != nullptr &&
        callbacks->CallbackLightingOutputLevelChanged != nullptr) {
        callbacks->CallbackLightingOutputLevelChanged(
            device.GetDeviceInstance(), BACnetDBDevice::InstanceOf(objectIdentifier), output.GetTrackingValue());
    }
    // An egress action that ran out changed the level.
    if (output.GetPresentValue() != before && device.GetStackInterface() != nullptr) {
        // Reported separately from the callback above, since a fade moves Tracking_Value over many
        // passes while Present_Value stays the same. A device without a stack interface skips the
        // report.
        device.GetStackInterface()->UpdateValue(device.GetDeviceInstance(), objectIdentifier, Property::kPresentValue);
    }
}

// Has to run after Advance, because it decides from the object's state at the current clock,
// including the egress time that is left.
void BACnetLightingOutputObjects::Arm(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                      const BACnetStackLightingOutput& output) {
    // The second test catches a new level before its transition has begun: with Present_Value at
    // 80 and Tracking_Value at 20 the object is due at once. The comparison is exact, so
    // Tracking_Value has to end on precisely the same number for the object to come to rest. This
    // case outranks a pending egress, which is then counted down by the same passes.
    if (output.IsTransitionRunning() || output.GetTrackingValue() != output.GetPresentValue()) {
        device.SetObjectStateDueNow(objectIdentifier);
    } else if (output.IsEgressActive()) {
        // With the level at rest only the delay matters, so one wake-up at its end is enough:
        // 30000 ms left means no steps for the next 30 seconds unless a write comes in between.
        device.SetObjectStateDueAfter(objectIdentifier, output.GetEgressRemainingMilliseconds());
    } else {
        // Clearing matters after a write that ended a fade or an egress, as the due time armed
        // earlier would otherwise remain.
        device.ClearObjectStateDue(objectIdentifier);
    }
}

// A state of another class is left alone and not armed again. Otherwise the object is advanced
// first, so that Arm sees whether this pass finished the transition.
void BACnetLightingOutputObjects::Step(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                       BACnetStackObjectState* state, const BACnetDeviceLoopPass& pass) const {
    auto* output = dynamic_cast<BACnetStackLightingOutput*>(state);
    if (output == nullptr) {
        return;
    }
    Advance(device, objectIdentifier, *output, pass.callbacks);
    Arm(device, objectIdentifier, *output);
}

// Answers from the state without advancing it, so a value read during a fade is the one reached at
// the last pass or write. An empty result leaves the property to the common path, whereas a
// refusal is a final answer.
std::optional<bool> BACnetLightingOutputObjects::ReadProperty(BACnetDBDevice& device,
                                                              const BACnetPropertyRead& read) const {
    // The type is checked before the lookup because Get takes only an instance: without it, a read
    // of another type's object 3 would be answered from Lighting Output 3.
    const BACnetStackLightingOutput* output =
        BACnetDBDevice::ObjectTypeOf(read.objectIdentifier) == BACnetObjectType::kLightingOutput
            ? Get(device, BACnetDBDevice::InstanceOf(read.objectIdentifier))
            : nullptr;
    if (output == nullptr || read.error == nullptr || read.value == nullptr) {
        return std::nullopt;
    }
    // Filled by the cases that answer with a single value. It is still null after the switch only
    // when the allocation or the clone gave nothing.
    BACnetObjectBase* made = nullptr;
    float level = 0.0F;
    switch (read.property) {
        case Property::kPresentValue:
            made = new (std::nothrow) BACnetPrimitiveREAL(output->GetPresentValue());
            break;
        case Property::kRelinquishDefault:
            made = new (std::nothrow) BACnetPrimitiveREAL(output->GetRelinquishDefault());
            break;
        case Property::kTrackingValue:
            made = new (std::nothrow) BACnetPrimitiveREAL(output->GetTrackingValue());
            break;
        case Property::kBlinkWarnEnable:
            made = new (std::nothrow) BACnetPrimitiveBOOL(output->GetBlinkWarnEnable());
            break;
        case Property::kDefaultFadeTime:
            made = new (std::nothrow) BACnetPrimitiveUINT(output->GetDefaultFadeTime());
            break;
        case Property::kDefaultRampRate:
            made = new (std::nothrow) BACnetPrimitiveREAL(output->GetDefaultRampRate());
            break;
        case Property::kDefaultStepIncrement:
            made = new (std::nothrow) BACnetPrimitiveREAL(output->GetDefaultStepIncrement());
            break;
        case Property::kEgressTime:
            made = new (std::nothrow) BACnetPrimitiveUINT(output->GetEgressTime());
            break;
        case Property::kInProgress:
            made = new (std::nothrow) BACnetPrimitiveENUM(output->GetInProgress());
            break;
        // A copy, as in the other cases the answer is a new object; the command the output holds
        // stays its own.
        case Property::kLightingCommand:
            made = output->GetLightingCommand().Clone();
            break;
        case Property::kLightingCommandDefaultPriority:
            made = new (std::nothrow) BACnetPrimitiveUINT(output->GetLightingCommandDefaultPriority());
            break;
        // Both limits may be unset. The getter then returns false and the read is refused as an
        // unknown property, not passed on to the common path.
        case Property::kMaxActualValue:
        case Property::kMinActualValue: {
            const bool set = read.property == Property::kMaxActualValue ? output->GetMaxActualValue(level)
                                                                        : output->GetMinActualValue(level);
            if (!set) {
                return BACnetPropertyAnswer::Refuse(read.error, BACnetErrorCode::kUnknownProperty);
            }
            made = new (std::nothrow) BACnetPrimitiveREAL(level);
            break;
        }
        case Property::kTransition:
            made = new (std::nothrow) BACnetPrimitiveENUM(output->GetTransition());
            break;
        case Property::kEgressActive:
            made = new (std::nothrow) BACnetPrimitiveBOOL(output->IsEgressActive());
            break;
        // The command tracking fills the value or the error itself, so these return directly and
        // skip the append below. They are also the properties for which the array index is passed
        // on.
        case Property::kCommandTimeArray:
        case Property::kLastCommandTime:
        case Property::kValueSource:
        case Property::kValueSourceArray:
            return output->GetCommandTracking().GetProperty(read.property, read.useArrayIndex, read.arrayIndex,
                                                            output->GetCurrentCommandPriority(), read.error,
                                                            read.value);
        case Property::kDefaultOnValue:
            made = new (std::nothrow) BACnetPrimitiveREAL(output->GetDefaultOnValue());
            break;
        case Property::kLastOnValue:
            made = new (std::nothrow) BACnetPrimitiveREAL(output->GetLastOnValue());
            break;
        default:
            return std::nullopt;
    }
    // A failed allocation arrives here as null, along with the error container and the log site.
    return BACnetPropertyAnswer::Append(*read.value, made, *read.error, BACNET_LOG_SITE);
}

// Advances the object, applies the one property, tells the host if asked to, then arms the next
// step. A case that leaves `answer` empty has refused the value as out of range; cases that set it
// themselves give a more exact error.
std::optional<bool> BACnetLightingOutputObjects::WriteProperty(BACnetDBDevice& device,
                                                               const BACnetPropertyWrite& write) const {
    // A Lighting_Command's own priority, or its default one, is what the
    // host is told the level was written at.
    std::uint8_t priority = write.priority;
    BACnetStackLightingOutput* output =
        BACnetDBDevice::ObjectTypeOf(write.objectIdentifier) == BACnetObjectType::kLightingOutput
            ? Get(device, BACnetDBDevice::InstanceOf(write.objectIdentifier))
            : nullptr;
    if (output == nullptr || write.value == nullptr) {
        return std::nullopt;
    }
    const std::uint32_t instance = BACnetDBDevice::InstanceOf(write.objectIdentifier);
    // What the write finds is the object as it is now.
    Advance(device, write.objectIdentifier, *output, write.callbacks);
    std::optional<bool> answer;
    // Set by the output during a Present_Value or Lighting_Command write when the host is to be
    // told; for the other properties it stays false.
    bool warn = false;
    switch (write.property) {
        case Property::kPresentValue: {
            // A Null gives up the command at this priority. It is told apart before the REAL
            // lookup, so that a missing REAL counts as a wrong datatype only when the value was
            // not Null.
            const bool relinquish = write.value->GetDatatypeAtOffset(0) == Datatype::kNull;
            const auto* real =
                relinquish
                    ? nullptr
                    : dynamic_cast<const BACnetPrimitiveREAL*>(write.value->GetObjectByDatatype(Datatype::kReal, 0));
            if (!relinquish && real == nullptr) {
                BACNET_LOG_ERROR("lighting output presentValue write is not a Real or Null value");
                answer = InvalidDatatype(write.error);
                break;
            }
            // For a relinquish the 0.0 merely fills the parameter; it is passed together with the
            // relinquish flag and is not a command to go off.
            const float level = real != nullptr ? real->GetValue() : 0.0F;
            // The range is judged by the output, not here, so a false result is what turns into
            // the out-of-range error.
            if (!output->WritePresentValue(relinquish, level, priority, &warn, write.writeSource,
                                           device.GetCommandTime(write.callbacks, write.writeSource))) {
                BACNET_LOG_ERROR("lighting output presentValue=[%f] is out of range", static_cast<double>(level));
                answer = OutOfRange(write.error);
                break;
            }
            answer = true;
            break;
        }
        case Property::kLightingCommand: {
            const auto* command = dynamic_cast<const BACnetLightingCommand*>(
                write.value->GetObjectByDatatype(Datatype::kLightingCommand, 0));
            if (command == nullptr) {
                BACNET_LOG_ERROR("lighting output lightingCommand write is not a BACnetLightingCommand value");
                answer = InvalidDatatype(write.error);
                break;
            }
            // Only a priority carried in the command is tested here. One without a priority uses
            // the default, which the write of Lighting_Command_Default_Priority keeps off this
            // number.
            if (command->HasPriority() && command->GetPriority() == kMinimumOnOffPriority) {
                BACNET_LOG_ERROR("lighting output lightingCommand at the priority kept for minimum on and off times");
                answer = OutOfRange(write.error);
                break;
            }
            if (!output->ApplyLightingCommand(*command, &warn, write.writeSource,
                                              device.GetCommandTime(write.callbacks, write.writeSource))) {
                answer = OutOfRange(write.error);
                break;
            }
            // The priority of the write request plays no part for this property. A command
            // carrying 5 is reported at 5, and one without a priority at the object's default.
            priority = command->HasPriority() ? command->GetPriority() : output->GetLightingCommandDefaultPriority();
            answer = true;
            break;
        }
        case Property::kDefaultFadeTime:
            // The bounds come from the command's own class, so the default accepts the same fade
            // times that class defines.
            if (const auto fadeTime = WrittenUnsigned(*write.value, BACnetLightingCommand::kMinFadeTime,
                                                      BACnetLightingCommand::kMaxFadeTime)) {
                output->SetDefaultFadeTime(*fadeTime);
                answer = true;
            }
            break;
        case Property::kDefaultRampRate:
        case Property::kDefaultStepIncrement:
            // One check serves both properties, from 0.1 to 100, and the property then picks the
            // setter.
            if (const auto rate = WrittenReal(*write.value, kMinRate, kMaxLevel)) {
                if (write.property == Property::kDefaultRampRate) {
                    output->SetDefaultRampRate(*rate);
                } else {
                    output->SetDefaultStepIncrement(*rate);
                }
                answer = true;
            }
            break;
        case Property::kMaxActualValue:
        case Property::kMinActualValue:
        case Property::kDefaultOnValue:
        case Property::kLastOnValue:
            if (const auto level = WrittenReal(*write.value, kMinOnLevel, kMaxLevel)) {
                if (write.property == Property::kMaxActualValue) {
                    output->SetMaxActualValue(*level);
                } else if (write.property == Property::kMinActualValue) {
                    output->SetMinActualValue(*level);
                } else if (write.property == Property::kDefaultOnValue) {
                    output->SetDefaultOnValue(*level);
                } else {
                    output->SetLastOnValue(*level);
                }
                answer = true;
            }
            break;
        case Property::kRelinquishDefault:
            // Starts at 0 and not at 1, since relinquishing every command may well leave the light
            // off.
            if (const auto level = WrittenReal(*write.value, 0.0F, kMaxLevel)) {
                output->SetRelinquishDefault(*level);
                answer = true;
            }
            break;
        case Property::kLightingCommandDefaultPriority:
            // The range alone would let 6 through, so it is excluded by the second test; 0 already
            // fails the first. Either way `answer` stays empty and the write is refused below.
            if (const auto number = WrittenUnsigned(*write.value, 1, BACnetStackLightingOutput::kPriorityCount);
                number.has_value() && *number != kMinimumOnOffPriority) {
                output->SetLightingCommandDefaultPriority(static_cast<std::uint8_t>(*number));
                answer = true;
            }
            break;
        case Property::kTransition: {
            const auto* number =
                dynamic_cast<const BACnetPrimitiveENUM*>(write.value->GetObjectByDatatype(Datatype::kEnumerated, 0));
            // Compared at full width before the narrowing cast, which would cut 256 down to 0 and
            // store it as a valid transition.
            if (number != nullptr && number->GetValue() <= BACnetLightingTransition::kRamp) {
                output->SetTransition(static_cast<std::uint8_t>(number->GetValue()));
                answer = true;
            }
            break;
        }
        case Property::kBlinkWarnEnable: {
            const auto* enable =
                dynamic_cast<const BACnetPrimitiveBOOL*>(write.value->GetObjectByDatatype(Datatype::kBoolean, 0));
            // Any Boolean is acceptable, so the only failure is a wrong type, and it is named as
            // such instead of falling to the out-of-range answer.
            if (enable == nullptr) {
                answer = InvalidDatatype(write.error);
                break;
            }
            output->SetBlinkWarnEnable(enable->GetValue());
            answer = true;
            break;
        }
        case Property::kEgressTime:
            // The bounds span all 32-bit numbers, so only a value of another datatype fails, and
            // it too is answered as out of range.
            if (const auto seconds = WrittenUnsigned(*write.value, 0, 0xFFFFFFFF)) {
                output->SetEgressTime(*seconds);
                answer = true;
            }
            break;
        default:
            return std::nullopt;
    }
    // The shared refusal for every case above that found no acceptable value; it also means
    // `answer` can be dereferenced in the next test.
    if (!answer.has_value()) {
        answer = OutOfRange(write.error);
    }
    // Comes after the priority has been settled, so the host hears the one the level was really
    // written at, and not at all when the write was refused.
    if (*answer && warn && write.callbacks != nullptr &&
        write.callbacks->CallbackLightingOutputPresentValueWritten != nullptr) {
        write.callbacks->CallbackLightingOutputPresentValueWritten(device.GetDeviceInstance(), instance, priority);
    }
    // Done for refused writes as well, because the advance at the top may have finished a fade or
    // run out an egress delay, which changes when the object is next due.
    Arm(device, write.objectIdentifier, *output);
    return answer;
}

// Works on a copy, so the caller's request keeps its property and index, while the value and the
// error still land in the caller's containers.
std::optional<bool> BACnetLightingOutputObjects::CommandedPresentValue(BACnetDBDevice& device,
                                                                       const BACnetPropertyRead& read) const {
    BACnetPropertyRead presentValue = read;
    presentValue.property = BACnetPropertyIdentifier::kPresentValue;
    presentValue.useArrayIndex = false;
    presentValue.arrayIndex = 0;
    return ReadProperty(device, presentValue);
}

// Looks up by the instance alone, so `objectIdentifier` has to be that of a Lighting Output. A
// missing state is passed on as null for the helper to answer.
std::optional<std::uint8_t> BACnetLightingOutputObjects::HeldCurrentCommandPriority(
    const BACnetDBDevice& device, std::uint32_t objectIdentifier) const {
    return CurrentCommandPriorityOf(Get(device, BACnetDBDevice::InstanceOf(objectIdentifier)));
}

}  // namespace ZyrBACnetStack
