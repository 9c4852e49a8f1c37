#pragma once

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/events/BACnetFaultAlgorithm.h"

#include <cstdint>
#include <memory>

namespace ZyrBACnetStack {

// What the state, life-safety and character-string algorithms share: they
// find a fault when the monitored value matches one of their fault values,
// and report the value that made the transition, with the property it came
// from (the fault-monitored property of the object type), in the event
// values of its notification.
class BACnetFaultValueAlgorithm : public BACnetFaultAlgorithm {
    BACNET_LOG_CLASS(BACnetFaultValueAlgorithm)
public:
    // The change-of-reliability values with the remembered value, when there
    // is one, and what AppendEventValues adds.
    bool CreateEventValues(std::unique_ptr<EventValues>& eventValues) final;
    // Forgets the remembered value; a derived class also drops its fault
    // values.
    void Reset() override;

    const BACnetAbstractSyntaxType& GetLastMonitoredValue() const { return lastMonitoredValue_; }
    std::uint32_t GetMonitoredProperty() const { return monitoredProperty_; }

protected:
    BACnetFaultValueAlgorithm() = default;

    // Moves to `reliability` with `monitoredValue` of an object of
    // `objectType` remembered for the event values.
    AlarmAlgorithmResult ChangeReliabilityFor(const BACnetAbstractSyntaxType& monitoredValue, std::uint16_t objectType,
                                              std::uint16_t reliability, bool createEventValues,
                                              std::unique_ptr<EventValues>* eventValues);
    // The prelude of Run for the state and life-safety algorithms: the
    // monitored value must be an Unsigned or an Enumerated, read into
    // `state`, and the status flags must be taken; false (logged) otherwise.
    bool TakeStateAndStatusFlags(const BACnetAbstractSyntaxType* monitoredValue,
                                 const BACnetAbstractSyntaxType* statusFlags, std::uint32_t& state);
    // Whether a property's profile holds a state: an Unsigned or an Enumerated.
    static bool IsStateProfile(const BACnetDBPropertyProfile& profile);
    // What a class adds to the event values after the remembered value.
    virtual bool AppendEventValues(EventValues& eventValues) const;

private:
    BACnetAbstractSyntaxType lastMonitoredValue_;
    std::uint32_t monitoredProperty_ = kNoMonitoredProperty;
};

}  // namespace ZyrBACnetStack
