#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/events/AlarmAlgorithmResult.h"
#include "stack/parameters/BACnetNotificationParametersChangeOfReliability.h"

#include <cstdint>
#include <memory>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetDBPropertyProfile;
class BACnetDeviceObjectPropertyReference;
class BACnetFaultParameter;
class BACnetFaultParameterBase;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// A fault algorithm: it judges one monitored value of an object and decides
// the object's reliability. The base is the algorithm of fault type NONE,
// which never finds a fault; the derived classes are the algorithms of the
// other fault types (BACnetFaultAlgorithms.def). An alarm-and-event record
// owns at most one and drives it; owners delete through the base.
//
// The reliability moves only through ChangeReliability (from Run) and
// ClearReliability. Run gives kNoTransition, kError, kToFault or
// kToNormalFromFault. When asked to, a transition also builds the
// change-of-reliability event values of its notification, handed to the
// caller through the out slot.
class BACnetFaultAlgorithm {
    BACNET_LOG_CLASS(BACnetFaultAlgorithm)
public:
    using EventValues = BACnetNotificationParametersChangeOfReliability;
    // The monitored property of an object type without one.
    static constexpr std::uint32_t kNoMonitoredProperty = 0xFFFFFFFF;

    BACnetFaultAlgorithm() = default;
    BACnetFaultAlgorithm(const BACnetFaultAlgorithm&) = delete;
    BACnetFaultAlgorithm& operator=(const BACnetFaultAlgorithm&) = delete;
    virtual ~BACnetFaultAlgorithm() = default;

    // A BACnetFaultType; 0 (NONE) for the base.
    virtual std::uint8_t GetFaultType() const;
    // A property the algorithm serves itself into `value`; false when it has
    // none of that identifier (the base has none), or on a refusal stored in
    // `errorContainer`.
    virtual bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                             BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;
    // Takes the monitored value before an evaluation; the base stores none.
    virtual bool SetMonitoredValue(const BACnetAbstractSyntaxType* monitoredValue, std::uint16_t objectType);
    // A write of a property the algorithm serves; false when it has none of
    // that identifier (nothing stored), or on a refusal stored in
    // `errorContainer`.
    virtual bool SetProperty(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                             std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                             const BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer,
                             const BACnetAbstractSyntaxType* value);
    // Judges `monitoredValue` of an object of `objectType` whose Status_Flags
    // are `statusFlags` (null: all FALSE). With `createEventValues`, a
    // transition fills `*eventValues`.
    virtual AlarmAlgorithmResult Run(const BACnetAbstractSyntaxType* monitoredValue, std::uint16_t objectType,
                                     bool createEventValues, std::unique_ptr<EventValues>* eventValues,
                                     const BACnetAbstractSyntaxType* statusFlags);
    // Reliability 0 and the status flags FALSE; a derived class also drops
    // its configuration.
    virtual void Reset();
    // Moves to `reliability`: kToFault for a fault, kToNormalFromFault for 0.
    // With `createEventValues` the event values are built into `*eventValues`
    // (a missing slot or a failure is logged; the result stands).
    virtual AlarmAlgorithmResult ChangeReliability(std::uint16_t reliability, bool createEventValues,
                                                   std::unique_ptr<EventValues>* eventValues);
    // Replaces `eventValues` with the change-of-reliability values of the
    // current state; the base builds none and succeeds.
    virtual bool CreateEventValues(std::unique_ptr<EventValues>& eventValues);
    // Whether the algorithm can judge that property of that object type.
    virtual bool CanObjectPropertyBeMonitoredByFault(std::uint16_t objectType, std::uint32_t propertyIdentifier) const;
    // Whether the configuration cannot judge the monitored value.
    virtual bool HasConfigurationError() const;
    // Puts the Fault_Parameters the algorithm stands for into `container`.
    virtual bool BuildFaultParameters(BACnetFaultParameter* container) const;
    // Takes the property reference of the Fault_Parameters; the base and the
    // algorithms whose parameters hold none refuse it (logged).
    virtual bool SetAlgorithmPropertyReference(const BACnetDeviceObjectPropertyReference& reference);
    virtual bool HasAlgorithmPropertyReference() const;
    // Takes its configuration from a Fault_Parameters arm of its fault type.
    virtual bool ApplyFaultParameters(const BACnetFaultParameterBase* arm);

    std::uint16_t GetCurrentReliability() const { return reliability_; }
    // Reliability 0, without a transition: what the record does when event
    // detection is disabled or reliability evaluation is inhibited.
    void ClearReliability() { reliability_ = 0; }

    // Takes the four flags of the object's Status_Flags: bits 0 to 3 of the
    // holder's first bit string, which must be valid and of exactly 4 bits;
    // no holder clears them. A refusal (logged) keeps the flags.
    bool SetStatusFlags(const BACnetAbstractSyntaxType* statusFlags);
    bool IsInAlarm() const { return inAlarm_; }
    bool IsFault() const { return fault_; }
    bool IsOverridden() const { return overridden_; }
    bool IsOutOfService() const { return outOfService_; }

    // New event values of the current reliability: in-alarm and fault are
    // whether it is a fault, overridden and out-of-service the stored flags.
    // Null (logged) on a refusal or when memory runs out.
    std::unique_ptr<EventValues> BuildChangeOfReliabilityEventValues() const;
    // Appends to `eventValues` a property value of `propertyIdentifier`
    // holding a copy of `value`; false (logged) without event values, for a
    // value that is not valid, or when memory runs out.
    static bool InsertChangeOfReliabilityPropertyValue(EventValues* eventValues, std::uint32_t propertyIdentifier,
                                                       const BACnetAbstractSyntaxType* value);

    // A new algorithm of `faultType`, owned by the caller; null (logged) for
    // a fault type without one, or when memory runs out.
    static std::unique_ptr<BACnetFaultAlgorithm> FaultAlgorithmFactoryByFaultType(std::uint8_t faultType);
    // The property the fault algorithm of an object type watches
    // (BACnetFaultMonitoredProperties.def), kNoMonitoredProperty for none.
    static std::uint32_t GetFaultMonitoredProperty(std::uint16_t objectType);
    static bool IsFaultMonitoredProperty(std::uint16_t objectType, std::uint32_t propertyIdentifier);

protected:
    // Whether `arm` is there and of this algorithm's fault type; logged
    // when not.
    bool AcceptsArm(const BACnetFaultParameterBase* arm) const;
    // Whether there is a container to build into; logged when not.
    static bool HasContainer(const BACnetFaultParameter* container);
    // Whether a monitored value is there and valid; logged when not.
    static bool IsUsableMonitoredValue(const BACnetAbstractSyntaxType* monitoredValue);
    // The datatype of the first value of `holder` (of its encoded octets
    // when it has any), 255 when it holds none or its first value is not a
    // primitive.
    static std::uint8_t FirstDatatype(const BACnetAbstractSyntaxType& holder);
    // Copies the valid `reference` into `target`; one that is not valid is
    // refused, logged `invalidText`.
    static bool CopyReference(const BACnetDeviceObjectPropertyReference& reference,
                              BACnetDeviceObjectPropertyReference& target, const char* invalidText);
    // SetStatusFlags, logging a refusal for Run.
    bool TakeStatusFlags(const BACnetAbstractSyntaxType* statusFlags);
    // The common rule of CanObjectPropertyBeMonitoredByFault: a proprietary
    // object type or property is accepted; otherwise the built-in profile of
    // the property decides through `accepts`, and a missing profile (logged)
    // is not accepted.
    static bool ProfileAccepts(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                               bool (*accepts)(const BACnetDBPropertyProfile& profile));

private:
    std::uint16_t reliability_ = 0;
    bool inAlarm_ = false;
    bool fault_ = false;
    bool overridden_ = false;
    bool outOfService_ = false;
};

}  // namespace ZyrBACnetStack
