/*
 * Keeps, for each command priority, who commanded it, which value source is shown for it and when
 * the command came, and answers the properties built from these. Three arrays run in parallel,
 * indexed by priority minus one, and are set and reset together. Only UpdateValueSource changes
 * one alone: it replaces the shown source, while the commanding source stays to decide who may do
 * so. GetCurrentCommandPriority finds the priority in control, the kind of value GetProperty takes
 * as its current priority.
 */
#include "stack/objects/CommandTrackingRecord.h"

#include "stack/datatypes/BACnetPriorityArray.h"
#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackArrayPropertyReader.h"

#include <ctime>
#include <new>
#include <span>

namespace ZyrBACnetStack {

// The scan runs from the first slot and stops at the first value that is neither missing nor Null,
// so the lowest number wins: with values in slots 4 and 7 the result is 5. Zero means that no slot
// holds a command.
std::uint8_t GetCurrentCommandPriority(const BACnetPriorityArray& priorityArray) {
    for (std::uint8_t slot = 0; slot < BACnetPriorityArray::kPriorityCount; ++slot) {
        const BACnetObjectBase* held = priorityArray.GetPriorityValue(slot);
        if (held != nullptr && held->GetDatatype() != BACnetStackDatatype::kNull) {
            return static_cast<std::uint8_t>(slot + 1);
        }
    }
    return 0;
}

CommandTrackingRecord::CommandTrackingRecord() : epoch_(static_cast<std::time_t>(0)) {
    ResetAll();
}

bool CommandTrackingRecord::RecordCommand(std::uint8_t priority, const BACnetValueSource& source,
                                          std::uint64_t seconds) {
    if (!IsPriority(priority)) {
        return false;
    }
    const BACnetValueSource::Choice choice = source.GetChoice();
    if (choice != BACnetValueSource::kObject && choice != BACnetValueSource::kAddress) {
        // A command without an object or address source still replaces the earlier one, so the
        // slot is cleared; otherwise the previous commander would keep its claim on it.
        return ResetPriority(priority);
    }
    // The priority check has to come first, as 0 - 1U would wrap round to a huge index.
    const std::size_t slot = priority - 1U;
    valueSources_[slot] = source;
    commandSources_[slot] = source;
    commandTimes_[slot].SetDatetime(static_cast<std::time_t>(seconds), 0);
    return true;
}

bool CommandTrackingRecord::ResetPriority(std::uint8_t priority) {
    if (!IsPriority(priority)) {
        return false;
    }
    const std::size_t slot = priority - 1U;
    valueSources_[slot].SetNone();
    commandSources_[slot].SetNone();
    commandTimes_[slot].Reset();
    return true;
}

void CommandTrackingRecord::ResetAll() {
    for (std::uint8_t priority = 1; priority <= kPriorityCount; ++priority) {
        ResetPriority(priority);
    }
}

const BACnetValueSource* CommandTrackingRecord::GetValueSource(std::uint8_t priority) const {
    return IsPriority(priority) ? &valueSources_[priority - 1U] : nullptr;
}

const BACnetTimeStamp* CommandTrackingRecord::GetCommandTime(std::uint8_t priority) const {
    return IsPriority(priority) ? &commandTimes_[priority - 1U] : nullptr;
}

bool CommandTrackingRecord::UpdateValueSource(std::uint8_t priority, const BACnetValueSource& writerSource,
                                              const BACnetValueSource& newSource) {
    if (!IsPriority(priority)) {
        return false;
    }
    const BACnetValueSource& commanding = commandSources_[priority - 1U];
    // Two absent sources must not count as a match, so both are tested for none before the
    // comparison.
    if (writerSource.GetChoice() == BACnetValueSource::kNone || commanding.GetChoice() == BACnetValueSource::kNone ||
        !commanding.IsEqual(&writerSource)) {
        return false;
    }
    // The commanding source is left as it was. If A commanded the slot and now names B as its
    // source, A can still change it later and B cannot.
    valueSources_[priority - 1U] = newSource;
    return true;
}

// Returns a reference to its argument or to the member, not a copy, so the recorded time must
// outlive the result; callers here clone it at once.
const BACnetTimeStamp& CommandTrackingRecord::ShownCommandTime(const BACnetTimeStamp& recorded) const {
    return recorded.IsValid() ? recorded : epoch_;
}

bool CommandTrackingRecord::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                        std::uint8_t currentPriority, BACnetStackErrorContainer* errorContainer,
                                        BACnetAbstractSyntaxType* value) const {
    if (value == nullptr) {
        BACNET_LOG_ERROR("value container does not exist");
        return false;
    }
    const BACnetLogSite site = BACNET_LOG_SITE;
    switch (propertyIdentifier) {
        case BACnetPropertyIdentifier::kCommandTimeArray:
            return BACnetStackArrayPropertyReader::Read(
                useArrayIndex, arrayIndex, std::span<const BACnetTimeStamp>(commandTimes_), errorContainer, value,
                [this](const BACnetTimeStamp& recorded) { return ShownCommandTime(recorded).Clone(); });
        case BACnetPropertyIdentifier::kValueSourceArray:
            return BACnetStackArrayPropertyReader::ReadCopies(
                useArrayIndex, arrayIndex, std::span<const BACnetValueSource>(valueSources_), errorContainer, value);
        case BACnetPropertyIdentifier::kLastCommandTime: {
            const BACnetTimeStamp* recorded = GetCommandTime(currentPriority);
            // With no slot for the current priority, the answer is the epoch rather than an error.
            return BACnetPropertyAnswer::Append(
                *value, (recorded != nullptr ? ShownCommandTime(*recorded) : epoch_).Clone(), errorContainer, site);
        }
        case BACnetPropertyIdentifier::kValueSource: {
            const BACnetValueSource* recorded = GetValueSource(currentPriority);
            if (recorded != nullptr) {
                return BACnetPropertyAnswer::Append(*value, recorded->Clone(), errorContainer, site);
            }
            // No slot for the current priority gives a source of none. If the allocation fails,
            // the null pointer itself goes on to Append.
            auto* none = new (std::nothrow) BACnetValueSource();
            if (none != nullptr) {
                none->SetNone();
            }
            return BACnetPropertyAnswer::Append(*value, none, errorContainer, site);
        }
        default:
            // A property not held here returns false with the value and error container untouched.
            return false;
    }
}

}  // namespace ZyrBACnetStack
