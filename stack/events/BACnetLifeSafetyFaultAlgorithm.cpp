/*
 * Finds a fault when the monitored state is in the configured list, and signals again when the
 * mode changes while the fault lasts. SetMode only stores the mode; the next Run compares it with
 * the mode noted at the last transition to fault. Run moves through ChangeReliabilityFor of the
 * base class, and AppendEventValues adds the mode to the values that class builds.
 * ApplyFaultParameters loads the list and the mode reference, and BuildFaultParameters writes them
 * out again.
 */
#include "stack/events/BACnetLifeSafetyFaultAlgorithm.h"

#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetLifeSafetyEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/parameters/BACnetFaultParameter.h"
#include "stack/parameters/BACnetFaultParameterFaultLifeSafety.h"

#include <array>
#include <new>

namespace ZyrBACnetStack {

std::uint8_t BACnetLifeSafetyFaultAlgorithm::GetFaultType() const {
    return BACnetFaultType::kFaultLifeSafety;
}

AlarmAlgorithmResult BACnetLifeSafetyFaultAlgorithm::Run(const BACnetAbstractSyntaxType* monitoredValue,
                                                         std::uint16_t objectType, bool createEventValues,
                                                         std::unique_ptr<EventValues>* eventValues,
                                                         const BACnetAbstractSyntaxType* statusFlags) {
    std::uint32_t state = 0;
    if (!TakeStateAndStatusFlags(monitoredValue, statusFlags, state)) {
        return AlarmAlgorithmResult::kError;
    }
    // With no configured states nothing is listed, so the algorithm never enters a fault and ends
    // one it is in.
    const bool listed = faultValues_.Contains(state);
    const std::uint16_t reliability = GetCurrentReliability();
    if (reliability == BACnetReliability::kNoFaultDetected && listed) {
        // Notes the mode this transition reports, and whether it was known at all, as the base for
        // spotting a later change.
        notifiedMode_ = currentMode_;
        notifiedModeKnown_ = currentModeKnown_;
        return ChangeReliabilityFor(*monitoredValue, objectType, BACnetReliability::kMultiStateFault, createEventValues,
                                    eventValues);
    }
    // A reliability other than these two was not set by this algorithm's rule and is left alone.
    // Below this point the object is in MULTI_STATE_FAULT.
    if (reliability != BACnetReliability::kMultiStateFault) {
        return AlarmAlgorithmResult::kNoTransition;
    }
    if (!listed) {
        return ChangeReliabilityFor(*monitoredValue, objectType, BACnetReliability::kNoFaultDetected, createEventValues,
                                    eventValues);
    }
    // Still in fault: only a mode change between two known modes counts. If the fault began in
    // mode 1 and SetMode(3) follows, the next Run makes a transition to the same reliability, and
    // the Run after it makes none. A mode that was unknown when the fault began gives nothing to
    // compare with.
    if (currentModeKnown_ && notifiedModeKnown_ && currentMode_ != notifiedMode_) {
        // Updated with the transition, or each later Run would report the same change again.
        notifiedMode_ = currentMode_;
        return ChangeReliabilityFor(*monitoredValue, objectType, BACnetReliability::kMultiStateFault, createEventValues,
                                    eventValues);
    }
    return AlarmAlgorithmResult::kNoTransition;
}

// Drops the configuration as well as the run state: afterwards the list is empty, and
// BuildFaultParameters fails until a mode reference is set again.
void BACnetLifeSafetyFaultAlgorithm::Reset() {
    BACnetFaultValueAlgorithm::Reset();
    faultValues_.Clear();
    currentMode_ = 0;
    currentModeKnown_ = false;
    notifiedMode_ = 0;
    notifiedModeKnown_ = false;
    modeReference_.Reset();
}

bool BACnetLifeSafetyFaultAlgorithm::CanObjectPropertyBeMonitoredByFault(std::uint16_t objectType,
                                                                         std::uint32_t propertyIdentifier) const {
    // Accepts the same two datatypes that Run can read a state from, so a property allowed here
    // does not fail there for its type.
    return ProfileAccepts(objectType, propertyIdentifier, &IsStateProfile);
}

bool BACnetLifeSafetyFaultAlgorithm::BuildFaultParameters(BACnetFaultParameter* container) const {
    if (!HasContainer(container)) {
        return false;
    }
    // The reference is mandatory, while the list of fault values may be empty; the loop below then
    // adds nothing.
    if (!modeReference_.IsValid()) {
        BACNET_LOG_ERROR(
            "the fault-life-safety Fault_Parameters needs a mode-property-reference [1]; call "
            "SetAlgorithmPropertyReference first");
        return false;
    }
    std::unique_ptr<BACnetFaultParameterFaultLifeSafety> arm(new (std::nothrow) BACnetFaultParameterFaultLifeSafety());
    if (arm == nullptr) {
        BACNET_LOG_ERROR("Out of memory building the fault-life-safety fault parameters");
        return false;
    }
    if (!arm->SetModePropertyReference(modeReference_.GetObjectIdentifier().GetObjectType(),
                                       modeReference_.GetObjectIdentifier().GetObjectInstance(),
                                       modeReference_.GetPropertyIdentifier().GetValue(), false, 0, false, 0)) {
        BACNET_LOG_ERROR("failed to build the fault-life-safety fault parameters");
        return false;
    }
    for (std::size_t index = 0; index < faultValues_.GetCount(); ++index) {
        auto* faultValue = new (std::nothrow) BACnetLifeSafetyState(faultValues_.GetState(index));
        if (faultValue == nullptr) {
            BACNET_LOG_ERROR("failed to build a fault-life-safety fault value");
            return false;
        }
        if (!arm->InsertFaultValueAndTakeControl(faultValue)) {
            BACNET_LOG_ERROR("failed to store a fault-life-safety fault value");
            return false;
        }
    }
    // Done last, when the reference and all fault values are in place, and before the container
    // takes the arm.
    arm->UpdateValidity();
    return container->SetParameterAndTakeControl(arm.release());
}

bool BACnetLifeSafetyFaultAlgorithm::SetAlgorithmPropertyReference(
    const BACnetDeviceObjectPropertyReference& reference) {
    return CopyReference(reference, modeReference_,
                         "the fault-life-safety mode-property-reference [1] is not a valid reference");
}

bool BACnetLifeSafetyFaultAlgorithm::HasAlgorithmPropertyReference() const {
    return true;
}

bool BACnetLifeSafetyFaultAlgorithm::ApplyFaultParameters(const BACnetFaultParameterBase* arm) {
    if (!AcceptsArm(arm)) {
        return false;
    }
    // The cast relies on AcceptsArm having let the arm through; keep that check first.
    const auto& parameters = static_cast<const BACnetFaultParameterFaultLifeSafety&>(*arm);
    if (!SetAlgorithmPropertyReference(parameters.ModePropertyReference())) {
        return false;
    }
    const auto& list = parameters.ListOfFaultValues();
    const std::size_t count = list.GetNumberOfElements();
    // Must come before the copy, because `collected` has exactly 64 slots: 64 values fit, and a
    // 65th would be written past its end.
    if (count > BACnetFaultStateSet::kMaxStates) {
        BACNET_LOG_ERROR("fault-life-safety written with more than [%u] fault values",
                         static_cast<unsigned>(BACnetFaultStateSet::kMaxStates));
        return false;
    }
    std::array<std::uint32_t, BACnetFaultStateSet::kMaxStates> collected{};
    for (std::size_t index = 0; index < count; ++index) {
        collected[index] = list.GetElementAtOffset(index)->GetValue();
    }
    // Replaces the former list as a whole, so an arm with no values empties it.
    return faultValues_.Assign(collected.data(), count);
}

// Makes no transition by itself; a change takes effect at the next Run.
void BACnetLifeSafetyFaultAlgorithm::SetMode(std::uint32_t mode) {
    currentMode_ = mode;
    currentModeKnown_ = true;
}

bool BACnetLifeSafetyFaultAlgorithm::AppendEventValues(EventValues& eventValues) const {
    // An unknown mode is no error: the event values then simply go out without one. Returning
    // false would make CreateEventValues fail.
    if (!currentModeKnown_) {
        return true;
    }
    const BACnetAbstractSyntaxType mode(new (std::nothrow) BACnetPrimitiveENUM(currentMode_));
    return InsertChangeOfReliabilityPropertyValue(&eventValues, BACnetPropertyIdentifier::kMode, &mode);
}

}  // namespace ZyrBACnetStack
