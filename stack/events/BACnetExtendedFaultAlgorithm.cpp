/*
 * Implements a fault algorithm whose verdict comes from a stored flag rather than from the
 * monitored value, beside a vendor configuration that is kept so it can be given back.
 * ApplyFaultParameters checks and copies an incoming arm, and BuildFaultParameters turns the
 * stored copy into a new arm. Run compares the flag with the current reliability and makes a
 * transition only where the two disagree. The vendor configuration has no influence on Run.
 */
#include "stack/events/BACnetExtendedFaultAlgorithm.h"

#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/parameters/BACnetFaultParameter.h"
#include "stack/parameters/BACnetFaultParameterFaultExtended.h"

#include <new>
#include <utility>

namespace ZyrBACnetStack {

std::uint8_t BACnetExtendedFaultAlgorithm::GetFaultType() const {
    return BACnetFaultType::kFaultExtended;
}

AlarmAlgorithmResult BACnetExtendedFaultAlgorithm::Run(const BACnetAbstractSyntaxType*, std::uint16_t,
                                                       bool createEventValues,
                                                       std::unique_ptr<EventValues>* eventValues,
                                                       const BACnetAbstractSyntaxType* statusFlags) {
    // The flags come first because the event values of a transition carry the overridden and
    // out-of-service flags stored here; a refused holder ends the run with the reliability
    // unchanged.
    if (!TakeStatusFlags(statusFlags)) {
        return AlarmAlgorithmResult::kError;
    }
    const std::uint16_t reliability = GetCurrentReliability();
    // With the flag set and reliability 0, this moves to the default 7 and gives kToFault; a
    // second run then finds 7 with the flag still set, matches neither condition and gives
    // kNoTransition.
    if (reliability == BACnetReliability::kNoFaultDetected && faultFlag_) {
        return ChangeReliability(reportedReliability_, createEventValues, eventValues);
    }
    if (reliability != BACnetReliability::kNoFaultDetected && !faultFlag_) {
        return ChangeReliability(BACnetReliability::kNoFaultDetected, createEventValues, eventValues);
    }
    return AlarmAlgorithmResult::kNoTransition;
}

void BACnetExtendedFaultAlgorithm::Reset() {
    BACnetFaultAlgorithm::Reset();
    faultFlag_ = false;
    reportedReliability_ = kDefaultReportedReliability;
    vendorIdentifier_ = 0;
    extendedFaultType_ = 0;
    configured_ = false;
    parameters_.clear();
}

bool BACnetExtendedFaultAlgorithm::CreateEventValues(std::unique_ptr<EventValues>& eventValues) {
    eventValues = BuildChangeOfReliabilityEventValues();
    return eventValues != nullptr;
}

bool BACnetExtendedFaultAlgorithm::CanObjectPropertyBeMonitoredByFault(std::uint16_t, std::uint32_t) const {
    return true;
}

bool BACnetExtendedFaultAlgorithm::BuildFaultParameters(BACnetFaultParameter* container) const {
    if (!HasContainer(container)) {
        return false;
    }
    // Tells a configured vendor identifier of 0 from one that was never set, since
    // vendorIdentifier_ is 0 in both cases.
    if (!configured_) {
        BACNET_LOG_ERROR(
            "the fault-extended Fault_Parameters needs a vendor-id and extended-fault-type; call "
            "SetExtendedFaultParameters first");
        return false;
    }
    // The arm is filled apart from the container, so a failure on the way frees the partial arm
    // and leaves the container as it was.
    std::unique_ptr<BACnetFaultParameterFaultExtended> arm(new (std::nothrow) BACnetFaultParameterFaultExtended());
    if (arm == nullptr || !arm->SetVendorId(vendorIdentifier_) || !arm->SetExtendedFaultType(extendedFaultType_)) {
        BACNET_LOG_ERROR("failed to build the fault-extended fault parameters");
        return false;
    }
    for (const auto& parameter : parameters_) {
        if (!arm->InsertParameterAndTakeControl(
                static_cast<BACnetEventParameterExtendedParameter*>(parameter->Clone()))) {
            BACNET_LOG_ERROR("failed to store a fault-extended parameter");
            return false;
        }
    }
    arm->UpdateValidity();
    return container->SetParameterAndTakeControl(arm.release());
}

bool BACnetExtendedFaultAlgorithm::ApplyFaultParameters(const BACnetFaultParameterBase* arm) {
    if (!AcceptsArm(arm)) {
        return false;
    }
    const auto& extended = static_cast<const BACnetFaultParameterFaultExtended&>(*arm);
    // Checked before the narrowing cast below, which would turn 65536 into 0.
    if (extended.GetVendorId() > BACnetFaultParameterFaultExtended::kMaxVendorId) {
        BACNET_LOG_ERROR("fault-extended vendorId=[%u] exceeds Unsigned16",
                         static_cast<unsigned>(extended.GetVendorId()));
        return false;
    }
    const std::size_t count = extended.GetParameterCount();
    if (count > kMaxParameters) {
        BACNET_LOG_ERROR("fault-extended pParameters size=[%zu] exceeds the maximum of [%u]", count,
                         static_cast<unsigned>(kMaxParameters));
        return false;
    }
    // Copies gather in a local list, so a refusal at a later element leaves the previous
    // configuration whole; an arm without parameters gives an empty list and is accepted.
    std::vector<std::unique_ptr<BACnetEventParameterExtendedParameter>> parameters;
    parameters.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        const BACnetEventParameterExtendedParameter* parameter = extended.GetParameter(index);
        if (parameter->IsReference() || parameter->GetPrimitive() == nullptr) {
            BACNET_LOG_ERROR("fault-extended pParameters element [%u] is a reference, which this algorithm cannot hold",
                             static_cast<unsigned>(index));
            return false;
        }
        std::unique_ptr<BACnetEventParameterExtendedParameter> copy(
            static_cast<BACnetEventParameterExtendedParameter*>(parameter->Clone()));
        if (copy == nullptr || !copy->IsValid()) {
            BACNET_LOG_ERROR("failed to wrap a fault-extended parameter");
            BACNET_LOG_ERROR("failed to store a written fault-extended parameter");
            return false;
        }
        parameters.push_back(std::move(copy));
    }
    // Past this point nothing is refused, so the four configuration members change together; the
    // fault flag and the current reliability stay as they are.
    vendorIdentifier_ = static_cast<std::uint16_t>(extended.GetVendorId());
    extendedFaultType_ = extended.GetExtendedFaultType();
    configured_ = true;
    parameters_ = std::move(parameters);
    return true;
}

}  // namespace ZyrBACnetStack
