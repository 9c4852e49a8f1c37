/*
 * Derives an object's fault state from the fault bit of a monitored Status_Flags bit string. Run
 * compares that bit with the current reliability and moves between no fault and MEMBER_FAULT when
 * they disagree. The reference to the monitored property is configuration: it arrives through
 * SetAlgorithmPropertyReference, either directly or by way of ApplyFaultParameters, and
 * BuildFaultParameters writes it back out. Run itself does not follow the reference; its caller
 * passes the value in.
 */
#include "stack/events/BACnetStatusFlagsFaultAlgorithm.h"

#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/parameters/BACnetFaultParameter.h"
#include "stack/parameters/BACnetFaultParameterFaultStatusFlags.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

// The fault bit is the second of Status_Flags.
constexpr std::uint32_t kFaultBit = 1;

}  // namespace

std::uint8_t BACnetStatusFlagsFaultAlgorithm::GetFaultType() const {
    return BACnetFaultType::kFaultStatusFlags;
}

// With bits 0100 (in-alarm, fault, overridden, out-of-service), bit 1 is set, so an object without
// a fault goes to MEMBER_FAULT. The next run with the same bits gives no transition, and 0000 then
// clears the fault. A reliability other than these two is left as it is.
AlarmAlgorithmResult BACnetStatusFlagsFaultAlgorithm::Run(const BACnetAbstractSyntaxType* monitoredValue, std::uint16_t,
                                                          bool createEventValues,
                                                          std::unique_ptr<EventValues>* eventValues,
                                                          const BACnetAbstractSyntaxType* statusFlags) {
    if (!IsUsableMonitoredValue(monitoredValue)) {
        return AlarmAlgorithmResult::kError;
    }
    // The returned pointer may refer to a value decoded into `scratch`, so `scratch` has to live
    // as long as `bits` is used.
    BACnetAbstractSyntaxType scratch;
    const auto* bits = static_cast<const BACnetPrimitiveBitSTRING*>(
        monitoredValue->GetOrDecodePrimitiveByDatatype(BACnetStackDatatype::kBitString, &scratch));
    // Bit 1 exists only in a string of two or more bits, so lengths 0 and 1 are refused before
    // GetBit is called.
    if (bits == nullptr || !bits->IsValid() || bits->GetLength() <= kFaultBit) {
        BACNET_LOG_ERROR("monitoredValue is not a valid StatusFlags bitstring");
        return AlarmAlgorithmResult::kError;
    }
    // These are the flags passed beside the monitored value, not the bits tested below. A failure
    // here ends the run before the reliability can change.
    if (!TakeStatusFlags(statusFlags)) {
        return AlarmAlgorithmResult::kError;
    }
    const bool faultBit = bits->GetBit(kFaultBit);
    const std::uint16_t reliability = GetCurrentReliability();
    if (reliability == BACnetReliability::kNoFaultDetected && faultBit) {
        return ChangeReliability(BACnetReliability::kMemberFault, createEventValues, eventValues);
    }
    if (reliability == BACnetReliability::kMemberFault && !faultBit) {
        return ChangeReliability(BACnetReliability::kNoFaultDetected, createEventValues, eventValues);
    }
    return AlarmAlgorithmResult::kNoTransition;
}

// The reference goes too, so BuildFaultParameters fails after a reset until a new one is set.
void BACnetStatusFlagsFaultAlgorithm::Reset() {
    BACnetFaultAlgorithm::Reset();
    statusFlagsReference_.Reset();
}

// Replaces whatever eventValues held before. When the values cannot be built it ends up null and
// the result is false.
bool BACnetStatusFlagsFaultAlgorithm::CreateEventValues(std::unique_ptr<EventValues>& eventValues) {
    eventValues = BuildChangeOfReliabilityEventValues();
    return eventValues != nullptr;
}

// The datatype is the sole criterion given here, so a bit string property other than Status_Flags
// meets it as well.
bool BACnetStatusFlagsFaultAlgorithm::CanObjectPropertyBeMonitoredByFault(std::uint16_t objectType,
                                                                          std::uint32_t propertyIdentifier) const {
    return ProfileAccepts(objectType, propertyIdentifier, [](const BACnetDBPropertyProfile& profile) {
        return profile.GetDatatype() == BACnetStackDatatype::kBitString;
    });
}

bool BACnetStatusFlagsFaultAlgorithm::BuildFaultParameters(BACnetFaultParameter* container) const {
    if (!HasContainer(container)) {
        return false;
    }
    if (!statusFlagsReference_.IsValid()) {
        BACNET_LOG_ERROR(
            "the fault-status-flags Fault_Parameters needs a status-flags-reference [0]; call "
            "SetAlgorithmPropertyReference first");
        return false;
    }
    std::unique_ptr<BACnetFaultParameterFaultStatusFlags> arm(new (std::nothrow)
                                                                  BACnetFaultParameterFaultStatusFlags());
    // The null test comes first, so running out of memory and a refused reference share one error
    // path. The arm is released to the container only when both steps succeeded.
    if (arm == nullptr ||
        !arm->SetStatusFlagsReference(statusFlagsReference_.GetObjectIdentifier().GetObjectType(),
                                      statusFlagsReference_.GetObjectIdentifier().GetObjectInstance(),
                                      statusFlagsReference_.GetPropertyIdentifier().GetValue(), false, 0, false, 0)) {
        BACNET_LOG_ERROR("failed to build the fault-status-flags fault parameters");
        return false;
    }
    return container->SetParameterAndTakeControl(arm.release());
}

bool BACnetStatusFlagsFaultAlgorithm::SetAlgorithmPropertyReference(
    const BACnetDeviceObjectPropertyReference& reference) {
    return CopyReference(reference, statusFlagsReference_,
                         "the fault-status-flags status-flags-reference [0] is not a valid reference");
}

bool BACnetStatusFlagsFaultAlgorithm::HasAlgorithmPropertyReference() const {
    return true;
}

// AcceptsArm has to succeed before the cast, since it vouches for the arm being there and of this
// type. The reference then takes the same validated route as one set directly.
bool BACnetStatusFlagsFaultAlgorithm::ApplyFaultParameters(const BACnetFaultParameterBase* arm) {
    return AcceptsArm(arm) &&
           SetAlgorithmPropertyReference(
               static_cast<const BACnetFaultParameterFaultStatusFlags&>(*arm).StatusFlagsReference());
}

}  // namespace ZyrBACnetStack
