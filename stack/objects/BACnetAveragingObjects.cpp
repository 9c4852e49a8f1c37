// The Averaging and Load Control objects of a device. Each object gets its state when it is added, with what the host's
// get callbacks give of its configuration; the state answers the properties it holds and takes their writes, and the
// loop steps it when it is due: an averaging at its next sample time, a load control at the start of a pending shed and
// on every pass while a shed is active. A write makes the object due at once.

#include "stack/objects/BACnetAveragingObjects.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyAccess.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/db/HostConfiguration.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackAveraging.h"
#include "stack/objects/BACnetStackLoadControl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {

namespace {

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

// UTC offsets arrive in minutes while times are in seconds. Here local time is system time minus
// the offset times 60: with an offset of 300, system time 100000 is local time 82000, and the way
// back adds the same 18000 again.
constexpr std::int64_t kSecondsPerMinute = 60;
// How long a pending shed waits at most before its start is computed again
// with the UTC offset of the time: a change of daylight-saving time moves
// the start by up to an hour.
constexpr std::uint64_t kPendingShedRecheckSeconds = 60;

// The properties the states answer and take the writes of; every other
// property of the two types goes the common way (the host, the stored
// values, an intrinsic-reporting record).
bool IsAveragingProperty(std::uint32_t property) {
    // Only WriteProperty asks this list; a read is offered to the state whatever the property is.
    // A property that the state learns to write must be added here as well, or its writes are
    // passed on before SetProperty sees them.
    switch (property) {
        case Property::kObjectPropertyReference:
        case Property::kAttemptedSamples:
        case Property::kAverageValue:
        case Property::kMaximumValue:
        case Property::kMinimumValue:
        case Property::kValidSamples:
        case Property::kWindowInterval:
        case Property::kWindowSamples:
        case Property::kMaximumValueTimestamp:
        case Property::kMinimumValueTimestamp:
        case Property::kVarianceValue:
            return true;
        default:
            return false;
    }
}

// Present_Value is in the list, so a write of it is decided by the shed state's own SetProperty
// and doesn't reach the common path unless that fails without setting an error.
bool IsLoadControlProperty(std::uint32_t property) {
    switch (property) {
        case Property::kPresentValue:
        case Property::kEnable:
        case Property::kStartTime:
        case Property::kActualShedLevel:
        case Property::kDutyWindow:
        case Property::kExpectedShedLevel:
        case Property::kFullDutyBaseline:
        case Property::kRequestedShedLevel:
        case Property::kShedDuration:
        case Property::kShedLevelDescriptions:
        case Property::kShedLevels:
            return true;
        default:
            return false;
    }
}

// The number a sample takes from a property value: BOOLEAN 1.0 or 0.0,
// Unsigned, INTEGER and ENUMERATED their number, a finite REAL itself;
// anything else is no sample.
std::optional<float> SampleOf(const BACnetAbstractSyntaxType& value) {
    // Only the first element of the value counts. An empty value has none, so the null test has to
    // come before the datatype is asked for.
    const BACnetObjectBase* first = value.GetObjectAtOffset(0);
    if (first == nullptr || !value.IsValid()) {
        return std::nullopt;
    }
    switch (first->GetDatatype()) {
        case BACnetStackDatatype::kBoolean:
            return static_cast<const BACnetPrimitiveBOOL*>(first)->GetValue() ? 1.0f : 0.0f;
        case BACnetStackDatatype::kUnsignedInteger:
            // A float holds whole numbers exactly only up to 16777216, so a larger count can be
            // rounded: 16777217 is sampled as 16777216.
            return static_cast<float>(static_cast<const BACnetPrimitiveUINT*>(first)->GetValue());
        case BACnetStackDatatype::kSignedInteger:
            return static_cast<float>(static_cast<const BACnetPrimitiveINT*>(first)->GetValue());
        case BACnetStackDatatype::kEnumerated:
            return static_cast<float>(static_cast<const BACnetPrimitiveENUM*>(first)->GetValue());
        case BACnetStackDatatype::kReal: {
            const float real = static_cast<const BACnetPrimitiveREAL*>(first)->GetValue();
            // NaN and the infinities are turned away here because arithmetic can't recover from
            // them: one NaN in a sum makes the whole sum NaN. RunAveraging then records the sample
            // as invalid.
            return std::isfinite(real) ? std::optional<float>(real) : std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

// Null means either that the object has no state or that its state is of another class, since the
// cast checks the real type. Callers have to test the result before they use it.
BACnetStackAveraging* BACnetAveragingObjects::GetAveraging(const BACnetDBDevice& device, std::uint32_t instance) {
    return dynamic_cast<BACnetStackAveraging*>(
        device.GetObjectState(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAveraging, instance)));
}

// The type is part of the identifier, so Averaging 5 and Load Control 5 are looked up as two
// different objects even though the instance is the same.
BACnetStackLoadControl* BACnetAveragingObjects::GetLoadControl(const BACnetDBDevice& device, std::uint32_t instance) {
    return dynamic_cast<BACnetStackLoadControl*>(
        device.GetObjectState(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kLoadControl, instance)));
}

// Builds the state, fills it from the host's configuration and only then hands it to the device,
// so the device gets it fully configured. When there is no memory the object stays without a
// state, and its reads and writes return nullopt.
void BACnetAveragingObjects::CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const {
    // Without a stack interface the callback table is passed on as null. The single values asked
    // for below come back as optionals, and each has a fallback or is skipped when absent.
    const HostConfiguration host(
        device.GetStackInterface() != nullptr ? device.GetStackInterface()->GetCallbacks() : nullptr,
        device.GetDeviceInstance(), objectIdentifier);
    if (BACnetDBDevice::ObjectTypeOf(objectIdentifier) == ObjectType::kAveraging) {
        auto* averaging = new (std::nothrow) BACnetStackAveraging();
        if (averaging == nullptr) {
            BACNET_LOG_ERROR("no memory for the state of Averaging [%u]", BACnetDBDevice::InstanceOf(objectIdentifier));
            return;
        }
        const std::optional<std::uint32_t> interval = host.Unsigned(Property::kWindowInterval);
        const std::optional<std::uint32_t> samples = host.Unsigned(Property::kWindowSamples);
        // SetWindow takes both numbers together, so a number the host leaves out is filled with
        // the one the new state already has. If the host gives only an interval of 600, the call
        // is SetWindow(600, current samples); if it gives neither, the window isn't touched.
        if (interval.has_value() || samples.has_value()) {
            averaging->SetWindow(interval.value_or(averaging->GetWindowInterval()),
                                 samples.value_or(averaging->GetWindowSamples()));
        }
        // The host names the sampled property in the compact form
        // "objType,objInst,propId[,arrayIndex]".
        if (const std::optional<std::string> text = host.Text(Property::kObjectPropertyReference)) {
            // The parsed reference is a temporary owned here and freed at the end of the block.
            // Text that yields no reference leaves the state with the one it was constructed with,
            // and RunAveraging checks that for validity before each sample.
            const std::unique_ptr<BACnetDeviceObjectPropertyReference> reference(
                BACnetDeviceObjectPropertyReference::CreateFromCompactString(text->data(),
                                                                             static_cast<std::uint32_t>(text->size())));
            if (reference != nullptr) {
                averaging->SetObjectPropertyReference(*reference);
            }
        }
        device.SetObjectStateAndTakeControl(objectIdentifier, averaging);
        return;
    }
    // Every type other than Averaging ends up here without a second check, so this behaviour must
    // be registered for Averaging and Load Control only.
    auto* loadControl = new (std::nothrow) BACnetStackLoadControl();
    if (loadControl == nullptr) {
        BACNET_LOG_ERROR("no memory for the state of Load Control [%u]", BACnetDBDevice::InstanceOf(objectIdentifier));
        return;
    }
    // What the host doesn't answer gets a default: the object is enabled, the duty window is 0 and
    // the full-duty baseline is 0.0.
    loadControl->SetEnable(host.Boolean(Property::kEnable).value_or(true));
    loadControl->SetConfiguredDutyWindow(host.Unsigned(Property::kDutyWindow).value_or(0));
    loadControl->SetFullDutyBaseline(host.Real(Property::kFullDutyBaseline).value_or(0.0f));
    // Levels and descriptions are fetched element by element in two separate runs and passed on in
    // one call. Nothing here compares their lengths.
    loadControl->SetShedLevels(host.Array<std::uint32_t>(Property::kShedLevels,
                                                         [&](std::uint32_t index) {
                                                             return host.Unsigned(Property::kShedLevels, true, index);
                                                         }),
                               host.Array<std::string>(Property::kShedLevelDescriptions, [&](std::uint32_t index) {
                                   return host.Text(Property::kShedLevelDescriptions, true, index);
                               }));
    device.SetObjectStateAndTakeControl(objectIdentifier, loadControl);
}

// The state is offered every property, and its result together with the error container decides
// who answers. An object without a state returns nullopt at once, for any property.
std::optional<bool> BACnetAveragingObjects::ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const {
    const std::uint32_t instance = BACnetDBDevice::InstanceOf(read.objectIdentifier);
    bool answered = false;
    if (BACnetDBDevice::ObjectTypeOf(read.objectIdentifier) == ObjectType::kAveraging) {
        const BACnetStackAveraging* averaging = GetAveraging(device, instance);
        if (averaging == nullptr) {
            return std::nullopt;
        }
        answered = averaging->GetProperty(read.property, read.useArrayIndex, read.arrayIndex, read.error, read.value);
    } else {
        const BACnetStackLoadControl* loadControl = GetLoadControl(device, instance);
        if (loadControl == nullptr) {
            return std::nullopt;
        }
        answered = loadControl->GetProperty(read.property, read.useArrayIndex, read.arrayIndex, read.error, read.value);
    }
    // Three outcomes: true when the state answered, false when it refused and set an error, and
    // nullopt when it did neither. Returning false in the last case would end the read, although
    // the common path may still have the value.
    return answered || read.error->IsSet() ? std::optional<bool>(answered) : std::nullopt;
}

// Filters the property, lets the state take the value, reports a shed state that moved as a side
// effect and makes the object due. The result has the same three meanings as in ReadProperty.
std::optional<bool> BACnetAveragingObjects::WriteProperty(BACnetDBDevice& device,
                                                          const BACnetPropertyWrite& write) const {
    const std::uint32_t instance = BACnetDBDevice::InstanceOf(write.objectIdentifier);
    bool written = false;
    if (BACnetDBDevice::ObjectTypeOf(write.objectIdentifier) == ObjectType::kAveraging) {
        BACnetStackAveraging* averaging = GetAveraging(device, instance);
        // The test comes before SetProperty, so a property outside the list, such as Object_Name,
        // leaves both the state and the error container untouched.
        if (averaging == nullptr || !IsAveragingProperty(write.property)) {
            return std::nullopt;
        }
        written = averaging->SetProperty(write.property, write.value, write.error);
    } else {
        BACnetStackLoadControl* loadControl = GetLoadControl(device, instance);
        if (loadControl == nullptr || !IsLoadControlProperty(write.property)) {
            return std::nullopt;
        }
        // Kept because writing another property, such as Enable or Requested_Shed_Level, can move
        // the shed state inside SetProperty.
        const std::uint8_t before = loadControl->GetPresentValue();
        written =
            loadControl->SetProperty(write.property, write.useArrayIndex, write.arrayIndex, write.error, write.value);
        // Covers only a Present_Value that moved because something else was written; a write of
        // Present_Value itself isn't reported from here. The test doesn't look at whether the
        // write succeeded, only at whether the state moved.
        if (loadControl->GetPresentValue() != before && write.property != Property::kPresentValue) {
            ReportLoadControlState(device, write.objectIdentifier);
        }
    }
    if (written) {
        // The due time set earlier was worked out from the old values. Without this a new window
        // or start time would wait until that old time before the loop looked at it.
        device.SetObjectStateDueNow(write.objectIdentifier);
        return true;
    }
    return write.error->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

void BACnetAveragingObjects::ReportLoadControlState(BACnetDBDevice& device, std::uint32_t objectIdentifier) {
    if (device.GetStackInterface() != nullptr) {
        device.GetStackInterface()->UpdateValue(device.GetDeviceInstance(), objectIdentifier, Property::kPresentValue);
    }
}

// Checks its inputs, reads the referenced property and records the outcome, good or bad.
// StepAveraging takes false as a reason to try again one sample period later.
bool BACnetAveragingObjects::RunAveraging(BACnetDBDevice& device, BACnetStackAveraging* averaging,
                                          std::uint64_t currentTime, BACnetStackCallbackTable* callbacks,
                                          std::int32_t utcOffset) {
    // The first condition that fails picks the message, so one call logs one reason. A time of
    // zero stands for no time at all.
    const char* missing = averaging == nullptr   ? "averaging does not exist"
                          : currentTime == 0     ? "currentTime is zero"
                          : callbacks == nullptr ? "callbacks do not exist"
                                                 : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    const BACnetDeviceObjectPropertyReference& reference = averaging->GetObjectPropertyReference();
    if (!reference.IsValid()) {
        BACNET_LOG_ERROR("averaging object_property_reference is not valid");
        return false;
    }
    // A reference without a device identifier means this device. With one, the instance has to
    // match: on device 100 a reference naming 100 goes on and one naming 200 is refused.
    if (reference.HasDeviceIdentifier() &&
        reference.GetDeviceIdentifier().GetObjectInstance() != device.GetDeviceInstance()) {
        BACNET_LOG_ERROR(
            "PANIC - Feature not yet implemented, Zyr BACnet Stack does not support averaging of remote device "
            "objects");
        return false;
    }
    const BACnetPrimitiveObjectIdentifier& object = reference.GetObjectIdentifier();
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType value;
    // The array index is passed in any case; the flag before it says whether it applies.
    const bool read = device.PropertyAccess().GetProperty(
        &device, object.GetObjectType(), object.GetObjectInstance(), reference.GetPropertyIdentifier().GetValue(),
        reference.HasArrayIndex(), reference.GetPropertyArrayIndex().GetValue(), callbacks, &error, &value, nullptr);
    // SampleOf runs only after a successful read, so a value left over from a failed one is never
    // taken as a sample.
    const std::optional<float> sample = read ? SampleOf(value) : std::nullopt;
    // A bad sample is recorded too, with 0.0 as a filler and the flag false. The flag is what
    // tells it from a genuine reading of 0.0.
    return averaging->RecordSample(sample.value_or(0.0f), sample.has_value(), currentTime, utcOffset);
}

// Asks the host about the shed if the period is active, then passes the answer to UpdateShedState,
// which is called on every run that has a load control and a time, active or not.
void BACnetAveragingObjects::RunLoadControl(BACnetDBDevice& device, std::uint32_t instance,
                                            BACnetStackLoadControl* loadControl, std::uint64_t currentTime,
                                            BACnetStackCallbackTable* callbacks, std::int32_t utcOffset) {
    if (loadControl == nullptr) {
        BACNET_LOG_ERROR("loadControl does not exist");
        return;
    }
    if (currentTime == 0) {
        BACNET_LOG_ERROR("currentTime is zero");
        return;
    }
    // Both operands are made signed before the subtraction. At system time 100 with an offset of
    // 60 the local time is -3500, which an unsigned result would turn into a huge number.
    const std::int64_t localTime =
        static_cast<std::int64_t>(currentTime) - static_cast<std::int64_t>(utcOffset) * kSecondsPerMinute;
    // Outside an active period these values reach UpdateShedState unchanged: not accepted,
    // compliant, nothing achieved.
    bool accepted = false;
    bool compliant = true;
    float achieved = 0.0f;
    if (loadControl->IsShedPeriodActive(localTime)) {
        const float requested = loadControl->GetRequestedAmount();
        const auto shed = callbacks != nullptr ? callbacks->CallbackLoadControlShed : nullptr;
        if (shed != nullptr) {
            // The outputs start as a full, compliant shed, so a host that just returns true
            // without filling them in counts as having shed the requested amount.
            float expected = requested;
            float actual = requested;
            std::uint8_t complies = 1;
            accepted = shed(device.GetDeviceInstance(), instance, loadControl->GetRequestedShedLevel().GetChoice(),
                            requested, loadControl->GetDutyWindow(), &expected, &actual, &complies);
            // If the host declines, whatever it wrote to the outputs is ignored, and the state is
            // told not accepted, compliant and 0.0.
            if (accepted) {
                compliant = complies != 0;
                achieved = actual;
            }
        } else {
            accepted = true;
            achieved = requested;
        }
    }
    // Taken directly before the update, so Present_Value is reported once for each change and not
    // on every pass of a running shed. The report follows the update so that a reader finds the
    // new value.
    const std::uint8_t before = loadControl->GetPresentValue();
    loadControl->UpdateShedState(localTime, accepted, compliant, achieved);
    if (loadControl->GetPresentValue() != before) {
        ReportLoadControlState(device, BACnetDBDevice::MakeObjectIdentifier(ObjectType::kLoadControl, instance));
    }
}

void BACnetAveragingObjects::Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
                                  const BACnetDeviceLoopPass& pass) const {
    switch (BACnetDBDevice::ObjectTypeOf(objectIdentifier)) {
        case BACnetObjectType::kAveraging:
            StepAveraging(device, objectIdentifier, state, pass);
            return;
        case BACnetObjectType::kLoadControl:
            StepLoadControl(device, objectIdentifier, state, pass);
            return;
        default:
            return;
    }
}

void BACnetAveragingObjects::StepAveraging(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                           BACnetStackObjectState* state, const BACnetDeviceLoopPass& pass) {
    auto* averaging = dynamic_cast<BACnetStackAveraging*>(state);
    if (averaging == nullptr) {
        return;
    }
    // The sample is attempted only when the state says it is time; an early pass falls through and
    // just sets the due time again. After a refused attempt at 1000 with a sample period of 60,
    // the object is due at 1060.
    if (averaging->ReadyToSample(pass.currentTime) &&
        !RunAveraging(device, averaging, pass.currentTime, pass.callbacks, device.GetUtcOffset(pass.callbacks))) {
        // Nothing recorded: the next try is a sample period on.
        device.SetObjectStateDueAtSystemTime(objectIdentifier, pass.currentTime + averaging->GetSamplePeriod());
        return;
    }
    // A next sample time of zero means there is none to wait for, and no due time is set here. A
    // later write makes the object due again through WriteProperty.
    if (averaging->GetNextSampleTime() != 0) {
        device.SetObjectStateDueAtSystemTime(objectIdentifier, averaging->GetNextSampleTime());
    }
}

void BACnetAveragingObjects::StepLoadControl(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                             BACnetStackObjectState* state, const BACnetDeviceLoopPass& pass) {
    auto* loadControl = dynamic_cast<BACnetStackLoadControl*>(state);
    if (loadControl == nullptr) {
        return;
    }
    const std::int32_t utcOffset = device.GetUtcOffset(pass.callbacks);
    // Has to run before the switch, because it can move the shed state and the due time is chosen
    // from the state after the move.
    RunLoadControl(device, BACnetDBDevice::InstanceOf(objectIdentifier), loadControl, pass.currentTime, pass.callbacks,
                   utcOffset);
    switch (loadControl->GetPresentValue()) {
        case BACnetShedState::kShedInactive:
            // No due time is set, so an inactive load control costs the loop nothing until a write
            // makes it due.
            return;
        case BACnetShedState::kShedRequestPending: {
            // Before its start a pending shed waits for it; from then on the
            // host is asked on every pass until it applies the shed.
            const std::int64_t offsetSeconds = static_cast<std::int64_t>(utcOffset) * kSecondsPerMinute;
            // The start is in local seconds. Adding the offset turns it into system time, the
            // reverse of the conversion in RunLoadControl, so it can be compared with the pass
            // time.
            const std::optional<std::int64_t> start = loadControl->GetStartSeconds();
            const std::int64_t now = static_cast<std::int64_t>(pass.currentTime);
            if (start.has_value() && *start + offsetSeconds > now) {
                const auto startTime = static_cast<std::uint64_t>(*start + offsetSeconds);
                // The earlier of the two times wins. At 1000, a start at 5000 gives a recheck at
                // 1060, while a start at 1030 gives 1030.
                device.SetObjectStateDueAtSystemTime(
                    objectIdentifier, std::min(startTime, pass.currentTime + kPendingShedRecheckSeconds));
                return;
            }
            // Also reached when a pending shed has no start time, since there is then nothing to
            // wait for.
            device.SetObjectStateDueNow(objectIdentifier);
            return;
        }
        default:
            // A shed under way asks the host on every pass.
            device.SetObjectStateDueNow(objectIdentifier);
            return;
    }
}

}  // namespace ZyrBACnetStack
