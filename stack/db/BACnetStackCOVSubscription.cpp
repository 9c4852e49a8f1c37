/*
 * Decides whether a monitored property has moved far enough to tell a subscriber, and keeps the
 * baselines those decisions are measured from. SetCOVSubscription stores the first value and
 * status flags; HasValueChanged compares updates with them and makes a reported update the new
 * baseline. The door alarm state, the present stage and the two value-source baselines each have
 * their own setter and check. Values may arrive as bare primitives or inside a holder, so numbers
 * are read through AsPrimitive. The table and switch at the end tell which property and which
 * numeric type belong to an object type.
 */
#include "stack/db/BACnetStackCOVSubscription.h"

#include "stack/datatypes/BACnetPropertyDatatype.h"
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/db/BACnetStackExpirationTime.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

namespace ZyrBACnetStack {

namespace {

namespace Type = BACnetStackDatatype;
using Property = BACnetPropertyIdentifier;
using ObjectType = BACnetObjectType;

// `value` as a primitive of `datatype`: the value itself, or the primitive
// a holder has or decodes into `scratch`. Null when it holds none.
const BACnetObjectBase* AsPrimitive(const BACnetObjectBase* value, std::uint8_t datatype,
                                    BACnetAbstractSyntaxType& scratch) {
    if (value == nullptr) {
        return nullptr;
    }
    // The result may point into the holder or into `scratch`, so both must outlive its use;
    // callers keep `scratch` as a local beside the pointer.
    if (const auto* holder = dynamic_cast<const BACnetAbstractSyntaxType*>(value)) {
        return holder->GetOrDecodePrimitiveByDatatype(datatype, &scratch);
    }
    // A bare primitive is not converted: a REAL asked for as a DOUBLE gives null.
    return value->GetDatatype() == datatype ? value : nullptr;
}

// Whether two floating-point values moved by at least `increment`: into or
// out of NaN always, from NaN to NaN never; equal values (infinities too)
// are 0 apart.
template <typename Float>
bool HasFloatMoved(Float x, Float y, double increment) {
    // NaN compares false with everything, so the >= below would miss a value that turns into NaN.
    // Here NaN against 20.0 is a change and NaN against NaN is not.
    if (std::isnan(x) || std::isnan(y)) {
        return std::isnan(x) != std::isnan(y);
    }
    // Infinity minus infinity is NaN, which would fail the comparison even for an increment of 0,
    // so equal values skip the subtraction.
    const double difference = x == y ? 0.0 : static_cast<double>(std::fabs(x - y));
    return difference >= increment;
}

bool IsNumericDatatype(std::uint8_t datatype) {
    return datatype == Type::kUnsignedInteger || datatype == Type::kSignedInteger || datatype == Type::kReal ||
           datatype == Type::kDouble;
}

// A list, or an array addressed as a whole: no increment applies to it.
bool IsWholeCollection(std::uint16_t objectType, std::uint32_t propertyIdentifier, bool usesArrayIndex) {
    BACnetDBPropertyProfile profile;
    // A property without a profile is treated as a single value.
    if (!BACnetDBPropertyProfile::GetPropertyProfile(objectType, propertyIdentifier, profile)) {
        return false;
    }
    // An array element addressed by its index is a single value and can still be measured by an
    // increment; a list never is, with or without an index.
    return profile.IsList() || (profile.IsArray() && !usesArrayIndex);
}

// One row of the table that pairs an object type with the property monitored for it.
struct MonitoredProperty {
    std::uint16_t objectType;
    std::uint32_t propertyIdentifier;
};

// Each object type has one row, and the lookup takes the first match, so a second row for a type
// would never be reached. A type without a row, such as kStaging, has no monitored property here.
constexpr MonitoredProperty kMonitoredProperties[] = {
    {ObjectType::kAnalogInput, Property::kPresentValue},
    {ObjectType::kAnalogOutput, Property::kPresentValue},
    {ObjectType::kAnalogValue, Property::kPresentValue},
    {ObjectType::kBinaryInput, Property::kPresentValue},
    {ObjectType::kBinaryOutput, Property::kPresentValue},
    {ObjectType::kBinaryValue, Property::kPresentValue},
    {ObjectType::kLoop, Property::kControlledVariableValue},
    {ObjectType::kMultiStateInput, Property::kPresentValue},
    {ObjectType::kMultiStateOutput, Property::kPresentValue},
    {ObjectType::kMultiStateValue, Property::kPresentValue},
    {ObjectType::kTrendLog, Property::kTotalRecordCount},
    {ObjectType::kLifeSafetyPoint, Property::kPresentValue},
    {ObjectType::kLifeSafetyZone, Property::kPresentValue},
    {ObjectType::kAccumulator, Property::kPulseRate},
    {ObjectType::kPulseConverter, Property::kPresentValue},
    {ObjectType::kEventLog, Property::kTotalRecordCount},
    {ObjectType::kGlobalGroup, Property::kMemberStatusFlags},
    {ObjectType::kTrendLogMultiple, Property::kTotalRecordCount},
    {ObjectType::kLoadControl, Property::kPresentValue},
    {ObjectType::kAccessDoor, Property::kDoorAlarmState},
    {ObjectType::kTimer, Property::kTimerState},
    {ObjectType::kAccessPoint, Property::kAccessEvent},
    {ObjectType::kAccessZone, Property::kOccupancyState},
    {ObjectType::kBitstringValue, Property::kPresentValue},
    {ObjectType::kCharacterstringValue, Property::kPresentValue},
    {ObjectType::kIntegerValue, Property::kPresentValue},
    {ObjectType::kLargeAnalogValue, Property::kPresentValue},
    {ObjectType::kOctetstringValue, Property::kPresentValue},
    {ObjectType::kPositiveIntegerValue, Property::kPresentValue},
    {ObjectType::kLightingOutput, Property::kPresentValue},
    {ObjectType::kEscalator, Property::kPassengerAlarm},
    {ObjectType::kLift, Property::kPassengerAlarm},
};

}  // namespace

BACnetStackCOVSubscription::BACnetStackCOVSubscription(bool issueConfirmedNotifications, std::uint64_t expirationTime,
                                                       const std::uint8_t* statusFlags, std::uint8_t statusFlagsLength,
                                                       const BACnetObjectBase* value,
                                                       const BACnetNetworkParameters& subscriber,
                                                       bool isPropertySubscription, bool usesArrayIndex,
                                                       std::uint32_t arrayIndex, bool covIncrementPresent,
                                                       float covIncrement) {
    // A constructor has no result to return, so a failure is just logged and the object exists
    // with what had been set up to that point.
    if (!SetCOVSubscription(issueConfirmedNotifications, expirationTime, statusFlags, statusFlagsLength, value,
                            subscriber, isPropertySubscription, usesArrayIndex, arrayIndex, covIncrementPresent,
                            covIncrement)) {
        BACNET_LOG_ERROR("Failed to set the COV subscription");
    }
}

bool BACnetStackCOVSubscription::SetCOVSubscription(bool issueConfirmedNotifications, std::uint64_t expirationTime,
                                                    const std::uint8_t* statusFlags, std::uint8_t statusFlagsLength,
                                                    const BACnetObjectBase* value,
                                                    const BACnetNetworkParameters& subscriber,
                                                    bool isPropertySubscription, bool usesArrayIndex,
                                                    std::uint32_t arrayIndex, bool covIncrementPresent,
                                                    float covIncrement) {
    // These fields are set before the checks below, so a false result does not mean an unchanged
    // subscription. The subscriber is copied last, after the value has been stored.
    confirmed_ = issueConfirmedNotifications;
    expirationTime_ = expirationTime;
    arrayIndex_ = arrayIndex;
    covIncrement_ = covIncrement;
    propertySubscription_ = isPropertySubscription;
    usesArrayIndex_ = usesArrayIndex;
    covIncrementPresent_ = covIncrementPresent;
    // Cleared first, so a subscription set again without flags no longer compares the old ones.
    hasStatusFlags_ = false;
    if (statusFlags != nullptr) {
        if (statusFlagsLength != kStatusFlagsLength) {
            BACNET_LOG_ERROR("failed to set the status flags");
            return false;
        }
        std::copy_n(statusFlags, kStatusFlagsLength, statusFlags_.begin());
        hasStatusFlags_ = true;
    }
    if (value == nullptr) {
        BACNET_LOG_ERROR("failed to set the value");
        return false;
    }
    if (!SetValue(value)) {
        return false;
    }
    subscriber_ = subscriber;
    return true;
}

// The two stored marks are cleared together with their baselines, so the value-source checks
// report nothing until a baseline is set again.
void BACnetStackCOVSubscription::Reset() {
    expirationTime_ = 0;
    subscriber_.Reset();
    identity_ = {};
    value_.reset();
    statusFlags_.fill(0);
    doorAlarmState_.reset();
    presentStage_.reset();
    valueSourceMonitoredValue_.reset();
    valueSourceCommandPriority_.reset();
    arrayIndex_ = 0;
    covIncrement_ = 0.0F;
    confirmed_ = false;
    hasStatusFlags_ = false;
    valueSourceMonitoredValueStored_ = false;
    valueSourceCommandPriorityStored_ = false;
    propertySubscription_ = false;
    usesArrayIndex_ = false;
    covIncrementPresent_ = false;
}

void BACnetStackCOVSubscription::ShiftExpirationTime(std::int32_t delta) {
    expirationTime_ = ShiftedExpirationTime(expirationTime_, delta);
}

// Replaces `slot` with a clone of `value`. `value` is dereferenced, so the callers deal with null
// before they come here.
bool BACnetStackCOVSubscription::StoreClone(Owned& slot, const BACnetObjectBase* value) {
    // The slot already holds this very object, so there is nothing to copy.
    if (value == slot.get()) {
        return true;
    }
    // The clone is made before the slot changes, so a failed clone leaves the old value in place.
    Owned copy(value->Clone());
    if (copy == nullptr) {
        return false;
    }
    slot = std::move(copy);
    return true;
}

// Unlike the door alarm state and the present stage, the value cannot be cleared here: null is
// refused and the old value stays.
bool BACnetStackCOVSubscription::SetValue(const BACnetObjectBase* value) {
    if (value == nullptr) {
        return false;
    }
    if (!StoreClone(value_, value)) {
        BACNET_LOG_ERROR("Out of memory when cloning the COV subscription value");
        return false;
    }
    return true;
}

// Both null and a failed clone leave no door alarm state and return false.
// HasAccessDoorValueChanged then reports nothing until a state is set again.
bool BACnetStackCOVSubscription::SetDoorAlarmState(const BACnetObjectBase* value) {
    if (value == nullptr) {
        doorAlarmState_.reset();
        return false;
    }
    if (!StoreClone(doorAlarmState_, value)) {
        doorAlarmState_.reset();
        return false;
    }
    return true;
}

// Null is a valid way to clear the stage and returns true, whereas a failed clone keeps the old
// stage and returns false.
bool BACnetStackCOVSubscription::SetPresentStage(const BACnetObjectBase* value) {
    if (value == nullptr) {
        presentStage_.reset();
        return true;
    }
    if (!StoreClone(presentStage_, value)) {
        BACNET_LOG_ERROR("failed to clone the present stage");
        return false;
    }
    return true;
}

// `stored` tells the checks whether the baseline may be used. Null clears both and counts as
// success. After a failed clone the mark is false, so an older value still in the slot is ignored.
bool BACnetStackCOVSubscription::StoreBaseline(Owned& slot, bool& stored, const BACnetObjectBase* value) {
    if (value == nullptr) {
        slot.reset();
        stored = false;
        return true;
    }
    stored = StoreClone(slot, value);
    return stored;
}

bool BACnetStackCOVSubscription::SetValueSourceMonitoredValue(const BACnetObjectBase* value) {
    return StoreBaseline(valueSourceMonitoredValue_, valueSourceMonitoredValueStored_, value);
}

bool BACnetStackCOVSubscription::SetValueSourceCommandPriority(const BACnetObjectBase* value) {
    return StoreBaseline(valueSourceCommandPriority_, valueSourceCommandPriorityStored_, value);
}

bool BACnetStackCOVSubscription::HasValueChanged(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                                                 const std::uint8_t* statusFlags, std::uint8_t statusFlagsLength,
                                                 const BACnetObjectBase* updatedValue,
                                                 const BACnetObjectBase* increment) {
    if (updatedValue == nullptr) {
        BACNET_LOG_ERROR("updated value does not exist");
        return false;
    }
    bool flagsChanged = false;
    // Flags take part when the subscription was set with some and the update brings a set of the
    // right length; otherwise the value alone decides.
    if (hasStatusFlags_ && statusFlags != nullptr && statusFlagsLength == kStatusFlagsLength) {
        flagsChanged = !std::equal(statusFlags_.begin(), statusFlags_.end(), statusFlags);
        // Changed flags become the baseline at once, even when the value has not moved, so the
        // same flags are not reported twice.
        if (flagsChanged) {
            std::copy_n(statusFlags, kStatusFlagsLength, statusFlags_.begin());
        }
    }
    const bool valueChanged = HasPropertyValueChangedFrom(value_.get(), objectType, propertyIdentifier, usesArrayIndex_,
                                                          arrayIndex_, updatedValue, increment);
    // The baseline moves on a reported change alone, so small steps add up: with 10.0 stored and
    // increment 1.0, 10.5 is not reported and leaves 10.0 in place, and 11.0 is then reported.
    if (valueChanged && !SetValue(updatedValue)) {
        BACNET_LOG_ERROR("failed to set the updated value");
        return false;
    }
    return flagsChanged || valueChanged;
}

// Compares two values without touching any stored baseline. A numeric Present_Value is measured
// first; for the rest, equality is checked before an increment is considered, and a difference
// that cannot be measured counts as a change.
bool BACnetStackCOVSubscription::HasPropertyValueChangedFrom(const BACnetObjectBase* currentValue,
                                                             std::uint16_t objectType, std::uint32_t propertyIdentifier,
                                                             bool usesArrayIndex, std::uint32_t arrayIndex,
                                                             const BACnetObjectBase* updatedValue,
                                                             const BACnetObjectBase* increment) {
    if (updatedValue == nullptr) {
        BACNET_LOG_ERROR("updated value does not exist");
        return false;
    }
    if (currentValue == nullptr) {
        BACNET_LOG_ERROR("current value does not exist");
        return false;
    }
    const std::uint8_t presentValueType = GetNumericPresentValueDatatype(objectType);
    if (propertyIdentifier == Property::kPresentValue && presentValueType != 0) {
        double step = 0.0;
        // An increment that is given but holds no number ends the check with false, not with a
        // plain comparison.
        if (increment != nullptr && !ReadNumericValue(increment, step)) {
            BACNET_LOG_ERROR("cov increment numeric value does not exist");
            return false;
        }
        bool changed = false;
        if (!HasNumericValueChanged(currentValue, updatedValue, presentValueType, step, changed)) {
            BACNET_LOG_ERROR("current or updated numeric value does not exist");
            return false;
        }
        return changed;
    }
    const bool differs = !IsSameValue(currentValue, updatedValue);
    // Equal values stop here, so an increment of 0 cannot turn them into a change further down.
    if (increment == nullptr || !differs) {
        return differs;
    }
    // A Present_Value that gets this far has no numeric type in GetNumericPresentValueDatatype, so
    // its difference is enough. kStaging is let through to be measured by the datatype of its
    // property.
    if ((propertyIdentifier == Property::kPresentValue && objectType != ObjectType::kStaging) ||
        IsWholeCollection(objectType, propertyIdentifier, usesArrayIndex)) {
        return true;
    }
    const std::uint8_t datatype =
        BACnetPropertyDatatype::GetDatatype(objectType, propertyIdentifier, usesArrayIndex, arrayIndex);
    double step = 0.0;
    bool changed = true;
    // For an unsigned property going from 10 to 12, an increment of 5 gives false and an increment
    // of 2 gives true.
    if (IsNumericDatatype(datatype) && ReadNumericValue(increment, step) &&
        HasNumericValueChanged(currentValue, updatedValue, datatype, step, changed)) {
        return changed;
    }
    // The datatype is not numeric, or a number could not be read; the values do differ, so the
    // change is reported.
    return true;
}

// Returns whether both values could be read as `datatype`, not whether they changed. The answer is
// in `changed`, which is written just when the result is true, so callers give it a starting
// value.
bool BACnetStackCOVSubscription::HasNumericValueChanged(const BACnetObjectBase* a, const BACnetObjectBase* b,
                                                        std::uint8_t datatype, double increment, bool& changed) {
    // Each side needs its own scratch: with a shared one, decoding the second value could
    // overwrite the first.
    BACnetAbstractSyntaxType scratchA;
    BACnetAbstractSyntaxType scratchB;
    const BACnetObjectBase* left = AsPrimitive(a, datatype, scratchA);
    const BACnetObjectBase* right = AsPrimitive(b, datatype, scratchB);
    if (left == nullptr || right == nullptr) {
        return false;
    }
    double difference = 0.0;
    switch (datatype) {
        case Type::kUnsignedInteger: {
            const auto x = static_cast<const BACnetPrimitiveUINT*>(left)->GetValue();
            const auto y = static_cast<const BACnetPrimitiveUINT*>(right)->GetValue();
            // The smaller value is subtracted from the larger because an unsigned result cannot go
            // below zero: 3 and 5 give 2 in either order.
            difference = static_cast<double>(x > y ? x - y : y - x);
            break;
        }
        case Type::kSignedInteger: {
            // 64 bits hold the distance between any two 32-bit values: -2147483648 and 2147483647
            // are 4294967295 apart, which would overflow 32-bit arithmetic.
            const std::int64_t x = static_cast<const BACnetPrimitiveINT*>(left)->GetValue();
            const std::int64_t y = static_cast<const BACnetPrimitiveINT*>(right)->GetValue();
            difference = static_cast<double>(std::llabs(x - y));
            break;
        }
        // The floating-point types return from their own cases, because NaN and infinity need the
        // rules of HasFloatMoved and not the plain comparison after the switch.
        case Type::kReal:
            changed = HasFloatMoved(static_cast<const BACnetPrimitiveREAL*>(left)->GetValue(),
                                    static_cast<const BACnetPrimitiveREAL*>(right)->GetValue(), increment);
            return true;
        case Type::kDouble:
            changed = HasFloatMoved(static_cast<const BACnetPrimitiveDOUBLE*>(left)->GetValue(),
                                    static_cast<const BACnetPrimitiveDOUBLE*>(right)->GetValue(), increment);
            return true;
        default:
            return false;
    }
    // Reaching the increment exactly is enough: 10 to 15 with increment 5 is a change, 10 to 14 is
    // not.
    changed = difference >= increment;
    return true;
}

bool BACnetStackCOVSubscription::IsSameValue(const BACnetObjectBase* a, const BACnetObjectBase* b) {
    if (a == nullptr || b == nullptr) {
        // Two missing values are the same; a missing one and a present one are not.
        return a == b;
    }
    return a->IsEqual(b);
}

// Tries the four numeric types in turn and widens the first that fits to a double, so an increment
// may have another type than the property it measures. `out` is left alone when none fits.
bool BACnetStackCOVSubscription::ReadNumericValue(const BACnetObjectBase* value, double& out) {
    BACnetAbstractSyntaxType scratch;
    if (const auto* real = AsPrimitive(value, Type::kReal, scratch)) {
        out = static_cast<double>(static_cast<const BACnetPrimitiveREAL*>(real)->GetValue());
        return true;
    }
    if (const auto* wide = AsPrimitive(value, Type::kDouble, scratch)) {
        out = static_cast<const BACnetPrimitiveDOUBLE*>(wide)->GetValue();
        return true;
    }
    if (const auto* count = AsPrimitive(value, Type::kUnsignedInteger, scratch)) {
        out = static_cast<const BACnetPrimitiveUINT*>(count)->GetValue();
        return true;
    }
    if (const auto* number = AsPrimitive(value, Type::kSignedInteger, scratch)) {
        out = static_cast<const BACnetPrimitiveINT*>(number)->GetValue();
        return true;
    }
    return false;
}

bool BACnetStackCOVSubscription::HasAccessDoorValueChanged(const BACnetObjectBase* doorAlarmState) {
    // There must be a stored state to compare with, so SetDoorAlarmState has to come before the
    // first check.
    if (doorAlarmState_ == nullptr || doorAlarmState == nullptr) {
        return false;
    }
    BACnetAbstractSyntaxType scratchStored;
    BACnetAbstractSyntaxType scratchNew;
    // The states are compared as enumerated numbers, so a bare primitive and a holder with the
    // same number are equal. A value that is not enumerated is never reported.
    const auto* stored = AsPrimitive(doorAlarmState_.get(), Type::kEnumerated, scratchStored);
    const auto* updated = AsPrimitive(doorAlarmState, Type::kEnumerated, scratchNew);
    if (stored == nullptr || updated == nullptr) {
        return false;
    }
    if (static_cast<const BACnetPrimitiveENUM*>(stored)->GetValue() ==
        static_cast<const BACnetPrimitiveENUM*>(updated)->GetValue()) {
        return false;
    }
    // The new state becomes the baseline, so the same state is reported once.
    if (!SetDoorAlarmState(doorAlarmState)) {
        BACNET_LOG_ERROR("failed to set the updated door alarm state");
        return false;
    }
    return true;
}

bool BACnetStackCOVSubscription::HasStagingPresentStageChanged(const BACnetObjectBase* presentStage) {
    // Without a stored stage nothing is reported, so SetPresentStage has to come first.
    if (presentStage_ == nullptr || presentStage == nullptr || presentStage_->IsEqual(presentStage)) {
        return false;
    }
    if (!SetPresentStage(presentStage)) {
        BACNET_LOG_ERROR("failed to set the updated present stage");
        return false;
    }
    return true;
}

// Being const, this check leaves the baseline as it is, and the same difference is reported again
// until SetValueSourceCommandPriority stores the new value.
bool BACnetStackCOVSubscription::HasValueSourceCommandPriorityChanged(const BACnetObjectBase* value) const {
    if (!valueSourceCommandPriorityStored_ || value == nullptr) {
        return false;
    }
    return valueSourceCommandPriority_ == nullptr || !valueSourceCommandPriority_->IsEqual(value);
}

// Like the command priority check, this one leaves the baseline for its setter to move.
bool BACnetStackCOVSubscription::HasValueSourceMonitoredValueChanged(std::uint16_t objectType,
                                                                     std::uint32_t monitoredProperty,
                                                                     const BACnetObjectBase* newValue,
                                                                     const BACnetObjectBase* increment) const {
    if (!valueSourceMonitoredValueStored_ || newValue == nullptr) {
        return false;
    }
    const BACnetObjectBase* stored = valueSourceMonitoredValue_.get();
    if (stored == nullptr) {
        return true;
    }
    const std::uint8_t presentValueType = GetNumericPresentValueDatatype(objectType);
    BACnetAbstractSyntaxType scratchStored;
    BACnetAbstractSyntaxType scratchNew;
    double step = 0.0;
    // The increment is used when both values hold the numeric type of Present_Value and the
    // increment can be read. The types are tested first because HasPropertyValueChangedFrom
    // returns false for a value of another type, while the comparison below reports a switch from
    // a number to another type.
    if (monitoredProperty == Property::kPresentValue && presentValueType != 0 &&
        AsPrimitive(stored, presentValueType, scratchStored) != nullptr &&
        AsPrimitive(newValue, presentValueType, scratchNew) != nullptr && increment != nullptr &&
        ReadNumericValue(increment, step)) {
        return HasPropertyValueChangedFrom(stored, objectType, Property::kPresentValue, false, 0, newValue, increment);
    }
    return !IsSameValue(stored, newValue);
}

// Gives the datatype in which an increment is applied to the property, or 0 when any difference
// counts instead.
std::uint8_t BACnetStackCOVSubscription::GetCOVIncrementDatatype(std::uint16_t objectType,
                                                                 std::uint32_t propertyIdentifier, bool usesArrayIndex,
                                                                 std::uint32_t arrayIndex) {
    // Present_Value is measured for the types listed in GetNumericPresentValueDatatype and for
    // kStaging. A kMultiStateInput is not among them and gets 0 even though its Present_Value is
    // an unsigned number, since the distance between two states has no meaning.
    if (propertyIdentifier == Property::kPresentValue && GetNumericPresentValueDatatype(objectType) == 0 &&
        objectType != ObjectType::kStaging) {
        return 0;
    }
    if (IsWholeCollection(objectType, propertyIdentifier, usesArrayIndex)) {
        return 0;
    }
    const std::uint8_t datatype =
        BACnetPropertyDatatype::GetDatatype(objectType, propertyIdentifier, usesArrayIndex, arrayIndex);
    return IsNumericDatatype(datatype) ? datatype : 0;
}

// 0 stands for a Present_Value without a numeric type of its own here. The type must match what
// the object's values hold, because AsPrimitive does not convert and a mismatch makes the numeric
// comparison fail.
std::uint8_t BACnetStackCOVSubscription::GetNumericPresentValueDatatype(std::uint16_t objectType) {
    switch (objectType) {
        case ObjectType::kAnalogInput:
        case ObjectType::kAnalogOutput:
        case ObjectType::kAnalogValue:
        case ObjectType::kLoop:
        case ObjectType::kPulseConverter:
        case ObjectType::kLightingOutput:
            return Type::kReal;
        case ObjectType::kIntegerValue:
            return Type::kSignedInteger;
        case ObjectType::kLargeAnalogValue:
            return Type::kDouble;
        case ObjectType::kPositiveIntegerValue:
            return Type::kUnsignedInteger;
        default:
            return 0;
    }
}

// The result is signed so that -1 can stand for an object type without a row.
std::int32_t GetMonitoredPropertyForObjectType(std::uint16_t objectType) {
    for (const MonitoredProperty& row : kMonitoredProperties) {
        if (row.objectType == objectType) {
            return static_cast<std::int32_t>(row.propertyIdentifier);
        }
    }
    return -1;
}

bool IsMonitoredPropertyForObjectType(std::uint16_t objectType, std::uint32_t propertyIdentifier) {
    const std::int32_t monitored = GetMonitoredPropertyForObjectType(objectType);
    // The sign is tested before the cast, because -1 would become 4294967295 and match a caller
    // that passes that number.
    return monitored >= 0 && static_cast<std::uint32_t>(monitored) == propertyIdentifier;
}

}  // namespace ZyrBACnetStack
