/*
 * Judges a numeric value against a minimum and a maximum and turns the outcome into a reliability
 * change. ApplyFaultParameters sets both limits and their common kind, limitsKind_, which the
 * methods that serve, write or encode limits check before doing anything else with them. Run
 * stores the monitored value, compares it with the limits and leaves the actual change to the base
 * class. CreateEventValues later reports that stored value, so it depends on an earlier
 * SetMonitoredValue. Limits can also be changed singly through SetProperty, where the host has the
 * last word.
 */
#include "stack/events/BACnetOutOfRangeFaultAlgorithm.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/parameters/BACnetFaultParameter.h"
#include "stack/parameters/BACnetFaultParameterFaultOutOfRange.h"
#include "stack/parameters/BACnetFaultParameterFaultOutOfRangeValue.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

// The priority a limit write hands the host.
constexpr std::uint8_t kLimitWritePriority = 16;

// Separates the two properties this algorithm answers for from the rest; callers rely on it when
// they treat whatever is not the high limit as the low one.
bool IsLimitProperty(std::uint32_t propertyIdentifier) {
    return propertyIdentifier == BACnetPropertyIdentifier::kFaultHighLimit ||
           propertyIdentifier == BACnetPropertyIdentifier::kFaultLowLimit;
}

// The name of the primitive class of a numeric kind, for log lines.
const char* PrimitiveClassName(std::uint8_t kind) {
    switch (kind) {
        case BACnetStackDatatype::kUnsignedInteger:
            return "BACnetPrimitiveUINT";
        case BACnetStackDatatype::kSignedInteger:
            return "BACnetPrimitiveINT";
        case BACnetStackDatatype::kReal:
            return "BACnetPrimitiveREAL";
        default:
            return "BACnetPrimitiveDOUBLE";
    }
}

// The host's set callback of a numeric kind and its name; a null callback
// when the host registered none.
struct LimitCallback {
    // Kept for the log line when the callback is missing.
    const char* name;
    bool registered;
};

// The default branch stands for Double, so the kind must already have passed IsNumericKind; an
// unconfigured 255 would otherwise be taken for Double.
LimitCallback FindLimitCallback(const BACnetStackCallbackTable& callbacks, std::uint8_t kind) {
    switch (kind) {
        case BACnetStackDatatype::kUnsignedInteger:
            return {"CallbackSetPropertyUInt", callbacks.CallbackSetPropertyUInt != nullptr};
        case BACnetStackDatatype::kSignedInteger:
            return {"CallbackSetPropertyInt", callbacks.CallbackSetPropertyInt != nullptr};
        case BACnetStackDatatype::kReal:
            return {"CallbackSetPropertyReal", callbacks.CallbackSetPropertyReal != nullptr};
        default:
            return {"CallbackSetPropertyDouble", callbacks.CallbackSetPropertyDouble != nullptr};
    }
}

// Hands the written limit to the host's callback of its kind, which is
// registered; whether the host took it, with its error code in `errorCode`.
bool OfferLimitToHost(const BACnetStackCallbackTable& callbacks, const OutOfRangeValue& limit,
                      const BACnetObjectBase& primitive, std::uint32_t deviceInstance, std::uint16_t objectType,
                      std::uint32_t objectInstance, std::uint32_t propertyIdentifier, bool useArrayIndex,
                      std::uint32_t arrayIndex, std::uint32_t& errorCode) {
    // The static_casts are unchecked: the primitive must be of the class that belongs to the
    // limit's kind. SetProperty meets this by decoding the value with limitsKind_, the kind
    // ApplyFaultParameters gave both limits. The callback pointer is not tested again here.
    switch (limit.GetKind()) {
        case BACnetStackDatatype::kUnsignedInteger:
            return callbacks.CallbackSetPropertyUInt(deviceInstance, objectType, objectInstance, propertyIdentifier,
                                                     static_cast<const BACnetPrimitiveUINT&>(primitive).GetValue(),
                                                     useArrayIndex, arrayIndex, kLimitWritePriority, &errorCode);
        case BACnetStackDatatype::kSignedInteger:
            return callbacks.CallbackSetPropertyInt(deviceInstance, objectType, objectInstance, propertyIdentifier,
                                                    static_cast<const BACnetPrimitiveINT&>(primitive).GetValue(),
                                                    useArrayIndex, arrayIndex, kLimitWritePriority, &errorCode);
        case BACnetStackDatatype::kReal:
            return callbacks.CallbackSetPropertyReal(deviceInstance, objectType, objectInstance, propertyIdentifier,
                                                     static_cast<const BACnetPrimitiveREAL&>(primitive).GetValue(),
                                                     useArrayIndex, arrayIndex, kLimitWritePriority, &errorCode);
        default:
            return callbacks.CallbackSetPropertyDouble(deviceInstance, objectType, objectInstance, propertyIdentifier,
                                                       static_cast<const BACnetPrimitiveDOUBLE&>(primitive).GetValue(),
                                                       useArrayIndex, arrayIndex, kLimitWritePriority, &errorCode);
    }
}

}  // namespace

std::uint8_t BACnetOutOfRangeFaultAlgorithm::GetFaultType() const {
    return BACnetFaultType::kFaultOutOfRange;
}

// The array arguments are unnamed because both limits are single values. For a property other than
// the two limits the result is false with no error set, and the same goes for an algorithm that
// has no limits yet.
bool BACnetOutOfRangeFaultAlgorithm::GetProperty(std::uint32_t propertyIdentifier, bool, std::uint32_t,
                                                 BACnetStackErrorContainer* errorContainer,
                                                 BACnetAbstractSyntaxType* value) const {
    if (!BACnetPropertyAnswer::HasContainers(errorContainer, value, BACNET_LOG_SITE)) {
        return false;
    }
    if (!OutOfRangeValue::IsNumericKind(limitsKind_)) {
        BACNET_LOG_ERROR("invalid datatype=[%u] for FaultOutOfRange algorithm", static_cast<unsigned>(limitsKind_));
        return false;
    }
    if (!IsLimitProperty(propertyIdentifier)) {
        return false;
    }
    const OutOfRangeValue& limit =
        propertyIdentifier == BACnetPropertyIdentifier::kFaultHighLimit ? maximum_ : minimum_;
    // The answer is a fresh primitive made from the stored limit, so the caller never gets access
    // to the limit itself.
    return BACnetPropertyAnswer::Append(*value, limit.NewPrimitive(), *errorContainer, BACNET_LOG_SITE);
}

// Each check returns before monitoredValue_ is touched, so a refused value leaves the previous
// one, and monitoredValueSet_, as they were.
bool BACnetOutOfRangeFaultAlgorithm::SetMonitoredValue(const BACnetAbstractSyntaxType* monitoredValue,
                                                       std::uint16_t objectType) {
    if (monitoredValue == nullptr) {
        BACNET_LOG_ERROR("monitoredValue does not exist");
        return false;
    }
    if (!monitoredValue->IsValid()) {
        BACNET_LOG_ERROR("monitoredValue is not valid");
        return false;
    }
    // The value's own datatype decides, not limitsKind_: an Unsigned is accepted even when the
    // limits are REAL. HasConfigurationError is where that mismatch shows up.
    const std::uint8_t kind = FirstDatatype(*monitoredValue);
    if (!OutOfRangeValue::IsNumericKind(kind)) {
        BACNET_LOG_ERROR("invalid objectType=[%s] for FaultOutOfRange algorithm",
                         BACnetLogName::ObjectType(objectType).Text());
        return false;
    }
    // Gives a decode somewhere to keep its result, so it has to live until SetFromPrimitive has
    // read the primitive.
    BACnetAbstractSyntaxType scratch;
    const BACnetObjectBase* primitive = monitoredValue->GetOrDecodePrimitiveByDatatype(kind, &scratch);
    if (primitive == nullptr) {
        BACNET_LOG_ERROR("failed to get a %s from the monitoredValue", PrimitiveClassName(kind));
        return false;
    }
    monitoredValue_.SetFromPrimitive(kind, *primitive);
    // From now on HasConfigurationError compares the kind of the stored value with that of the
    // limits.
    monitoredValueSet_ = true;
    return true;
}

// Works in three stages: check the arguments and the configuration, offer the decoded value to the
// host, and store it after the host agrees. A failure at any stage leaves the limit unchanged. The
// new limit is not compared with the other one here; a maximum below the minimum is reported by
// HasConfigurationError.
bool BACnetOutOfRangeFaultAlgorithm::SetProperty(std::uint32_t deviceInstance, std::uint16_t objectType,
                                                 std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                                 bool useArrayIndex, std::uint32_t arrayIndex,
                                                 const BACnetStackCallbackTable* callbacks,
                                                 BACnetStackErrorContainer* errorContainer,
                                                 const BACnetAbstractSyntaxType* value) {
    if (callbacks == nullptr) {
        BACNET_LOG_ERROR("callbacks do not exist");
        return false;
    }
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR("errorContainer does not exist");
        return false;
    }
    if (value == nullptr) {
        BACNET_LOG_ERROR("value does not exist");
        return false;
    }
    // Any other property is not the algorithm's: it goes back, unrefused,
    // to the caller's own handling.
    if (!IsLimitProperty(propertyIdentifier)) {
        return false;
    }
    // Without a configured kind there is no way to tell which primitive to decode or which
    // callback to ask, so the write is refused as an invalid datatype.
    if (!OutOfRangeValue::IsNumericKind(limitsKind_)) {
        BACNET_LOG_ERROR("Invalid datatype for BACnetOutOfRangeFaultAlgorithm=[%u]",
                         static_cast<unsigned>(limitsKind_));
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType);
        return false;
    }
    // Checked before decoding, because OfferLimitToHost calls the pointer without a null test. A
    // host that registered no callback for this kind makes the limits read-only for clients.
    const LimitCallback callback = FindLimitCallback(*callbacks, limitsKind_);
    if (!callback.registered) {
        BACNET_LOG_ERROR("missing %s to validate lowLimit, highLimit, and deadband properties", callback.name);
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kWriteAccessDenied);
        return false;
    }
    BACnetAbstractSyntaxType scratch;
    // The value must decode as the kind of the limits; a write does not change that kind. With
    // REAL limits, a value that yields no REAL is refused.
    const BACnetObjectBase* primitive = value->GetOrDecodePrimitiveByDatatype(limitsKind_, &scratch);
    if (primitive == nullptr) {
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType);
        return false;
    }
    OutOfRangeValue& limit = propertyIdentifier == BACnetPropertyIdentifier::kFaultHighLimit ? maximum_ : minimum_;
    // Starts as success so that a host which refuses without giving a reason can be recognised
    // below.
    std::uint32_t errorCode = BACnetErrorCode::kSuccess;
    if (!OfferLimitToHost(*callbacks, limit, *primitive, deviceInstance, objectType, objectInstance, propertyIdentifier,
                          useArrayIndex, arrayIndex, errorCode)) {
        // A refusal must not reach the client with a success code: when the host returns false and
        // leaves errorCode alone, write-access-denied is reported. A code the host did set is
        // passed on, always under the property error class.
        const std::uint32_t code =
            errorCode == BACnetErrorCode::kSuccess ? BACnetErrorCode::kWriteAccessDenied : errorCode;
        errorContainer->SetError(BACnetErrorClass::kProperty, static_cast<std::uint16_t>(code));
        return false;
    }
    // Stored after the host has accepted, so the limit used by Run and the host's own copy change
    // together.
    limit.SetFromPrimitive(limitsKind_, *primitive);
    return true;
}

AlarmAlgorithmResult BACnetOutOfRangeFaultAlgorithm::Run(const BACnetAbstractSyntaxType* monitoredValue,
                                                         std::uint16_t objectType, bool createEventValues,
                                                         std::unique_ptr<EventValues>* eventValues,
                                                         const BACnetAbstractSyntaxType* statusFlags) {
    // The value is stored before the status flags are taken, so it stays replaced even when the
    // flags are then refused and the run ends in an error.
    if (!SetMonitoredValue(monitoredValue, objectType)) {
        BACNET_LOG_ERROR("failed to set the monitoredValue");
        return AlarmAlgorithmResult::kError;
    }
    if (!TakeStatusFlags(statusFlags)) {
        return AlarmAlgorithmResult::kError;
    }
    const OutOfRangeValue& v = monitoredValue_;
    // Starting from the present reliability makes "no branch matched" the same as "no transition".
    std::uint16_t next = GetCurrentReliability();
    // Both limits count as normal because the comparisons with them are strict. With limits 10 and
    // 50, the values 10 and 50 give no fault, 9 gives kUnderRange and 51 gives kOverRange.
    switch (GetCurrentReliability()) {
        case BACnetReliability::kNoFaultDetected:
            if (v < minimum_) {
                next = BACnetReliability::kUnderRange;
            } else if (maximum_ < v) {
                next = BACnetReliability::kOverRange;
            }
            break;
        case BACnetReliability::kUnderRange:
            // A jump across the whole range goes straight to the opposite fault: with limits 10
            // and 50, a change from 5 to 60 yields one transition to kOverRange, without passing
            // through kNoFaultDetected.
            if (maximum_ < v) {
                next = BACnetReliability::kOverRange;
            } else if (minimum_ <= v && v <= maximum_) {
                // Leaving the fault requires the value to be within both limits, not merely no
                // longer above the maximum; a value that is still below the minimum keeps
                // kUnderRange.
                next = BACnetReliability::kNoFaultDetected;
            }
            break;
        case BACnetReliability::kOverRange:
            if (v < minimum_) {
                next = BACnetReliability::kUnderRange;
            } else if (minimum_ <= v && v <= maximum_) {
                next = BACnetReliability::kNoFaultDetected;
            }
            break;
        default:
            // A reliability this algorithm does not set stays.
            break;
    }
    // Repeated runs with a value in the same zone end here, so a lasting fault is reported once
    // and not on every run.
    if (next == GetCurrentReliability()) {
        return AlarmAlgorithmResult::kNoTransition;
    }
    return ChangeReliability(next, createEventValues, eventValues);
}

void BACnetOutOfRangeFaultAlgorithm::Reset() {
    BACnetFaultAlgorithm::Reset();
    // Makes the configuration checks in the other methods fail until ApplyFaultParameters supplies
    // limits again.
    limitsKind_ = kUnconfigured;
    // monitoredValue_ itself is not cleared, so this flag is what keeps HasConfigurationError from
    // comparing the old value's kind with newly applied limits.
    monitoredValueSet_ = false;
    minimum_.ClearValue();
    maximum_.ClearValue();
}

bool BACnetOutOfRangeFaultAlgorithm::CreateEventValues(std::unique_ptr<EventValues>& eventValues) {
    // Cleared first so that each failure below leaves the caller with null instead of values from
    // an earlier transition.
    eventValues.reset();
    if (!OutOfRangeValue::IsNumericKind(limitsKind_)) {
        BACNET_LOG_ERROR("invalid datatype");
        return false;
    }
    // The flags the object has after the transition.
    std::unique_ptr<EventValues> values = BuildChangeOfReliabilityEventValues();
    if (values == nullptr) {
        return false;
    }
    // Built from the value the last successful SetMonitoredValue stored, that is, the one Run has
    // just judged.
    const BACnetAbstractSyntaxType presentValue(monitoredValue_.NewPrimitive());
    if (!InsertChangeOfReliabilityPropertyValue(values.get(), BACnetPropertyIdentifier::kPresentValue, &presentValue)) {
        BACNET_LOG_ERROR("failed to insert the propertyValue into the changeOfReliability notification parameters");
        return false;
    }
    // Handed over once complete; until then the local pointer owns the values and frees them on an
    // early return.
    eventValues = std::move(values);
    return true;
}

// The decision rests on the datatype in the property's profile, so no value has to be read: a
// property qualifies when its datatype is one of the numeric kinds SetMonitoredValue accepts.
bool BACnetOutOfRangeFaultAlgorithm::CanObjectPropertyBeMonitoredByFault(std::uint16_t objectType,
                                                                         std::uint32_t propertyIdentifier) const {
    return ProfileAccepts(objectType, propertyIdentifier, [](const BACnetDBPropertyProfile& profile) {
        return OutOfRangeValue::IsNumericKind(profile.GetDatatype());
    });
}

bool BACnetOutOfRangeFaultAlgorithm::HasConfigurationError() const {
    // Needs both a stored value and configured limits; with either one absent there is nothing to
    // disagree with. An Unsigned value against REAL limits is an error even if the number itself
    // would fit.
    if (monitoredValueSet_ && limitsKind_ != kUnconfigured && monitoredValue_.GetKind() != limitsKind_) {
        return true;
    }
    // The kinds are compared first so that the ordering is applied to like kinds only. Equal
    // limits are allowed and leave a single normal value. With minimum 50 and maximum 10, a value
    // of 30 would make Run swing between kUnderRange and kOverRange each time, as it lies below
    // one limit and above the other.
    return minimum_.GetKind() == maximum_.GetKind() && maximum_ < minimum_;
}

// The counterpart of ApplyFaultParameters: it encodes the current limits, including those changed
// through SetProperty, and refuses while no kind is configured.
bool BACnetOutOfRangeFaultAlgorithm::BuildFaultParameters(BACnetFaultParameter* container) const {
    if (!HasContainer(container)) {
        return false;
    }
    if (!OutOfRangeValue::IsNumericKind(limitsKind_)) {
        BACNET_LOG_ERROR("fault-out-of-range normal value has datatype=[%u], which the min/max CHOICE cannot carry",
                         static_cast<unsigned>(limitsKind_));
        BACNET_LOG_ERROR("failed to build the fault-out-of-range normal values");
        return false;
    }
    std::unique_ptr<BACnetFaultParameterFaultOutOfRange> arm(new (std::nothrow) BACnetFaultParameterFaultOutOfRange());
    if (arm == nullptr) {
        BACNET_LOG_ERROR("Out of memory building the fault-out-of-range fault parameters");
        return false;
    }
    // If either limit cannot be filled in, the unique_ptr frees the half-built arm and the
    // container is left unchanged.
    if (!minimum_.FillParameterValue(arm->MinNormalValue()) || !maximum_.FillParameterValue(arm->MaxNormalValue())) {
        BACNET_LOG_ERROR("failed to build the fault-out-of-range normal values");
        return false;
    }
    // Comes after both values are filled in, so that the validity is worked out from the finished
    // contents.
    arm->UpdateValidity();
    // release() gives up ownership at the call, so the arm must not be used here afterwards.
    return container->SetParameterAndTakeControl(arm.release());
}

bool BACnetOutOfRangeFaultAlgorithm::ApplyFaultParameters(const BACnetFaultParameterBase* arm) {
    if (!AcceptsArm(arm)) {
        return false;
    }
    // The cast is unchecked and relies on AcceptsArm having passed above.
    const auto& parameters = static_cast<const BACnetFaultParameterFaultOutOfRange&>(*arm);
    const BACnetFaultParameterFaultOutOfRangeValue& low = parameters.MinNormalValue();
    const BACnetFaultParameterFaultOutOfRangeValue& high = parameters.MaxNormalValue();
    const BACnetObjectBase* lowChosen = low.GetChosen();
    const BACnetObjectBase* highChosen = high.GetChosen();
    // Handled apart from the next test so that the log tells empty parameters from mismatched
    // ones.
    if (lowChosen == nullptr && highChosen == nullptr) {
        BACNET_LOG_ERROR("fault-out-of-range normal values carry no CHOICE arm");
        return false;
    }
    // One limitsKind_ describes both limits, so they must arrive in the same kind: a REAL minimum
    // of 0 with an Unsigned maximum of 100 is refused, though the numbers could be compared. A
    // single missing limit is refused as well.
    if (lowChosen == nullptr || highChosen == nullptr || lowChosen->GetDatatype() != highChosen->GetDatatype()) {
        BACNET_LOG_ERROR("fault-out-of-range min/max normal values carry different CHOICE arms - refusing");
        return false;
    }
    const std::uint8_t kind = lowChosen->GetDatatype();
    if (!minimum_.SetFromPrimitive(kind, *lowChosen) || !maximum_.SetFromPrimitive(kind, *highChosen)) {
        BACNET_LOG_ERROR("fault-out-of-range normal values carry no CHOICE arm");
        return false;
    }
    // Set last, after both limits have been taken over, because this is the field the other
    // methods consult to decide whether the limits can be used.
    limitsKind_ = kind;
    return true;
}

}  // namespace ZyrBACnetStack
