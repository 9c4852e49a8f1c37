/*
 * Supplies the state and helpers that fault algorithms share, together with the behaviour of type
 * NONE, which judges nothing. In an evaluation such as the extended algorithm's, the object's
 * status flags are stored first, then the finding is compared with the current reliability, and
 * ChangeReliability records a move before it asks the virtual CreateEventValues for the
 * notification values. Configuration travels separately, through ApplyFaultParameters and
 * BuildFaultParameters, which a derived class overrides for its own kind of arm. The choice of
 * class by fault type and of property by object type comes from .def lists expanded into switches.
 */
#include "stack/events/BACnetFaultAlgorithm.h"

#include "stack/enums/BACnetLogName.h"
#include "stack/events/BACnetCharacterstringFaultAlgorithm.h"
#include "stack/events/BACnetExtendedFaultAlgorithm.h"
#include "stack/events/BACnetLifeSafetyFaultAlgorithm.h"
#include "stack/events/BACnetListedFaultAlgorithm.h"
#include "stack/events/BACnetOutOfRangeFaultAlgorithm.h"
#include "stack/events/BACnetStateFaultAlgorithm.h"
#include "stack/events/BACnetStatusFlagsFaultAlgorithm.h"

#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/datatypes/BACnetPropertyValue.h"
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackMemoryBuffer.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/parameters/BACnetFaultParameter.h"
#include "stack/parameters/BACnetFaultParameterBase.h"
#include "stack/parameters/BACnetFaultParameterNone.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

// A bit string of 3 or 5 bits is refused as a whole rather than padded or cut.
constexpr std::uint32_t kStatusFlagCount = 4;

}  // namespace

std::uint8_t BACnetFaultAlgorithm::GetFaultType() const {
    return BACnetFaultType::kNone;
}

bool BACnetFaultAlgorithm::GetProperty(std::uint32_t, bool, std::uint32_t, BACnetStackErrorContainer*,
                                       BACnetAbstractSyntaxType*) const {
    return false;
}

bool BACnetFaultAlgorithm::SetMonitoredValue(const BACnetAbstractSyntaxType*, std::uint16_t) {
    return true;
}

bool BACnetFaultAlgorithm::SetProperty(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t, bool, std::uint32_t,
                                       const BACnetStackCallbackTable*, BACnetStackErrorContainer*,
                                       const BACnetAbstractSyntaxType*) {
    return false;
}

AlarmAlgorithmResult BACnetFaultAlgorithm::Run(const BACnetAbstractSyntaxType*, std::uint16_t, bool,
                                               std::unique_ptr<EventValues>*, const BACnetAbstractSyntaxType*) {
    return AlarmAlgorithmResult::kNoTransition;
}

// Sets the members directly instead of going through ChangeReliability, so neither a transition
// nor event values result.
void BACnetFaultAlgorithm::Reset() {
    reliability_ = 0;
    inAlarm_ = false;
    fault_ = false;
    overridden_ = false;
    outOfService_ = false;
}

// Does not compare with the old reliability: passing the value already held still gives a
// transition, so the caller must look for a change first. Going from 7 to 4, for example, gives
// kToFault again, and going to 0 gives kToNormalFromFault.
AlarmAlgorithmResult BACnetFaultAlgorithm::ChangeReliability(std::uint16_t reliability, bool createEventValues,
                                                             std::unique_ptr<EventValues>* eventValues) {
    // Stored before CreateEventValues runs, since the values are built from reliability_. The new
    // fault_ replaces whatever SetStatusFlags took from the object.
    reliability_ = reliability;
    fault_ = reliability != 0;
    const AlarmAlgorithmResult result =
        fault_ ? AlarmAlgorithmResult::kToFault : AlarmAlgorithmResult::kToNormalFromFault;
    if (createEventValues) {
        if (eventValues == nullptr) {
            BACNET_LOG_ERROR(
                "BACnetFaultAlgorithm::ChangeReliability - createEventValues is true but eventValues is NULL");
        } else if (!CreateEventValues(*eventValues)) {
            BACNET_LOG_ERROR("Failed to create the eventValues");
        }
    }
    return result;
}

// Empties the slot, so a caller that reuses it cannot mistake the values of an earlier transition
// for new ones.
bool BACnetFaultAlgorithm::CreateEventValues(std::unique_ptr<EventValues>& eventValues) {
    eventValues.reset();
    return true;
}

bool BACnetFaultAlgorithm::CanObjectPropertyBeMonitoredByFault(std::uint16_t, std::uint32_t) const {
    return false;
}

bool BACnetFaultAlgorithm::HasConfigurationError() const {
    return false;
}

bool BACnetFaultAlgorithm::BuildFaultParameters(BACnetFaultParameter* container) const {
    if (!HasContainer(container)) {
        return false;
    }
    // A derived class that does not override this method stops here, because an arm of type NONE
    // would misstate its configuration.
    if (GetFaultType() != BACnetFaultType::kNone) {
        BACNET_LOG_ERROR("BuildFaultParameters is not implemented for faultType=[%u]",
                         static_cast<unsigned>(GetFaultType()));
        return false;
    }
    return container->SetParameterAndTakeControl(new (std::nothrow) BACnetFaultParameterNone());
}

bool BACnetFaultAlgorithm::SetAlgorithmPropertyReference(const BACnetDeviceObjectPropertyReference&) {
    BACNET_LOG_ERROR("faultType=[%u] has no property reference in its Fault_Parameters production",
                     static_cast<unsigned>(GetFaultType()));
    return false;
}

bool BACnetFaultAlgorithm::HasAlgorithmPropertyReference() const {
    return false;
}

bool BACnetFaultAlgorithm::ApplyFaultParameters(const BACnetFaultParameterBase* arm) {
    if (arm == nullptr) {
        BACNET_LOG_ERROR("no fault parameters to apply");
        return false;
    }
    // Nothing is stored, as type NONE has no configuration. Any other pairing is refused, a NONE
    // arm for a derived algorithm included.
    if (GetFaultType() == BACnetFaultType::kNone && arm->GetFaultType() == BACnetFaultType::kNone) {
        return true;
    }
    BACNET_LOG_ERROR("ApplyFaultParameters is not implemented for faultType=[%u]",
                     static_cast<unsigned>(GetFaultType()));
    return false;
}

bool BACnetFaultAlgorithm::SetStatusFlags(const BACnetAbstractSyntaxType* statusFlags) {
    if (statusFlags == nullptr) {
        inAlarm_ = false;
        fault_ = false;
        overridden_ = false;
        outOfService_ = false;
        return true;
    }
    // Declared ahead of the lookup because bits may refer to a value decoded into scratch, which
    // must live until the last GetBit.
    BACnetAbstractSyntaxType scratch;
    const auto* bits = static_cast<const BACnetPrimitiveBitSTRING*>(
        statusFlags->GetOrDecodePrimitiveByDatatype(BACnetStackDatatype::kBitString, &scratch));
    if (bits == nullptr) {
        BACNET_LOG_ERROR("statusFlags AbstractSyntaxType did not have a bitstring");
        return false;
    }
    // The checks come before the first assignment, so a refusal cannot leave a mix of old and new
    // flags. Bits 0, 1, 0, 0 set fault_ alone and clear the other three.
    if (!bits->IsValid() || bits->GetLength() != kStatusFlagCount) {
        BACNET_LOG_ERROR("invalid statusFlags");
        return false;
    }
    inAlarm_ = bits->GetBit(0);
    fault_ = bits->GetBit(1);
    overridden_ = bits->GetBit(2);
    outOfService_ = bits->GetBit(3);
    return true;
}

std::unique_ptr<BACnetFaultAlgorithm::EventValues> BACnetFaultAlgorithm::BuildChangeOfReliabilityEventValues() const {
    std::unique_ptr<EventValues> values(new (std::nothrow) EventValues());
    if (values == nullptr) {
        BACNET_LOG_ERROR("Out of memory building the changeOfReliability notification parameters");
        return nullptr;
    }
    // Taken from reliability_ and not from inAlarm_ or fault_, which may still hold what the
    // object reported: reliability 7 with only overridden_ set gives true, true, true, false.
    const bool inFault = reliability_ != 0;
    if (!values->SetReliability(reliability_)) {
        BACNET_LOG_ERROR("failed to set the reliability in the changeOfReliability notification parameters");
        return nullptr;
    }
    if (!values->SetStatusFlags(inFault, inFault, overridden_, outOfService_)) {
        BACNET_LOG_ERROR("failed to set the statusFlags in the changeOfReliability notification parameters");
        return nullptr;
    }
    return values;
}

bool BACnetFaultAlgorithm::InsertChangeOfReliabilityPropertyValue(EventValues* eventValues,
                                                                  std::uint32_t propertyIdentifier,
                                                                  const BACnetAbstractSyntaxType* value) {
    if (eventValues == nullptr || value == nullptr || !value->IsValid()) {
        BACNET_LOG_ERROR("no changeOfReliability, or an invalid value, for the propertyValue");
        return false;
    }
    // The caller keeps its own value and the property value receives the copy, which is tested for
    // validity again before it is used.
    std::unique_ptr<BACnetAbstractSyntaxType> copy(new (std::nothrow) BACnetAbstractSyntaxType(*value));
    std::unique_ptr<BACnetPropertyValue> propertyValue(new (std::nothrow) BACnetPropertyValue());
    // The conditions run left to right, so release() is reached only when both objects exist and
    // the copy is valid; until then the smart pointers free them on an early return.
    if (copy == nullptr || !copy->IsValid() || propertyValue == nullptr ||
        !propertyValue->SetPropertyValue(propertyIdentifier, copy.release(), false, 0, false, 0)) {
        BACNET_LOG_ERROR("failed to build the changeOfReliability propertyValue");
        return false;
    }
    // Must precede the insertion, since release() leaves propertyValue null.
    propertyValue->SetValid(true);
    if (!eventValues->InsertPropertyValueAndTakeControl(propertyValue.release())) {
        BACNET_LOG_ERROR("failed to insert the propertyValue into the changeOfReliability eventValues");
        return false;
    }
    return true;
}

std::unique_ptr<BACnetFaultAlgorithm> BACnetFaultAlgorithm::FaultAlgorithmFactoryByFaultType(std::uint8_t faultType) {
    std::unique_ptr<BACnetFaultAlgorithm> algorithm;
    // Each row of the list becomes one case, so two rows with the same fault type would not
    // compile. A failed allocation leaves the pointer null and is logged after the switch, whereas
    // an unknown type returns from the default branch with its own message.
    switch (faultType) {
#define BACNET_FAULT_ALGORITHM(type, Class)          \
    case BACnetFaultType::type:                      \
        algorithm.reset(new (std::nothrow) Class()); \
        break;
#include "stack/events/BACnetFaultAlgorithms.def"
#undef BACNET_FAULT_ALGORITHM
        default:
            BACNET_LOG_ERROR("PANIC: Not yet implemented or invalid faultType=[%u]", static_cast<unsigned>(faultType));
            return nullptr;
    }
    if (algorithm == nullptr) {
        BACNET_LOG_ERROR("Out of memory creating the faultType=[%u] algorithm", static_cast<unsigned>(faultType));
    }
    return algorithm;
}

std::uint32_t BACnetFaultAlgorithm::GetFaultMonitoredProperty(std::uint16_t objectType) {
    switch (objectType) {
#define BACNET_FAULT_MONITORED_PROPERTY(type, property) \
    case BACnetObjectType::type:                        \
        return BACnetPropertyIdentifier::property;
#include "stack/events/BACnetFaultMonitoredProperties.def"
#undef BACNET_FAULT_MONITORED_PROPERTY
        default:
            return kNoMonitoredProperty;
    }
}

bool BACnetFaultAlgorithm::IsFaultMonitoredProperty(std::uint16_t objectType, std::uint32_t propertyIdentifier) {
    const std::uint32_t monitored = GetFaultMonitoredProperty(objectType);
    // Without the first test, an object type that has no monitored property would match a
    // propertyIdentifier of 0xFFFFFFFF.
    return monitored != kNoMonitoredProperty && monitored == propertyIdentifier;
}

bool BACnetFaultAlgorithm::AcceptsArm(const BACnetFaultParameterBase* arm) const {
    if (arm == nullptr) {
        BACNET_LOG_ERROR("no fault parameters to apply");
        return false;
    }
    // The extended algorithm downcasts the arm on the strength of this check, so a mismatch let
    // through would be read as the wrong type.
    if (arm->GetFaultType() != GetFaultType()) {
        BACNET_LOG_ERROR("fault parameters for CHOICE tag [%u] cannot configure a faultType=[%u] algorithm",
                         static_cast<unsigned>(arm->GetFaultType()), static_cast<unsigned>(GetFaultType()));
        return false;
    }
    return true;
}

bool BACnetFaultAlgorithm::HasContainer(const BACnetFaultParameter* container) {
    if (container == nullptr) {
        BACNET_LOG_ERROR("no container to build the fault parameters into");
        return false;
    }
    return true;
}

bool BACnetFaultAlgorithm::IsUsableMonitoredValue(const BACnetAbstractSyntaxType* monitoredValue) {
    if (monitoredValue == nullptr || !monitoredValue->IsValid()) {
        BACNET_LOG_ERROR("invalid monitoredValue");
        return false;
    }
    return true;
}

std::uint8_t BACnetFaultAlgorithm::FirstDatatype(const BACnetAbstractSyntaxType& holder) {
    constexpr std::uint8_t kNone = 0xFF;
    const BACnetStackMemoryBuffer& encoded = holder.GetEncodedBuffer();
    // Encoded octets take precedence; the holder is asked for its datatype only when the buffer is
    // empty.
    if (encoded.GetLength() == 0) {
        return holder.GetDatatypeAtOffset(0);
    }
    BACnetTag tag;
    BACnetStackErrorContainer errors;
    // Only the leading tag is read, not the value behind it. Octets 0x21 0x05 carry application
    // tag 2 and give 2, while 0x09 0x05 carry context tag 0 and give 255, because a context tag
    // number does not name a datatype.
    if (tag.Decode(encoded.GetData(), encoded.GetLength(), &errors) == 0 || tag.IsContextSpecific() ||
        tag.GetTagNumber() >= BACnetStackDatatype::kPrimitiveCount) {
        return kNone;
    }
    return tag.GetTagNumber();
}

bool BACnetFaultAlgorithm::CopyReference(const BACnetDeviceObjectPropertyReference& reference,
                                         BACnetDeviceObjectPropertyReference& target, const char* invalidText) {
    if (!reference.IsValid()) {
        // Passed as an argument for %s, so a percent sign in the text is logged as it stands.
        BACNET_LOG_ERROR("%s", invalidText);
        return false;
    }
    target = reference;
    return true;
}

bool BACnetFaultAlgorithm::TakeStatusFlags(const BACnetAbstractSyntaxType* statusFlags) {
    if (!SetStatusFlags(statusFlags)) {
        BACNET_LOG_ERROR("failed to set the statusFlags");
        return false;
    }
    return true;
}

bool BACnetFaultAlgorithm::ProfileAccepts(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                                          bool (*accepts)(const BACnetDBPropertyProfile& profile)) {
    // One proprietary side is enough: a standard property on a proprietary object type skips the
    // profile lookup, and so does a proprietary property on a standard object type.
    if (BACnetObjectType::IsProprietaryObjectType(objectType) ||
        BACnetPropertyIdentifier::IsProprietaryPropertyIdentifier(propertyIdentifier)) {
        return true;
    }
    BACnetDBPropertyProfile profile;
    // The callback runs only on a profile that was found, so it need not handle an unfilled one.
    if (!BACnetDBPropertyProfile::GetPropertyProfile(objectType, propertyIdentifier, profile)) {
        BACNET_LOG_ERROR("failed to get the property profile for objectType=[%s], propertyIdentifier=[%s]",
                         BACnetLogName::ObjectType(objectType).Text(),
                         BACnetLogName::Property(propertyIdentifier).Text());
        return false;
    }
    return accepts(profile);
}

}  // namespace ZyrBACnetStack
