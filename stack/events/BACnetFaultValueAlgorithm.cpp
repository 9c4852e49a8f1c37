/*
 * Remembers the monitored value behind a reliability transition so that the event values can
 * report it. A derived Run checks its input with TakeStateAndStatusFlags and moves through
 * ChangeReliabilityFor, which stores the value and its property. CreateEventValues then reads that
 * pair and lets the derived class add more.
 */
#include "stack/events/BACnetFaultValueAlgorithm.h"

#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/events/BACnetFaultStateSet.h"

namespace ZyrBACnetStack {

bool BACnetFaultValueAlgorithm::CreateEventValues(std::unique_ptr<EventValues>& eventValues) {
    eventValues.reset();
    std::unique_ptr<EventValues> values = BuildChangeOfReliabilityEventValues();
    if (values == nullptr) {
        return false;
    }
    // The value goes in only when its copy is valid and its property is known. Otherwise, as after
    // Reset, the event values are built without it and the call can still succeed.
    if (lastMonitoredValue_.IsValid() && monitoredProperty_ != kNoMonitoredProperty &&
        !InsertChangeOfReliabilityPropertyValue(values.get(), monitoredProperty_, &lastMonitoredValue_)) {
        return false;
    }
    if (!AppendEventValues(*values)) {
        return false;
    }
    // Handed out only when complete, so a failed call leaves the caller with null.
    eventValues = std::move(values);
    return true;
}

void BACnetFaultValueAlgorithm::Reset() {
    BACnetFaultAlgorithm::Reset();
    lastMonitoredValue_.Reset();
    monitoredProperty_ = kNoMonitoredProperty;
}

AlarmAlgorithmResult BACnetFaultValueAlgorithm::ChangeReliabilityFor(const BACnetAbstractSyntaxType& monitoredValue,
                                                                     std::uint16_t objectType,
                                                                     std::uint16_t reliability, bool createEventValues,
                                                                     std::unique_ptr<EventValues>* eventValues) {
    // Stored before ChangeReliability, because CreateEventValues reads these members.
    lastMonitoredValue_ = monitoredValue;
    if (!lastMonitoredValue_.IsValid()) {
        BACNET_LOG_ERROR("Out of memory copying the monitoredValue");
    }
    monitoredProperty_ = GetFaultMonitoredProperty(objectType);
    return ChangeReliability(reliability, createEventValues, eventValues);
}

bool BACnetFaultValueAlgorithm::TakeStateAndStatusFlags(const BACnetAbstractSyntaxType* monitoredValue,
                                                        const BACnetAbstractSyntaxType* statusFlags,
                                                        std::uint32_t& state) {
    if (!IsUsableMonitoredValue(monitoredValue)) {
        return false;
    }
    if (!BACnetFaultStateSet::ReadState(*monitoredValue, state)) {
        BACNET_LOG_ERROR("monitoredValue is not an Unsigned or Enumerated state");
        return false;
    }
    // `state` is already written here even if the flags are refused, so callers may use it only
    // after true.
    return TakeStatusFlags(statusFlags);
}

bool BACnetFaultValueAlgorithm::IsStateProfile(const BACnetDBPropertyProfile& profile) {
    return profile.GetDatatype() == BACnetStackDatatype::kUnsignedInteger ||
           profile.GetDatatype() == BACnetStackDatatype::kEnumerated;
}

bool BACnetFaultValueAlgorithm::AppendEventValues(EventValues&) const {
    return true;
}

}  // namespace ZyrBACnetStack
