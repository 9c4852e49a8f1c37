/*
 * Evaluates a text value against a list of fault texts and moves the object's reliability between
 * NO_FAULT_DETECTED and MULTI_STATE_FAULT. Run checks its inputs, asks Matches, and reports a
 * transition only when the match disagrees with the current reliability. The list enters through
 * ApplyFaultParameters, leaves as a copy through BuildFaultParameters, and is emptied by Reset.
 */
#include "stack/events/BACnetCharacterstringFaultAlgorithm.h"

#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/parameters/BACnetFaultParameter.h"
#include "stack/parameters/BACnetFaultParameterFaultCharacterstring.h"

#include <algorithm>
#include <new>

namespace ZyrBACnetStack {

std::uint8_t BACnetCharacterstringFaultAlgorithm::GetFaultType() const {
    return BACnetFaultType::kFaultCharacterstring;
}

AlarmAlgorithmResult BACnetCharacterstringFaultAlgorithm::Run(const BACnetAbstractSyntaxType* monitoredValue,
                                                              std::uint16_t objectType, bool createEventValues,
                                                              std::unique_ptr<EventValues>* eventValues,
                                                              const BACnetAbstractSyntaxType* statusFlags) {
    if (!IsUsableMonitoredValue(monitoredValue)) {
        return AlarmAlgorithmResult::kError;
    }
    // Must live as long as `text` is used, since a value that first has to be decoded is decoded
    // with its help.
    BACnetAbstractSyntaxType scratch;
    const auto* text = static_cast<const BACnetPrimitiveCharSTRING*>(
        monitoredValue->GetOrDecodePrimitiveByDatatype(BACnetStackDatatype::kCharacterString, &scratch));
    if (text == nullptr) {
        BACNET_LOG_ERROR("monitoredValue is not a CharacterString");
        return AlarmAlgorithmResult::kError;
    }
    if (!TakeStatusFlags(statusFlags)) {
        return AlarmAlgorithmResult::kError;
    }
    // With the fault text "ALARM", the value "FIRE ALARM" matches and "Fire alarm" does not.
    const bool matched = Matches(text->GetValue());
    const std::uint16_t reliability = GetCurrentReliability();
    // Only a change gives a transition: a value that still matches while the reliability is
    // already MULTI_STATE_FAULT falls through to kNoTransition. So does a reliability other than
    // these two, which this algorithm neither sets nor clears.
    if (reliability == BACnetReliability::kNoFaultDetected && matched) {
        return ChangeReliabilityFor(*monitoredValue, objectType, BACnetReliability::kMultiStateFault, createEventValues,
                                    eventValues);
    }
    if (reliability == BACnetReliability::kMultiStateFault && !matched) {
        return ChangeReliabilityFor(*monitoredValue, objectType, BACnetReliability::kNoFaultDetected, createEventValues,
                                    eventValues);
    }
    return AlarmAlgorithmResult::kNoTransition;
}

void BACnetCharacterstringFaultAlgorithm::Reset() {
    BACnetFaultValueAlgorithm::Reset();
    faultValues_.clear();
}

bool BACnetCharacterstringFaultAlgorithm::CanObjectPropertyBeMonitoredByFault(std::uint16_t objectType,
                                                                              std::uint32_t propertyIdentifier) const {
    // The object type is not restricted here; the datatype in the property's profile decides.
    return ProfileAccepts(objectType, propertyIdentifier, [](const BACnetDBPropertyProfile& profile) {
        return profile.GetDatatype() == BACnetStackDatatype::kCharacterString;
    });
}

bool BACnetCharacterstringFaultAlgorithm::BuildFaultParameters(BACnetFaultParameter* container) const {
    if (!HasContainer(container)) {
        return false;
    }
    std::unique_ptr<BACnetFaultParameterFaultCharacterstring> arm(new (std::nothrow)
                                                                      BACnetFaultParameterFaultCharacterstring());
    if (arm == nullptr) {
        BACNET_LOG_ERROR("Out of memory building the fault-characterstring fault parameters");
        return false;
    }
    for (const std::string& faultValue : faultValues_) {
        // Each fault text is copied into a new object that the arm takes over, so the algorithm's
        // own list stays independent of the container.
        if (!arm->InsertFaultValueAndTakeControl(new (std::nothrow) BACnetPrimitiveCharSTRING(faultValue))) {
            BACNET_LOG_ERROR("failed to store a fault-characterstring fault value");
            return false;
        }
    }
    arm->UpdateValidity();
    // release() gives up the arm before the result is known, so this function does not free it
    // even when the container returns false.
    return container->SetParameterAndTakeControl(arm.release());
}

bool BACnetCharacterstringFaultAlgorithm::ApplyFaultParameters(const BACnetFaultParameterBase* arm) {
    if (!AcceptsArm(arm)) {
        return false;
    }
    // The cast is unchecked and rests on AcceptsArm having passed the arm just before.
    const auto& list = static_cast<const BACnetFaultParameterFaultCharacterstring&>(*arm).ListOfFaultValues();
    const std::size_t count = list.GetNumberOfElements();
    // Tested before anything is reserved, so an oversized list costs no memory; exactly 4096 texts
    // are still accepted.
    if (count > kMaxFaultValues) {
        BACNET_LOG_ERROR("list-of-fault-values size=[%zu] exceeds the maximum of [%u]", count,
                         static_cast<unsigned>(kMaxFaultValues));
        return false;
    }
    std::vector<std::string> texts;
    texts.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        texts.push_back(list.GetElementAtOffset(index)->GetValue());
    }
    // Replaced only once the whole list has been copied, so a refused list leaves the earlier
    // texts in force. An empty list is accepted, and after it no value matches.
    faultValues_ = std::move(texts);
    return true;
}

bool BACnetCharacterstringFaultAlgorithm::Matches(const std::string& text) const {
    return std::any_of(faultValues_.begin(), faultValues_.end(), [&text](const std::string& faultValue) {
        // find() with an empty string succeeds at position 0 of every text, so without the
        // separate case one empty fault text would put any value in fault.
        return faultValue.empty() ? text.empty() : text.find(faultValue) != std::string::npos;
    });
}

}  // namespace ZyrBACnetStack
