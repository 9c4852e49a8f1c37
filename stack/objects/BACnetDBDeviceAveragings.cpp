// BACnetDBDevice: the Averaging and Load Control objects of a device. Each
// object gets its state when it is added, with what the host's get
// callbacks give of its configuration; the state answers the properties it
// holds and takes their writes, and the loop steps it when it is due: an
// averaging at its next sample time, a load control at the start of a
// pending shed and on every pass while a shed is active. A write makes the
// object due at once.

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

// Signed, because the UTC offset it multiplies can be negative, and an unsigned 64-bit factor
// would turn that product into a huge number. An offset of 300 minutes gives 18000 seconds.
constexpr std::int64_t kSecondsPerMinute = 60;
// How long a pending shed waits at most before its start is computed again
// with the UTC offset of the time: a change of daylight-saving time moves
// the start by up to an hour.
constexpr std::uint64_t kPendingShedRecheckSeconds = 60;

// The properties the states answer and take the writes of; every other
// property of the two types goes the common way (the host, the stored
// values, an intrinsic-reporting record).
bool IsAveragingProperty(std::uint32_t property) {
    // Just the write path asks this: on false, SetAveragingOrLoadControlValue gives std::nullopt
    // before the state sees the value. Reads skip the list and let the state's GetProperty decide,
    // so a property the state learns to take in a write needs a case here too.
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

// Like IsAveragingProperty, a filter for writes alone. A listed property is not thereby writable:
// it is handed to the state, whose SetProperty can still refuse it with an error.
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
    // Just the first element counts, whatever follows it. The null test has to come first, because
    // the switch below dereferences the pointer.
    const BACnetObjectBase* first = value.GetObjectAtOffset(0);
    if (first == nullptr || !value.IsValid()) {
        return std::nullopt;
    }
    // The datatype tag picks the class, so each static_cast is right only as long as the tag and
    // the class of the element agree.
    switch (first->GetDatatype()) {
        case BACnetStackDatatype::kBoolean:
            return static_cast<const BACnetPrimitiveBOOL*>(first)->GetValue() ? 1.0f : 0.0f;
        case BACnetStackDatatype::kUnsignedInteger:
            // A float holds whole numbers exactly up to 16777216; beyond that the sample is
            // rounded, so 16777217 is sampled as 16777216. The same goes for INTEGER and
            // ENUMERATED.
            return static_cast<float>(static_cast<const BACnetPrimitiveUINT*>(first)->GetValue());
        case BACnetStackDatatype::kSignedInteger:
            return static_cast<float>(static_cast<const BACnetPrimitiveINT*>(first)->GetValue());
        case BACnetStackDatatype::kEnumerated:
            return static_cast<float>(static_cast<const BACnetPrimitiveENUM*>(first)->GetValue());
        case BACnetStackDatatype::kReal: {
            const float real = static_cast<const BACnetPrimitiveREAL*>(first)->GetValue();
            // A NaN or an infinity would carry into any sum or mean it entered, so it is turned
            // into "no sample" here.
            return std::isfinite(real) ? std::optional<float>(real) : std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

// Null both when the object has no state and when its state is of another class, so callers test
// for it. The pointer leads to the state the device holds; callers must not delete it.
BACnetStackAveraging* BACnetDBDevice::GetAveraging(std::uint32_t instance) const {
    return dynamic_cast<BACnetStackAveraging*>(GetObjectState(MakeObjectIdentifier(ObjectType::kAveraging, instance)));
}

BACnetStackLoadControl* BACnetDBDevice::GetLoadControl(std::uint32_t instance) const {
    return dynamic_cast<BACnetStackLoadControl*>(
        GetObjectState(MakeObjectIdentifier(ObjectType::kLoadControl, instance)));
}

// Each type other than Averaging is taken for a Load Control, so callers pass identifiers of these
// two types only. When memory runs out the object is left without a state, and its reads and
// writes then get std::nullopt from the two methods below.
void BACnetDBDevice::CreateAveragingOrLoadControlState(std::uint32_t objectIdentifier) {
    const HostConfiguration host(stackInterface_ != nullptr ? stackInterface_->GetCallbacks() : nullptr,
                                 deviceInstance_, objectIdentifier);
    if (ObjectTypeOf(objectIdentifier) == ObjectType::kAveraging) {
        auto* averaging = new (std::nothrow) BACnetStackAveraging();
        if (averaging == nullptr) {
            BACNET_LOG_ERROR("no memory for the state of Averaging [%u]", InstanceOf(objectIdentifier));
            return;
        }
        const std::optional<std::uint32_t> interval = host.Unsigned(Property::kWindowInterval);
        const std::optional<std::uint32_t> samples = host.Unsigned(Property::kWindowSamples);
        // SetWindow takes both values at once, so the one the host does not give is filled from
        // the state. If the host gives an interval of 900 and no sample count, the call is
        // SetWindow(900, the present count). With neither given, the window stays as constructed.
        if (interval.has_value() || samples.has_value()) {
            averaging->SetWindow(interval.value_or(averaging->GetWindowInterval()),
                                 samples.value_or(averaging->GetWindowSamples()));
        }
        // The host names the sampled property in the compact form
        // "objType,objInst,propId[,arrayIndex]".
        if (const std::optional<std::string> text = host.Text(Property::kObjectPropertyReference)) {
            // The unique_ptr frees the parsed reference at the end of this block. A null result
            // leaves the reference the state was constructed with, and RunAveraging checks that
            // one with IsValid before it reads anything.
            const std::unique_ptr<BACnetDeviceObjectPropertyReference> reference(
                BACnetDeviceObjectPropertyReference::CreateFromCompactString(text->data(),
                                                                             static_cast<std::uint32_t>(text->size())));
            if (reference != nullptr) {
                averaging->SetObjectPropertyReference(*reference);
            }
        }
        // The state is configured completely before it is handed over, so a lookup cannot find it
        // half set up. The device has control of it from here on, and the pointer is not used
        // again.
        SetObjectStateAndTakeControl(objectIdentifier, averaging);
        return;
    }
    auto* loadControl = new (std::nothrow) BACnetStackLoadControl();
    if (loadControl == nullptr) {
        BACNET_LOG_ERROR("no memory for the state of Load Control [%u]", InstanceOf(objectIdentifier));
        return;
    }
    // What the host does not answer gets a working default: enabled, no duty window (0) and a
    // baseline of 0.0.
    loadControl->SetEnable(host.Boolean(Property::kEnable).value_or(true));
    loadControl->SetConfiguredDutyWindow(host.Unsigned(Property::kDutyWindow).value_or(0));
    loadControl->SetFullDutyBaseline(host.Real(Property::kFullDutyBaseline).value_or(0.0f));
    // Each lambda fetches one element from the host: true says that an array index is meant, and
    // index says which. Levels and descriptions go in with a single call because they are parallel
    // arrays, the description at a position belonging to the level there.
    loadControl->SetShedLevels(host.Array<std::uint32_t>(Property::kShedLevels,
                                                         [&](std::uint32_t index) {
                                                             return host.Unsigned(Property::kShedLevels, true, index);
                                                         }),
                               host.Array<std::string>(Property::kShedLevelDescriptions, [&](std::uint32_t index) {
                                   return host.Text(Property::kShedLevelDescriptions, true, index);
                               }));
    SetObjectStateAndTakeControl(objectIdentifier, loadControl);
}

// The result has three outcomes: true when the state filled value, false when it refused with an
// error, and std::nullopt when there is no state or it does not hold the property, so that the
// caller can look elsewhere.
std::optional<bool> BACnetDBDevice::GetAveragingOrLoadControlValue(std::uint32_t objectIdentifier,
                                                                   std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                                   std::uint32_t arrayIndex,
                                                                   BACnetStackErrorContainer* errorContainer,
                                                                   BACnetAbstractSyntaxType* value) const {
    const std::uint32_t instance = InstanceOf(objectIdentifier);
    bool answered = false;
    if (ObjectTypeOf(objectIdentifier) == ObjectType::kAveraging) {
        const BACnetStackAveraging* averaging = GetAveraging(instance);
        if (averaging == nullptr) {
            return std::nullopt;
        }
        answered = averaging->GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value);
    } else {
        const BACnetStackLoadControl* loadControl = GetLoadControl(instance);
        if (loadControl == nullptr) {
            return std::nullopt;
        }
        answered = loadControl->GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value);
    }
    // The error container alone tells a refusal from a property the state does not hold. It
    // therefore has to come in empty: an error left from earlier would turn std::nullopt into
    // false.
    return answered || errorContainer->IsSet() ? std::optional<bool>(answered) : std::nullopt;
}

// Same three outcomes as for a read, but the property list is asked before the state. The object
// is made due only after a write that succeeded.
std::optional<bool> BACnetDBDevice::SetAveragingOrLoadControlValue(std::uint32_t objectIdentifier,
                                                                   std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                                   std::uint32_t arrayIndex,
                                                                   const BACnetAbstractSyntaxType* value,
                                                                   BACnetStackErrorContainer* errorContainer) {
    const std::uint32_t instance = InstanceOf(objectIdentifier);
    bool written = false;
    if (ObjectTypeOf(objectIdentifier) == ObjectType::kAveraging) {
        BACnetStackAveraging* averaging = GetAveraging(instance);
        if (averaging == nullptr || !IsAveragingProperty(propertyIdentifier)) {
            return std::nullopt;
        }
        written = averaging->SetProperty(propertyIdentifier, value, errorContainer);
    } else {
        BACnetStackLoadControl* loadControl = GetLoadControl(instance);
        if (loadControl == nullptr || !IsLoadControlProperty(propertyIdentifier)) {
            return std::nullopt;
        }
        // Kept to notice a side effect: a write to another property, such as the start time or the
        // enable flag, may move the shed state that Present_Value shows.
        const std::uint8_t before = loadControl->GetPresentValue();
        written = loadControl->SetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value);
        // Such a change is reported here because the write itself names a different property. A
        // write of Present_Value is left out, so this method does not report it as well.
        if (loadControl->GetPresentValue() != before && propertyIdentifier != Property::kPresentValue) {
            ReportLoadControlState(objectIdentifier);
        }
    }
    if (written) {
        // The due time set before the write may no longer fit: a pending shed can be waiting for
        // up to 60 seconds, and StepLoadControl sets no due time at all for an inactive one.
        // Without this line a new shed request could go unnoticed by the loop.
        SetObjectStateDueNow(objectIdentifier);
        return true;
    }
    return errorContainer->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

// Shared by the write path and the loop step; both compare the state before and after and call
// this only on a difference. Without a stack interface nothing is reported.
void BACnetDBDevice::ReportLoadControlState(std::uint32_t objectIdentifier) {
    if (stackInterface_ != nullptr) {
        stackInterface_->UpdateValue(deviceInstance_, objectIdentifier, Property::kPresentValue);
    }
}

// Takes one sample. False from the checks at the top means that no attempt was recorded, and
// StepAveraging then waits one sample period. A property that cannot be read is a different case:
// it goes to RecordSample as a failed attempt.
bool BACnetDBDevice::RunAveraging(BACnetStackAveraging* averaging, std::uint64_t currentTime,
                                  BACnetStackCallbackTable* callbacks, std::int32_t utcOffset) {
    // The chain names the first thing missing. The averaging is tested first, and all of it runs
    // before the pointer is used below.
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
    // A reference without a device identifier means this device, and so does one that names this
    // device's own instance. Only another instance is turned away, before any read is tried.
    if (reference.HasDeviceIdentifier() && reference.GetDeviceIdentifier().GetObjectInstance() != deviceInstance_) {
        BACNET_LOG_ERROR(
            "PANIC - Feature not yet implemented, Zyr BACnet Stack does not support averaging of remote device "
            "objects");
        return false;
    }
    const BACnetPrimitiveObjectIdentifier& object = reference.GetObjectIdentifier();
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType value;
    // The value is read through the device's own property access, with the host's callbacks. The
    // array index is passed in any case; HasArrayIndex tells whether it counts.
    const bool read = PropertyAccess().GetProperty(
        this, object.GetObjectType(), object.GetObjectInstance(), reference.GetPropertyIdentifier().GetValue(),
        reference.HasArrayIndex(), reference.GetPropertyArrayIndex().GetValue(), callbacks, &error, &value, nullptr);
    const std::optional<float> sample = read ? SampleOf(value) : std::nullopt;
    // The flag, not the number, says whether there is a sample. A REAL of 21.5 is recorded as
    // (21.5, true), while a character string or a failed read is recorded as (0.0, false), where
    // the 0.0 is only a filler.
    return averaging->RecordSample(sample.value_or(0.0f), sample.has_value(), currentTime, utcOffset);
}

// One step of the shed: the host is asked only while the shed period is active, and its answer
// goes to UpdateShedState, which settles the new state. StepLoadControl reads that state
// afterwards to choose the next due time.
void BACnetDBDevice::RunLoadControl(std::uint32_t instance, BACnetStackLoadControl* loadControl,
                                    std::uint64_t currentTime, BACnetStackCallbackTable* callbacks,
                                    std::int32_t utcOffset) {
    if (loadControl == nullptr) {
        BACNET_LOG_ERROR("loadControl does not exist");
        return;
    }
    if (currentTime == 0) {
        BACNET_LOG_ERROR("currentTime is zero");
        return;
    }
    // The offset is in minutes and is subtracted from UTC to get local time: a currentTime of
    // 1000000 with an offset of 300 gives 1000000 - 18000 = 982000. The shed period is compared in
    // this local time.
    const std::int64_t localTime =
        static_cast<std::int64_t>(currentTime) - static_cast<std::int64_t>(utcOffset) * kSecondsPerMinute;
    bool accepted = false;
    bool compliant = true;
    float achieved = 0.0f;
    if (loadControl->IsShedPeriodActive(localTime)) {
        const float requested = loadControl->GetRequestedAmount();
        const auto shed = callbacks != nullptr ? callbacks->CallbackLoadControlShed : nullptr;
        if (shed != nullptr) {
            // The outputs start as a full, compliant shed, so a host that accepts and leaves them
            // untouched counts as having shed the requested amount.
            float expected = requested;
            float actual = requested;
            std::uint8_t complies = 1;
            accepted = shed(deviceInstance_, instance, loadControl->GetRequestedShedLevel().GetChoice(), requested,
                            loadControl->GetDutyWindow(), &expected, &actual, &complies);
            // After a refusal accepted stays false, compliant true and achieved 0.0, whatever the
            // host wrote to its outputs. That keeps "not applied" apart from "applied, but short
            // of the request".
            if (accepted) {
                compliant = complies != 0;
                achieved = actual;
            }
        } else {
            // With no shed callback there is nobody to ask, so the request counts as met in full.
            accepted = true;
            achieved = requested;
        }
    }
    const std::uint8_t before = loadControl->GetPresentValue();
    // Called outside an active period too, with accepted false, so that the state also gets the
    // time before the start and after the end of a shed.
    loadControl->UpdateShedState(localTime, accepted, compliant, achieved);
    // This step can run on every pass while a shed is active, so just a change is reported.
    if (loadControl->GetPresentValue() != before) {
        ReportLoadControlState(MakeObjectIdentifier(ObjectType::kLoadControl, instance));
    }
}

void BACnetDBDevice::StepAveraging(std::uint32_t objectIdentifier, BACnetStackObjectState* state,
                                   const LoopPass& pass) {
    auto* averaging = dynamic_cast<BACnetStackAveraging*>(state);
    if (averaging == nullptr) {
        return;
    }
    // The order of the tests matters: RunAveraging is called, and the UTC offset fetched, only
    // when a sample is ready. If the run fails at 1000 with a sample period of 60, the next try is
    // due at 1060, which avoids a retry and a log entry on each pass.
    if (averaging->ReadyToSample(pass.currentTime) &&
        !RunAveraging(averaging, pass.currentTime, pass.callbacks, GetUtcOffset(pass.callbacks))) {
        // Nothing recorded: the next try is a sample period on.
        SetObjectStateDueAtSystemTime(objectIdentifier, pass.currentTime + averaging->GetSamplePeriod());
        return;
    }
    // Read after the run, so it reflects the sample just recorded. Zero means that no sample is
    // planned; then no due time is set here, and a write makes the object due again.
    if (averaging->GetNextSampleTime() != 0) {
        SetObjectStateDueAtSystemTime(objectIdentifier, averaging->GetNextSampleTime());
    }
}

void BACnetDBDevice::StepLoadControl(std::uint32_t objectIdentifier, BACnetStackObjectState* state,
                                     const LoopPass& pass) {
    auto* loadControl = dynamic_cast<BACnetStackLoadControl*>(state);
    if (loadControl == nullptr) {
        return;
    }
    // Fetched once and used both for the step and for the start time below, so that the two agree
    // on what local time is.
    const std::int32_t utcOffset = GetUtcOffset(pass.callbacks);
    RunLoadControl(InstanceOf(objectIdentifier), loadControl, pass.currentTime, pass.callbacks, utcOffset);
    switch (loadControl->GetPresentValue()) {
        // Nothing is left to wait for, so no due time is set. The next write to the object brings
        // it back into the loop.
        case BACnetShedState::kShedInactive:
            return;
        case BACnetShedState::kShedRequestPending: {
            // Before its start a pending shed waits for it; from then on the
            // host is asked on every pass until it applies the shed.
            const std::int64_t offsetSeconds = static_cast<std::int64_t>(utcOffset) * kSecondsPerMinute;
            const std::optional<std::int64_t> start = loadControl->GetStartSeconds();
            const std::int64_t now = static_cast<std::int64_t>(pass.currentTime);
            // The start is in local seconds, so adding the offset gives UTC. Start 982100 with
            // offset 300 becomes 1000100; at 1000000 that is 100 seconds ahead, so the object is
            // due at 1000060, and on that pass, 40 seconds before the start, at 1000100. A shed
            // without a start time skips this wait.
            if (start.has_value() && *start + offsetSeconds > now) {
                const auto startTime = static_cast<std::uint64_t>(*start + offsetSeconds);
                SetObjectStateDueAtSystemTime(objectIdentifier,
                                              std::min(startTime, pass.currentTime + kPendingShedRecheckSeconds));
                return;
            }
            SetObjectStateDueNow(objectIdentifier);
            return;
        }
        default:
            // A shed under way asks the host on every pass.
            SetObjectStateDueNow(objectIdentifier);
            return;
    }
}

}  // namespace ZyrBACnetStack
