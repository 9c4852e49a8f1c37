// BACnetDBDevice: the Binary Lighting Output objects. Each has its state from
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

#include <cstdint>
#include <ctime>
#include <new>
#include <optional>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;
namespace Datatype = BACnetStackDatatype;

// Gives the first element of the wanted datatype, or null when there is none or its class is not
// Primitive. Callers turn that null into an invalid-data-type refusal.
template <typename Primitive>
const Primitive* WrittenValue(const BACnetAbstractSyntaxType& value, std::uint8_t datatype) {
    return dynamic_cast<const Primitive*>(value.GetObjectByDatatype(datatype, 0));
}

// An ENUMERATED off (0) or on (1), the only values Relinquish_Default,
// Feedback_Value and Polarity hold.
std::optional<std::uint8_t> WrittenOffOrOn(const BACnetAbstractSyntaxType& value,
                                           BACnetStackErrorContainer* errorContainer) {
    // The type is checked before the range, so the error names the first thing wrong: an Unsigned
    // gives invalid data type, an ENUMERATED 2 gives value out of range. With std::nullopt the
    // error has already been passed to Refuse, and the caller just returns false.
    const auto* written = WrittenValue<BACnetPrimitiveENUM>(value, Datatype::kEnumerated);
    if (written == nullptr) {
        BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
        return std::nullopt;
    }
    if (written->GetValue() > BACnetBinaryLightingPV::kOn) {
        BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kValueOutOfRange);
        return std::nullopt;
    }
    // The narrowing cannot cut anything off, as the number is at most 1 here.
    return static_cast<std::uint8_t>(written->GetValue());
}

}  // namespace

// Null when the object has no state or one of another class. The read, write and step methods all
// handle that case by leaving early.
BACnetStackBinaryLightingOutput* BACnetDBDevice::GetBinaryLightingOutput(std::uint32_t instance) const {
    return dynamic_cast<BACnetStackBinaryLightingOutput*>(
        GetObjectState(MakeObjectIdentifier(BACnetObjectType::kBinaryLightingOutput, instance)));
}

void BACnetDBDevice::CreateBinaryLightingOutputState(std::uint32_t objectIdentifier) {
    auto* output = new (std::nothrow) BACnetStackBinaryLightingOutput();
    if (output == nullptr) {
        BACNET_LOG_ERROR("no state for binary lighting output %u", InstanceOf(objectIdentifier));
        return;
    }
    // Counting has to start at the present loop clock. If it began at 0, an output added at clock
    // 50000 would be credited with 50 seconds at its first look.
    output->SetCountedUntil(GetLoopClockMilliseconds());
    if (!SetObjectStateAndTakeControl(objectIdentifier, output)) {
        BACNET_LOG_ERROR("no state for binary lighting output %u", InstanceOf(objectIdentifier));
    }
}

// Brings the output up to the loop clock: counts the time since the last look, lets AdvanceTime
// act on it and reports what changed. Writes that depend on the on state or the on time call it
// first, so that the time gone by is charged to the old state. Callers arm the output afterwards,
// since this method does not.
void BACnetDBDevice::LookAtBinaryLightingOutput(std::uint32_t objectIdentifier, BACnetStackBinaryLightingOutput& output,
                                                BACnetStackCallbackTable* callbacks) {
    const std::uint64_t clock = GetLoopClockMilliseconds();
    // Counted until 10000 and a clock of 12500 give 2500 milliseconds. A clock that is not ahead
    // gives 0, where a plain unsigned subtraction would wrap to a huge time.
    const std::uint64_t elapsed = clock > output.GetCountedUntil() ? clock - output.GetCountedUntil() : 0;
    output.SetCountedUntil(clock);
    // Has to be taken before AdvanceTime, which may change the output, for example when an egress
    // delay runs out.
    const std::uint8_t outputBefore = output.GetOutputValue();
    if (output.AdvanceTime(elapsed)) {
        ReportBinaryLightingOutputChange(objectIdentifier, output, outputBefore, true, callbacks);
    }
}

// Makes two independent reports: the host hears of an output value that differs from outputBefore,
// and the stack interface hears of Present_Value if the caller asks for it. The caller must take
// outputBefore ahead of the change, or no difference shows.
void BACnetDBDevice::ReportBinaryLightingOutputChange(std::uint32_t objectIdentifier,
                                                      const BACnetStackBinaryLightingOutput& output,
                                                      std::uint8_t outputBefore, bool reportPresentValue,
                                                      BACnetStackCallbackTable* callbacks) {
    if (output.GetOutputValue() != outputBefore && callbacks != nullptr &&
        callbacks->CallbackBinaryLightingOutputValueChanged != nullptr) {
        callbacks->CallbackBinaryLightingOutputValueChanged(deviceInstance_, InstanceOf(objectIdentifier),
                                                            output.GetOutputValue());
    }
    if (reportPresentValue && stackInterface_ != nullptr) {
        stackInterface_->UpdateValue(deviceInstance_, objectIdentifier, Property::kPresentValue);
    }
}

// Chooses one due time from the present state, so it has to run after the last change in a step or
// a write. Otherwise the loop would keep a due time that belongs to the old state.
void BACnetDBDevice::ArmBinaryLightingOutput(std::uint32_t objectIdentifier,
                                             const BACnetStackBinaryLightingOutput& output) {
    // An on state that differs from the one last seen goes ahead of a running egress delay,
    // because it has to be handled on the next pass. That pass ends in this method again, which
    // then arms the rest of the delay.
    if (output.IsOn() != output.WasOn()) {
        SetObjectStateDueNow(objectIdentifier);
    } else if (output.IsEgressActive()) {
        // The remaining time is relative to the last look: with 30000 milliseconds left the output
        // is due 30 seconds on. The look that precedes arming keeps that number current.
        SetObjectStateDueAfter(objectIdentifier, output.GetEgressSlot().GetRemainingMilliseconds());
    } else {
        // A due time from before is removed here, for example that of an egress a new command has
        // ended, so a steady output costs the loop nothing.
        ClearObjectStateDue(objectIdentifier);
    }
}

std::optional<bool> BACnetDBDevice::GetBinaryLightingOutputValue(std::uint32_t objectIdentifier,
                                                                 std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                                 std::uint32_t arrayIndex,
                                                                 BACnetStackErrorContainer* errorContainer,
                                                                 BACnetAbstractSyntaxType* value) const {
    const BACnetStackBinaryLightingOutput* output = GetBinaryLightingOutput(InstanceOf(objectIdentifier));
    if (output == nullptr) {
        return std::nullopt;
    }
    // The loop clock goes in so that the state can work out the time since the last look by
    // itself. The read stays const and moves no counter.
    if (output->GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, GetLoopClockMilliseconds(), errorContainer,
                            value)) {
        return true;
    }
    // False is a refusal with an error, std::nullopt a property the state does not hold. The
    // container must come in empty for the two to be told apart.
    return errorContainer->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

// Returns true for a write taken, false for one refused with an error, and std::nullopt when there
// is no state or the property is not handled here. Values are checked before the output is
// touched. Present_Value and the two counters are finished inside the switch, while
// Relinquish_Default, Polarity and Feedback_Value share the code after it.
std::optional<bool> BACnetDBDevice::SetBinaryLightingOutputValue(
    std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, std::uint8_t priority,
    const BACnetAbstractSyntaxType* value, BACnetStackCallbackTable* callbacks,
    BACnetStackErrorContainer* errorContainer, const BACnetValueSource* writeSource) {
    BACnetStackBinaryLightingOutput* output = GetBinaryLightingOutput(InstanceOf(objectIdentifier));
    if (output == nullptr) {
        return std::nullopt;
    }
    // Declared ahead of the switch because C++ does not let a jump to a later case label pass an
    // initialisation in the same scope. offOrOn is also needed after the switch.
    std::optional<std::uint8_t> offOrOn;
    const BACnetPrimitiveUINT* count = nullptr;
    const BACnetPrimitiveBOOL* flag = nullptr;
    switch (propertyIdentifier) {
        case Property::kPresentValue: {
            // A Null gives up the command at the given priority and carries no number. The 0 used
            // for it below only satisfies the range check; isNull is what WritePresentValue goes
            // by.
            const bool isNull = value->GetObjectByDatatype(Datatype::kNull, 0) != nullptr;
            const auto* written = WrittenValue<BACnetPrimitiveENUM>(*value, Datatype::kEnumerated);
            if (!isNull && written == nullptr) {
                BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue",
                                    "binary lighting output presentValue write is not an Enumerated or Null value");
                return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
            }
            const std::uint32_t number = isNull ? 0 : written->GetValue();
            if (number > BACnetBinaryLightingPV::kToggle) {
                BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue",
                                    "binary lighting output presentValue=[%u] is out of range", number);
                return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kValueOutOfRange);
            }
            const std::uint64_t commandTime = GetCommandTime(callbacks, writeSource);
            // The look comes before the command so that the time up to now counts for the old
            // state. It also reports changes of its own, and so outputBefore is taken after it:
            // otherwise the same change would be reported twice.
            LookAtBinaryLightingOutput(objectIdentifier, *output, callbacks);
            const std::uint8_t outputBefore = output->GetOutputValue();
            std::uint8_t warn = 0;
            if (!output->WritePresentValue(isNull, static_cast<std::uint8_t>(number), priority, &warn, writeSource,
                                           commandTime)) {
                // A refused command still needs arming, because the look above may already have
                // moved the output or used up part of an egress delay.
                ArmBinaryLightingOutput(objectIdentifier, *output);
                BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue",
                                    "binary lighting output presentValue=[%u] is out of range", number);
                return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kValueOutOfRange);
            }
            if (warn != 0 && callbacks->CallbackBinaryLightingOutputPresentValueWritten != nullptr) {
                callbacks->CallbackBinaryLightingOutputPresentValueWritten(deviceInstance_,
                                                                           InstanceOf(objectIdentifier), priority);
            }
            // The write path reports the written Present_Value itself.
            ReportBinaryLightingOutputChange(objectIdentifier, *output, outputBefore, false, callbacks);
            ArmBinaryLightingOutput(objectIdentifier, *output);
            return true;
        }
        case Property::kElapsedActiveTime:
        case Property::kStrikeCount: {
            count = WrittenValue<BACnetPrimitiveUINT>(*value, Datatype::kUnsignedInteger);
            if (count == nullptr) {
                return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
            }
            // The look must come before the new count is set. It moves the counted-until time to
            // now, so on time from before the write goes to the old count; otherwise the next look
            // would add it to the number just written.
            LookAtBinaryLightingOutput(objectIdentifier, *output, callbacks);
            // The timestamp handed over with the new count is the time of the last loop pass, with
            // the UTC offset applied, not a fresh reading of a clock.
            const BACnetDateTime now(static_cast<std::time_t>(lastLoopTime_), GetUtcOffset(callbacks));
            if (propertyIdentifier == Property::kElapsedActiveTime) {
                output->SetElapsedActiveTime(count->GetValue(), now);
            } else {
                output->SetStrikeCount(count->GetValue(), now);
            }
            ArmBinaryLightingOutput(objectIdentifier, *output);
            return true;
        }
        case Property::kRelinquishDefault:
        case Property::kPolarity:
        case Property::kFeedbackValue:
            offOrOn = WrittenOffOrOn(*value, errorContainer);
            if (!offOrOn.has_value()) {
                return false;
            }
            break;
        case Property::kBlinkWarnEnable:
            flag = WrittenValue<BACnetPrimitiveBOOL>(*value, Datatype::kBoolean);
            if (flag == nullptr) {
                return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
            }
            // The flag is stored without a look or arming, so the due time stays as it was. The
            // same holds for Egress_Time below.
            output->SetBlinkWarnEnable(flag->GetValue());
            return true;
        case Property::kEgressTime:
            count = WrittenValue<BACnetPrimitiveUINT>(*value, Datatype::kUnsignedInteger);
            if (count == nullptr) {
                return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
            }
            output->SetEgressTime(count->GetValue());
            return true;
        default:
            return std::nullopt;
    }
    // Relinquish_Default, Polarity or Feedback_Value: what the output shows
    // may change with the first two.
    LookAtBinaryLightingOutput(objectIdentifier, *output, callbacks);
    // Both values are kept because they can move separately: a change of Polarity can turn the
    // output value around while Present_Value stays the same. Taken after the look, they show just
    // the effect of this write.
    const std::uint8_t outputBefore = output->GetOutputValue();
    const std::uint8_t presentValueBefore = output->GetPresentValue();
    if (propertyIdentifier == Property::kRelinquishDefault) {
        output->SetRelinquishDefault(*offOrOn);
    } else if (propertyIdentifier == Property::kPolarity) {
        output->SetPolarity(*offOrOn);
    } else {
        output->SetFeedbackValue(*offOrOn);
    }
    // The written property is not Present_Value, so a change of Present_Value that follows from it
    // has to be reported here, unlike in the Present_Value case above.
    ReportBinaryLightingOutputChange(objectIdentifier, *output, outputBefore,
                                     output->GetPresentValue() != presentValueBefore, callbacks);
    ArmBinaryLightingOutput(objectIdentifier, *output);
    return true;
}

// Runs when an armed due time is reached. The look does the work, such as ending an egress or
// taking in a change of the on state, and arming then picks the next due time or clears it.
void BACnetDBDevice::StepBinaryLightingOutput(std::uint32_t objectIdentifier, BACnetStackObjectState* state,
                                              const LoopPass& pass) {
    auto* output = dynamic_cast<BACnetStackBinaryLightingOutput*>(state);
    if (output == nullptr) {
        return;
    }
    LookAtBinaryLightingOutput(objectIdentifier, *output, pass.callbacks);
    ArmBinaryLightingOutput(objectIdentifier, *output);
}

}  // namespace ZyrBACnetStack
