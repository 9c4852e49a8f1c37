/*
 * Treats a monitored list as a fault while it has any content, and signals again each time its
 * content changes. Two copies of the list are kept: previousFaults_ is what the next Run compares
 * with, and currentFaults_ is what CreateEventValues reports. Run refreshes them as part of a
 * transition, so event values can be built only after a Run that made one. The only configured
 * parameter is the reference to the list.
 */
#include "stack/events/BACnetListedFaultAlgorithm.h"

#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/BACnetStackMemoryBuffer.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/parameters/BACnetFaultParameter.h"
#include "stack/parameters/BACnetFaultParameterFaultListed.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

// A copy of `holder` owned by the caller; null (logged) when memory runs out.
std::unique_ptr<BACnetAbstractSyntaxType> CopyOf(const BACnetAbstractSyntaxType& holder, BACnetLogSite site) {
    std::unique_ptr<BACnetAbstractSyntaxType> copy(new (std::nothrow) BACnetAbstractSyntaxType(holder));
    // The allocation can succeed while copying the content fails, which shows as an invalid copy
    // of a valid holder. A copy that is invalid like its source is accepted.
    if (copy == nullptr || copy->IsValid() != holder.IsValid()) {
        BACNET_LOG_ERROR_AT(site, "Out of memory copying the list of faults");
        return nullptr;
    }
    return copy;
}

}  // namespace

std::uint8_t BACnetListedFaultAlgorithm::GetFaultType() const {
    return BACnetFaultType::kFaultListed;
}

AlarmAlgorithmResult BACnetListedFaultAlgorithm::Run(const BACnetAbstractSyntaxType* monitoredValue, std::uint16_t,
                                                     bool createEventValues, std::unique_ptr<EventValues>* eventValues,
                                                     const BACnetAbstractSyntaxType* statusFlags) {
    // The order matters: the status flags are taken only when the monitored value is usable, so a
    // bad value leaves them untouched.
    if (!IsUsableMonitoredValue(monitoredValue) || !TakeStatusFlags(statusFlags)) {
        return AlarmAlgorithmResult::kError;
    }
    // The holder can carry the list as objects or as encoded octets, so both must be zero. A
    // holder with 0 objects but 6 octets still lists faults.
    const bool empty = monitoredValue->GetNumberOfObjects() == 0 && monitoredValue->GetEncodedBuffer().GetLength() == 0;
    const std::uint16_t reliability = GetCurrentReliability();
    if (reliability == BACnetReliability::kNoFaultDetected) {
        if (empty) {
            return AlarmAlgorithmResult::kNoTransition;
        }
        // Kept so that the next Run can tell an unchanged list from a new one.
        previousFaults_ = CopyOf(*monitoredValue, BACNET_LOG_SITE);
        return ChangeReliabilityWith(*monitoredValue, BACnetReliability::kFaultsListed, createEventValues, eventValues);
    }
    // Another reliability does not belong to this algorithm and stays. Below this point the object
    // is in FAULTS_LISTED.
    if (reliability != BACnetReliability::kFaultsListed) {
        return AlarmAlgorithmResult::kNoTransition;
    }
    // Tested before previousFaults_ is needed, so an emptied list ends the fault even when no
    // earlier list is remembered.
    if (empty) {
        previousFaults_.reset();
        return ChangeReliabilityWith(*monitoredValue, BACnetReliability::kNoFaultDetected, createEventValues,
                                     eventValues);
    }
    // Without the list of the last transition, for example because its copy could not be made, a
    // change cannot be told from a repeat.
    if (previousFaults_ == nullptr) {
        BACNET_LOG_ERROR("previousFaultsListed is NULL");
        return AlarmAlgorithmResult::kError;
    }
    // The same list again is no news. If the list held one fault and now holds two, the comparison
    // fails and a new transition to FAULTS_LISTED follows.
    if (monitoredValue->IsEqual(previousFaults_.get())) {
        return AlarmAlgorithmResult::kNoTransition;
    }
    // Replaced before the transition, or the next Run would compare with the outdated list and
    // report the same change again.
    previousFaults_ = CopyOf(*monitoredValue, BACNET_LOG_SITE);
    return ChangeReliabilityWith(*monitoredValue, BACnetReliability::kFaultsListed, createEventValues, eventValues);
}

AlarmAlgorithmResult BACnetListedFaultAlgorithm::ChangeReliabilityWith(const BACnetAbstractSyntaxType& faults,
                                                                       std::uint16_t reliability,
                                                                       bool createEventValues,
                                                                       std::unique_ptr<EventValues>* eventValues) {
    // Set before ChangeReliability, because CreateEventValues reads it. It is also set on the
    // return to normal, where the reported list is the empty one.
    currentFaults_ = CopyOf(faults, BACNET_LOG_SITE);
    return ChangeReliability(reliability, createEventValues, eventValues);
}

// Clears the reference along with both copies, so BuildFaultParameters fails until a new reference
// is set.
void BACnetListedFaultAlgorithm::Reset() {
    BACnetFaultAlgorithm::Reset();
    currentFaults_.reset();
    previousFaults_.reset();
    faultListReference_.Reset();
}

bool BACnetListedFaultAlgorithm::CreateEventValues(std::unique_ptr<EventValues>& eventValues) {
    eventValues.reset();
    // Null until a Run has made a transition, and again after Reset.
    if (currentFaults_ == nullptr) {
        BACNET_LOG_ERROR("monitoredValue does not exist - CreateEventValues called before a successful Run()");
        return false;
    }
    // The flags the object has after the transition.
    std::unique_ptr<EventValues> values = BuildChangeOfReliabilityEventValues();
    if (values == nullptr) {
        return false;
    }
    // Reported under Fault_Signals whatever the object type, which Run receives but does not use.
    if (!InsertChangeOfReliabilityPropertyValue(values.get(), BACnetPropertyIdentifier::kFaultSignals,
                                                currentFaults_.get())) {
        BACNET_LOG_ERROR("failed to insert the propertyValue into the changeOfReliability notification parameters");
        return false;
    }
    // Handed over only when complete; on each failure above the caller is left with null.
    eventValues = std::move(values);
    return true;
}

bool BACnetListedFaultAlgorithm::CanObjectPropertyBeMonitoredByFault(std::uint16_t objectType,
                                                                     std::uint32_t propertyIdentifier) const {
    // Being a list is the only test here; the datatype of its elements is not looked at.
    return ProfileAccepts(objectType, propertyIdentifier,
                          [](const BACnetDBPropertyProfile& profile) { return profile.IsList(); });
}

bool BACnetListedFaultAlgorithm::BuildFaultParameters(BACnetFaultParameter* container) const {
    if (!HasContainer(container)) {
        return false;
    }
    if (!faultListReference_.IsValid()) {
        BACNET_LOG_ERROR(
            "the fault-listed Fault_Parameters needs a fault-list-reference [0]; call SetAlgorithmPropertyReference "
            "first");
        return false;
    }
    std::unique_ptr<BACnetFaultParameterFaultListed> arm(new (std::nothrow) BACnetFaultParameterFaultListed());
    // The null test comes first, so the arm is used only when it was allocated; both failures
    // share one message.
    if (arm == nullptr ||
        !arm->SetFaultListReference(faultListReference_.GetObjectIdentifier().GetObjectType(),
                                    faultListReference_.GetObjectIdentifier().GetObjectInstance(),
                                    faultListReference_.GetPropertyIdentifier().GetValue(), false, 0, false, 0)) {
        BACNET_LOG_ERROR("failed to build the fault-listed fault parameters");
        return false;
    }
    // The container takes over the arm, hence the release.
    return container->SetParameterAndTakeControl(arm.release());
}

bool BACnetListedFaultAlgorithm::SetAlgorithmPropertyReference(const BACnetDeviceObjectPropertyReference& reference) {
    return CopyReference(reference, faultListReference_,
                         "the fault-listed fault-list-reference [0] is not a valid reference");
}

bool BACnetListedFaultAlgorithm::HasAlgorithmPropertyReference() const {
    return true;
}

bool BACnetListedFaultAlgorithm::ApplyFaultParameters(const BACnetFaultParameterBase* arm) {
    // AcceptsArm must stay on the left: the cast on the right is evaluated only when it has
    // accepted the arm.
    return AcceptsArm(arm) && SetAlgorithmPropertyReference(
                                  static_cast<const BACnetFaultParameterFaultListed&>(*arm).FaultListReference());
}

}  // namespace ZyrBACnetStack
