/*
 * Decides whether an object is in fault by looking its monitored state up in a configured set of
 * fault values, and converts that set to and from Fault_Parameters. ApplyFaultParameters reads a
 * written list into faultValues_ and remembers which BACnetPropertyStates alternative it used;
 * BuildFaultParameters needs that alternative to write the same list back, since the set itself
 * holds bare numbers. Run compares the set with the current reliability and reports a transition
 * only when the two disagree. The helpers at the top move a state between its two classes by
 * encoding it and decoding the octets again.
 */
#include "stack/events/BACnetStateFaultAlgorithm.h"

#include "stack/datatypes/BACnetPropertyStates.h"
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackUnknownAPDU.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/parameters/BACnetFaultParameter.h"
#include "stack/parameters/BACnetFaultParameterFaultState.h"
#include "stack/parameters/BACnetPropertyStatesValue.h"

#include <array>
#include <new>

namespace ZyrBACnetStack {

namespace {

// Room for one encoded state: a context tag of up to three octets and an
// Unsigned or Enumerated of up to five.
constexpr std::uint16_t kStateOctets = 16;

// The state that a fault value of the parameters carries, read as a
// BACnetPropertyStates; false when it is not one the stack holds.
bool ReadPropertyState(const BACnetPropertyStatesValue& element, BACnetPropertyStates& state) {
    // The two classes share no direct conversion here, so the wire form serves as the bridge.
    // Length 0 means the encoding failed, and decoding must use up exactly the octets written; a
    // partial read counts as a failure.
    std::array<std::uint8_t, kStateOctets> octets{};
    BACnetStackErrorContainer errors;
    const std::uint16_t length = element.Encode(octets.data(), kStateOctets, &errors);
    return length != 0 && state.Decode(octets.data(), length, &errors) == length;
}

// The numeric value of a BOOLEAN (0 or 1), Unsigned or Enumerated state.
bool NumericState(const BACnetPropertyStates& state, std::uint32_t& value) {
    // The datatype is checked before each cast, which is what makes the static_cast valid. When
    // the result is false, `value` is left as the caller set it.
    const BACnetObjectBase* held = state.GetValue();
    if (held == nullptr) {
        return false;
    }
    switch (held->GetDatatype()) {
        case BACnetStackDatatype::kBoolean:
            value = static_cast<const BACnetPrimitiveBOOL*>(held)->GetValue() ? 1 : 0;
            return true;
        case BACnetStackDatatype::kUnsignedInteger:
            value = static_cast<const BACnetPrimitiveUINT*>(held)->GetValue();
            return true;
        case BACnetStackDatatype::kEnumerated:
            value = static_cast<const BACnetPrimitiveENUM*>(held)->GetValue();
            return true;
        default:
            return false;
    }
}

// A new fault value of the parameters, owned by the caller, holding `state`
// as it goes on the wire; null when it cannot be written.
BACnetPropertyStatesValue* NewPropertyStatesValue(const BACnetPropertyStates& state) {
    std::array<std::uint8_t, kStateOctets> octets{};
    BACnetStackErrorContainer errors;
    const std::uint16_t length = state.Encode(octets.data(), kStateOctets, &errors);
    std::unique_ptr<BACnetPropertyStatesValue> element(new (std::nothrow) BACnetPropertyStatesValue());
    // A short decode is refused like a failed one, and the unique_ptr then frees the element. Only
    // the success path marks it valid and releases it to the caller.
    if (length == 0 || element == nullptr || element->Decode(octets.data(), length, &errors) != length) {
        return nullptr;
    }
    element->SetValid(true);
    return element.release();
}

}  // namespace

std::uint8_t BACnetStateFaultAlgorithm::GetFaultType() const {
    return BACnetFaultType::kFaultState;
}

// Only two changes are reported: no fault to MULTI_STATE_FAULT when the value is listed, and back
// when it no longer is. With fault values 3 and 5, a change from 1 to 3 enters the fault, 3 to 5
// gives no transition because 5 is listed too, and 5 to 1 clears it. Any other current reliability
// is left alone by this algorithm.
AlarmAlgorithmResult BACnetStateFaultAlgorithm::Run(const BACnetAbstractSyntaxType* monitoredValue,
                                                    std::uint16_t objectType, bool createEventValues,
                                                    std::unique_ptr<EventValues>* eventValues,
                                                    const BACnetAbstractSyntaxType* statusFlags) {
    std::uint32_t state = 0;
    // This has to come first: both branches below dereference monitoredValue, so they rely on the
    // helper failing for a value that cannot be used.
    if (!TakeStateAndStatusFlags(monitoredValue, statusFlags, state)) {
        return AlarmAlgorithmResult::kError;
    }
    const bool listed = faultValues_.Contains(state);
    const std::uint16_t reliability = GetCurrentReliability();
    if (reliability == BACnetReliability::kNoFaultDetected && listed) {
        return ChangeReliabilityFor(*monitoredValue, objectType, BACnetReliability::kMultiStateFault, createEventValues,
                                    eventValues);
    }
    if (reliability == BACnetReliability::kMultiStateFault && !listed) {
        return ChangeReliabilityFor(*monitoredValue, objectType, BACnetReliability::kNoFaultDetected, createEventValues,
                                    eventValues);
    }
    return AlarmAlgorithmResult::kNoTransition;
}

// Forgetting the alternative along with the values means that BuildFaultParameters refuses until a
// non-empty list has been applied again.
void BACnetStateFaultAlgorithm::Reset() {
    BACnetFaultValueAlgorithm::Reset();
    faultValues_.Clear();
    propertyStatesType_ = 0;
    propertyStatesTypeKnown_ = false;
}

bool BACnetStateFaultAlgorithm::CanObjectPropertyBeMonitoredByFault(std::uint16_t objectType,
                                                                    std::uint32_t propertyIdentifier) const {
    return ProfileAccepts(objectType, propertyIdentifier, &IsStateProfile);
}

bool BACnetStateFaultAlgorithm::BuildFaultParameters(BACnetFaultParameter* container) const {
    if (!HasContainer(container)) {
        return false;
    }
    // Zero is only the initial content of propertyStatesType_, so the separate flag decides
    // whether it means anything. The check applies to an empty set as well.
    if (!propertyStatesTypeKnown_) {
        BACNET_LOG_ERROR(
            "the fault-state Fault_Parameters needs a BACnetPropertyStates type; call SetFaultStatePropertyStatesType "
            "first");
        return false;
    }
    std::unique_ptr<BACnetFaultParameterFaultState> arm(new (std::nothrow) BACnetFaultParameterFaultState());
    if (arm == nullptr) {
        BACNET_LOG_ERROR("Out of memory building the fault-state fault parameters");
        return false;
    }
    for (std::size_t index = 0; index < faultValues_.GetCount(); ++index) {
        const std::uint32_t value = faultValues_.GetState(index);
        BACnetPropertyStates state;
        bool built = false;
        // The set stores each state as a plain 32-bit number, so the remembered alternative
        // selects the setter: 1 becomes TRUE for a Boolean list, 1 for an Unsigned list, and
        // enumeration value 1 for the others.
        if (propertyStatesType_ == BACnetPropertyStates::kBooleanValue) {
            built = state.SetBooleanValue(value != 0);
        } else if (propertyStatesType_ == BACnetPropertyStates::kUnsignedValue) {
            built = state.SetUnsignedIntegerValue(value);
        } else {
            built = state.SetEnumeratedValue(propertyStatesType_, value);
        }
        if (!built) {
            BACNET_LOG_ERROR("failed to build a fault-state fault value for propertyStatesType=[%u]",
                             static_cast<unsigned>(propertyStatesType_));
            return false;
        }
        if (!arm->InsertFaultValueAndTakeControl(NewPropertyStatesValue(state))) {
            BACNET_LOG_ERROR("failed to store a fault-state fault value");
            return false;
        }
    }
    // Validity is brought up to date after the last insertion and before the container takes over
    // the arm. On the earlier error returns, the unique_ptr frees a partly filled arm.
    arm->UpdateValidity();
    return container->SetParameterAndTakeControl(arm.release());
}

// The list is gathered in a local array and assigned only after each element has been read, so a
// refused list leaves the previous fault values and their alternative in force. The first element
// fixes the alternative that the rest must share.
bool BACnetStateFaultAlgorithm::ApplyFaultParameters(const BACnetFaultParameterBase* arm) {
    if (!AcceptsArm(arm)) {
        return false;
    }
    const auto& list = static_cast<const BACnetFaultParameterFaultState&>(*arm).ListOfFaultValues();
    std::array<std::uint32_t, BACnetFaultStateSet::kMaxStates> collected{};
    std::uint32_t type = 0;
    const std::size_t count = list.GetNumberOfElements();
    for (std::size_t index = 0; index < count; ++index) {
        BACnetPropertyStates state;
        std::uint32_t value = 0;
        const bool readable = ReadPropertyState(*list.GetElementAtOffset(index), state);
        if (readable && index == 0) {
            type = state.GetType();
        } else if (readable && state.GetType() != type) {
            BACNET_LOG_ERROR("fault-state written with mixed BACnetPropertyStates arms ([%u] and [%u])",
                             static_cast<unsigned>(type), static_cast<unsigned>(state.GetType()));
            return false;
        }
        // This check must stay ahead of the write to `collected`: index kMaxStates is one past its
        // last slot. A list of exactly kMaxStates values never gets here with that index and is
        // accepted.
        if (index == BACnetFaultStateSet::kMaxStates) {
            BACNET_LOG_ERROR("fault-state written with more than [%u] fault values",
                             static_cast<unsigned>(BACnetFaultStateSet::kMaxStates));
            return false;
        }
        if (!readable || !NumericState(state, value)) {
            BACNET_LOG_ERROR("fault-state fault value [%u] holds no readable numeric state",
                             static_cast<unsigned>(index));
            return false;
        }
        collected[index] = value;
    }
    faultValues_.Assign(collected.data(), count);
    // An empty list names no alternative, so the one already known is kept. After a list of
    // Unsigned values and then an empty one, the set is empty, yet BuildFaultParameters can still
    // write an empty list.
    if (count != 0) {
        propertyStatesType_ = type;
        propertyStatesTypeKnown_ = true;
    }
    return true;
}

}  // namespace ZyrBACnetStack
