/*
 * Holds the state of a life safety object and converts it to and from property values. Reads wrap
 * the stored numbers in typed enumerations, while property writes reach only Mode and
 * Tracking_Value. A written tracking value carries over to the present value unless that is
 * already an alarm or fault state, which then stays until SetPresentValue changes it. Entering an
 * alarm or fault state clears the silenced flags. Each accepted mode write also records its
 * source, and SetValueSource later compares its caller with that record.
 */
#include "stack/objects/BACnetStackLifeSafetyObject.h"

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLifeSafetyEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackArrayPropertyReader.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <span>
#include <vector>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

// An empty list contains nothing: without accepted modes WriteMode refuses every mode, and without
// alarm and fault values the present value follows every tracking write.
bool Contains(const std::vector<std::uint32_t>& values, std::uint32_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// A source that can command: an object or an address, not none.
bool IsCommander(const BACnetValueSource& source) {
    return source.GetChoice() == BACnetValueSource::kObject || source.GetChoice() == BACnetValueSource::kAddress;
}

// Appends one number to `value` as an `Enumeration`. `value` must not be null, which
// GetCoreProperty ensures before it calls; `errorContainer` may be null, and the failure is then
// told by the result alone.
template <class Enumeration>
bool AppendEnumeration(std::uint32_t number, BACnetStackErrorContainer* errorContainer,
                       BACnetAbstractSyntaxType* value) {
    auto* element = new (std::nothrow) Enumeration(number);
    // The container owns the element only when the insert succeeds, so a failed insert leaves it
    // to be deleted here. After a failed allocation the delete acts on null and does nothing.
    if (element == nullptr || !value->InsertObjectAndTakeOwnership(element)) {
        delete element;
        if (errorContainer != nullptr) {
            errorContainer->SetError(BACnetErrorClass::kResources, BACnetErrorCode::kOther);
        }
        return false;
    }
    return true;
}

// The lists store plain numbers, and the template argument decides whether an element is answered
// as a state or as a mode. Elements are created as the reader asks for them.
template <class Enumeration>
bool ReadEnumerations(bool useArrayIndex, std::uint32_t arrayIndex, const std::vector<std::uint32_t>& numbers,
                      BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) {
    return BACnetStackArrayPropertyReader::Read(
        useArrayIndex, arrayIndex, std::span<const std::uint32_t>(numbers), errorContainer, value,
        [](std::uint32_t number) { return new (std::nothrow) Enumeration(number); });
}

// Null when the value holds no enumerated object or the object found is of another class; both
// writers turn that into an invalid-data-type error.
const BACnetPrimitiveENUM* WrittenEnumeration(const BACnetAbstractSyntaxType& value) {
    return dynamic_cast<const BACnetPrimitiveENUM*>(value.GetObjectByDatatype(BACnetStackDatatype::kEnumerated, 0));
}

}  // namespace

// The array index matters only to the four list properties; the others append their single value
// whatever index is given. The null test on `value` comes first because the helpers dereference
// it.
bool BACnetStackLifeSafetyObject::GetCoreProperty(std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                  std::uint32_t arrayIndex, BACnetStackErrorContainer* errorContainer,
                                                  BACnetAbstractSyntaxType* value) const {
    if (value == nullptr) {
        BACNET_LOG_ERROR(
            "BACnetStackLifeSafetyObject::GetCoreProperty - AbstractSyntaxType to store the value does not exist");
        return false;
    }
    switch (propertyIdentifier) {
        case Property::kAlarmValues:
            return ReadEnumerations<BACnetLifeSafetyState>(useArrayIndex, arrayIndex, alarmValues_, errorContainer,
                                                           value);
        case Property::kFaultValues:
            return ReadEnumerations<BACnetLifeSafetyState>(useArrayIndex, arrayIndex, faultValues_, errorContainer,
                                                           value);
        case Property::kLifeSafetyAlarmValues:
            return ReadEnumerations<BACnetLifeSafetyState>(useArrayIndex, arrayIndex, lifeSafetyAlarmValues_,
                                                           errorContainer, value);
        case Property::kAcceptedModes:
            return ReadEnumerations<BACnetLifeSafetyMode>(useArrayIndex, arrayIndex, acceptedModes_, errorContainer,
                                                          value);
        case Property::kPresentValue:
            return AppendEnumeration<BACnetLifeSafetyState>(presentValue_, errorContainer, value);
        case Property::kTrackingValue:
            return AppendEnumeration<BACnetLifeSafetyState>(trackingValue_, errorContainer, value);
        case Property::kMode:
            return AppendEnumeration<BACnetLifeSafetyMode>(mode_, errorContainer, value);
        case Property::kOperationExpected:
            return AppendEnumeration<BACnetLifeSafetyOperation>(operationExpected_, errorContainer, value);
        // Silenced has no stored number of its own; GetSilenced derives it from the audible and
        // visible flags.
        case Property::kSilenced:
            return AppendEnumeration<BACnetSilencedState>(GetSilenced(), errorContainer, value);
        case Property::kValueSource: {
            // The container takes ownership of what it is given, so it gets a copy and
            // valueSource_ stays with this object.
            auto* copy = new (std::nothrow) BACnetValueSource(valueSource_);
            if (copy == nullptr || !value->InsertObjectAndTakeOwnership(copy)) {
                delete copy;
                if (errorContainer != nullptr) {
                    errorContainer->SetError(BACnetErrorClass::kResources, BACnetErrorCode::kOther);
                }
                return false;
            }
            return true;
        }
        // No error is recorded for a property that isn't handled here, unlike the failed
        // allocations above.
        default:
            return false;
    }
}

bool BACnetStackLifeSafetyObject::SetCoreProperty(std::uint32_t propertyIdentifier,
                                                  const BACnetAbstractSyntaxType* value,
                                                  BACnetStackErrorContainer* errorContainer,
                                                  const BACnetValueSource* writerSource) {
    // This test comes before the argument checks so that any other property returns false with the
    // error container untouched, even when an argument is null.
    if (propertyIdentifier != Property::kMode && propertyIdentifier != Property::kTrackingValue) {
        return false;
    }
    // The error container is checked before the value, because a missing value is reported through
    // it as an abort.
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR("BACnetStackLifeSafetyObject::SetCoreProperty - errorContainer does not exist");
        return false;
    }
    if (value == nullptr) {
        BACNET_LOG_ERROR("BACnetStackLifeSafetyObject::SetCoreProperty - value does not exist");
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    return propertyIdentifier == Property::kMode ? WriteMode(*value, *errorContainer, writerSource)
                                                 : WriteTrackingValue(*value, *errorContainer);
}

// Both checks precede the first assignment, so a refused write leaves the mode, the value source
// and the last commander as they were.
bool BACnetStackLifeSafetyObject::WriteMode(const BACnetAbstractSyntaxType& value,
                                            BACnetStackErrorContainer& errorContainer,
                                            const BACnetValueSource* writerSource) {
    const BACnetPrimitiveENUM* mode = WrittenEnumeration(value);
    if (mode == nullptr) {
        BACNET_LOG_ERROR("BACnetStackLifeSafetyObject::SetCoreProperty - not a valid value for mode");
        errorContainer.SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType);
        return false;
    }
    if (!Contains(acceptedModes_, mode->GetValue())) {
        BACNET_LOG_FYI("BACnetStackLifeSafetyObject::SetCoreProperty - mode=[%u] is not in Accepted_Modes",
                       mode->GetValue());
        errorContainer.SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange);
        return false;
    }
    mode_ = mode->GetValue();
    if (writerSource != nullptr) {
        valueSource_ = *writerSource;
    } else {
        valueSource_.SetNone();
    }
    // A write without a source leaves none here as well, so SetValueSource then refuses everyone
    // until a mode write brings an object or address.
    lastCommander_ = valueSource_;
    return true;
}

bool BACnetStackLifeSafetyObject::WriteTrackingValue(const BACnetAbstractSyntaxType& value,
                                                     BACnetStackErrorContainer& errorContainer) {
    const BACnetPrimitiveENUM* state = WrittenEnumeration(value);
    if (state == nullptr) {
        BACNET_LOG_ERROR("BACnetStackLifeSafetyObject::SetCoreProperty - not a valid value for trackingValue");
        errorContainer.SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType);
        return false;
    }
    // The limit itself is still accepted. The check runs before trackingValue_ is set, so a
    // refused state changes neither value.
    if (state->GetValue() > kHighestTrackingValue) {
        BACNET_LOG_FYI(
            "BACnetStackLifeSafetyObject::SetCoreProperty - trackingValue=[%u] is outside the defined "
            "LifeSafetyState range",
            state->GetValue());
        errorContainer.SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange);
        return false;
    }
    trackingValue_ = state->GetValue();
    // The test looks at the present value before the write, not at the new state. With 2 as the
    // only alarm value and both values 0, writing 2 sets both to 2; writing 0 next returns the
    // tracking value to 0 while the present value stays 2.
    if (!IsAlarmOrFaultValue(presentValue_)) {
        SetPresentValue(trackingValue_);
    }
    return true;
}

bool BACnetStackLifeSafetyObject::SetValueSource(const BACnetValueSource& writerSource,
                                                 const BACnetValueSource& newSource) {
    // The caller must be the source of the last mode write. Requiring an object or address on both
    // sides keeps two sources of none from matching each other.
    if (!IsCommander(writerSource) || !IsCommander(lastCommander_) || !lastCommander_.IsEqual(&writerSource)) {
        return false;
    }
    // lastCommander_ isn't changed, so the same commander can replace the value source again, even
    // after naming a different one.
    valueSource_ = newSource;
    return true;
}

bool BACnetStackLifeSafetyObject::SetPresentValue(std::uint32_t state) {
    // Setting the same state again returns before the flags are touched, so an alarm that was
    // silenced stays silenced.
    if (state == presentValue_) {
        return false;
    }
    presentValue_ = state;
    // Each change into an alarm or fault state, also from another such state, starts unsilenced. A
    // change to any other state leaves the flags alone.
    if (IsAlarmOrFaultValue(state)) {
        SetSilenced(false, false);
    }
    return true;
}

// Unlike a written Tracking_Value, this leaves the present value alone, so a caller that wants it
// to follow must call SetPresentValue too. The result tells whether the number changed.
bool BACnetStackLifeSafetyObject::SetTrackingValue(std::uint32_t state) {
    const bool changed = state != trackingValue_;
    trackingValue_ = state;
    return changed;
}

// Both flags must be tested together first, or an object silenced both ways would be reported as
// audible only.
std::uint32_t BACnetStackLifeSafetyObject::GetSilenced() const {
    if (audibleSilenced_ && visibleSilenced_) {
        return BACnetSilencedState::kAllSilenced;
    }
    if (audibleSilenced_) {
        return BACnetSilencedState::kAudibleSilenced;
    }
    return visibleSilenced_ ? BACnetSilencedState::kVisibleSilenced : BACnetSilencedState::kUnsilenced;
}

// The three lists count alike: a state in any of them holds the present value against tracking
// writes and clears the silencing on entry.
bool BACnetStackLifeSafetyObject::IsAlarmOrFaultValue(std::uint32_t state) const {
    return Contains(alarmValues_, state) || Contains(lifeSafetyAlarmValues_, state) || Contains(faultValues_, state);
}

}  // namespace ZyrBACnetStack
