/*
 * Holds one of three alternatives, with choice_ telling which member counts. Setters and Decode
 * fill a member and set choice_ to match; ChosenArm() turns choice_ back into a member for
 * encoding, length, comparison and rendering. The choice number doubles as the context tag on the
 * wire, so the enum order, the tags and the text tables in Encode must stay in step. The getters
 * check choice_ before they touch a member.
 */
#include "stack/datatypes/BACnetLogData.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"

#include <new>

namespace ZyrBACnetStack {

BACnetLogData::BACnetLogData() {
    BACnetLogData::Reset();
}

// Delegates to the default constructor first, so the assignment works on members that have already
// been reset.
BACnetLogData::BACnetLogData(const BACnetLogData& other) : BACnetLogData() {
    *this = other;
}

BACnetLogData& BACnetLogData::operator=(const BACnetLogData& other) {
    if (this == &other) {
        return *this;
    }
    choice_ = other.choice_;
    logStatus_ = other.logStatus_;
    timeChange_ = other.timeChange_;
    logData_ = other.logData_;
    // Set explicitly, so that the copied list carries the source's tag whatever the list
    // assignment does with it.
    logData_.SetContextTag(other.logData_.GetContextTag());
    // A list copy that fell short shows in its count: 3 elements copied out of 5 make this object
    // not valid even though the source is.
    SetValid(other.IsValid() && logData_.GetNumberOfElements() == other.logData_.GetNumberOfElements());
    return *this;
}

// A constructor cannot return the setter's false, so callers find a refusal through IsValid().
BACnetLogData::BACnetLogData(float timeChange) : BACnetLogData() {
    if (!SetTimeChange(timeChange)) {
        BACNET_LOG_ERROR("Failed to set the time change");
    }
}

BACnetLogData::BACnetLogData(const bool* bits, std::uint32_t bitCount) : BACnetLogData() {
    if (!SetLogStatus(bits, bitCount)) {
        BACNET_LOG_ERROR("Failed to set the log status");
    }
}

// The old content is dropped and the choice switched before the bits are tried, so a refusal does
// not bring back the earlier arm.
bool BACnetLogData::SetLogStatus(const bool* bits, std::uint32_t bitCount) {
    logData_.Reset();
    timeChange_.Reset();
    choice_ = kLogStatus;
    if (!logStatus_.SetValue(bits, bitCount)) {
        BACNET_LOG_ERROR("failed to set the log status bit string");
        SetValid(false);
        return false;
    }
    logStatus_.SetContextTag(kLogStatus);
    SetValid(true);
    return true;
}

bool BACnetLogData::SetTimeChange(float value) {
    logStatus_.Reset();
    logData_.Reset();
    choice_ = kTimeChange;
    if (!timeChange_.SetValue(value)) {
        BACNET_LOG_ERROR("failed to set the time change value");
        SetValid(false);
        return false;
    }
    timeChange_.SetContextTag(kTimeChange);
    SetValid(true);
    return true;
}

// logData_ is deliberately not reset here, unlike the other two members, so repeated calls build
// up one list. Setting a status or a time change in between empties it, and the next item starts a
// new list. A refused item makes the whole log data not valid, even when earlier items were
// accepted.
bool BACnetLogData::InsertSingleLogDataAndTakeControl(BACnetSingleLogData* item) {
    logStatus_.Reset();
    timeChange_.Reset();
    choice_ = kLogData;
    if (!logData_.InsertAndTakeControl(item)) {
        BACNET_LOG_ERROR("failed to insert a single log data");
        SetValid(false);
        return false;
    }
    logData_.SetContextTag(kLogData);
    SetValid(true);
    return true;
}

bool BACnetLogData::GetLogStatus(bool* bits, std::uint32_t capacity, std::uint32_t& bitCount) const {
    if (choice_ != kLogStatus) {
        BACNET_LOG_ERROR("cannot get log status as the log data is not a log status");
        return false;
    }
    if (!logStatus_.IsValid()) {
        BACNET_LOG_ERROR("log status is not valid");
        return false;
    }
    if (!logStatus_.GetBits(bits, capacity)) {
        BACNET_LOG_ERROR("failed to get the bitstring representing the log status");
        return false;
    }
    // Written on success only; after a false return the caller's count is unchanged.
    bitCount = logStatus_.GetLength();
    return true;
}

// A result of 0 can also mean an empty list, so GetChoice() is needed to tell the cases apart.
std::size_t BACnetLogData::GetLogDataSize() const {
    if (choice_ != kLogData) {
        BACNET_LOG_ERROR("cannot get log data size as this is not a log data");
        return 0;
    }
    return logData_.GetNumberOfElements();
}

// The pointer refers to an element of the list, so it must not be used after the list is reset or
// the log data destroyed.
const BACnetSingleLogData* BACnetLogData::GetSingleLogData(std::size_t index) const {
    if (choice_ != kLogData) {
        BACNET_LOG_ERROR("cannot get a single log data as this is not a log data");
        return nullptr;
    }
    return logData_.GetElementAtOffset(index);
}

bool BACnetLogData::GetTimeChange(float& value) const {
    if (choice_ != kTimeChange) {
        BACNET_LOG_ERROR("cannot get time change as the log data is not a time change");
        return false;
    }
    if (!timeChange_.IsValid()) {
        BACNET_LOG_ERROR("time change is not valid");
        return false;
    }
    value = timeChange_.GetValue();
    return true;
}

std::uint16_t BACnetLogData::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                    BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    BACnetTag tag;
    // The last argument is one past the highest arm, 2 + 1 = 3, which lets tags 0, 1 and 2
    // through. The tag is only peeked at, since Required() below reads it again with the member.
    if (!PeekContextArmTag(decoder, tag, kTimeChange + 1)) {
        return 0;
    }
    const std::uint8_t choice = tag.GetTagNumber();
    bool decoded = false;
    switch (choice) {
        case kLogStatus:
            decoded = decoder.Required(logStatus_, kLogStatus, "failed to decode the log status");
            break;
        case kLogData:
            decoded = decoder.Required(logData_, kLogData, "failed to decode the log data");
            logData_.SetContextTag(kLogData);
            break;
        // Only tag 2 can arrive here, because the peek refused larger numbers and the cases above
        // take 0 and 1.
        default:
            decoded = decoder.Required(timeChange_, kTimeChange, "failed to decode the time change");
            break;
    }
    if (!decoded) {
        return 0;
    }
    // Assigned after the member has decoded; on failure choice_ keeps the kLogStatus that Reset()
    // gave it.
    choice_ = choice;
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetLogData::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                    BACnetStackErrorContainer* errorContainer) const {
    // Both tables are indexed by choice_, so their order must follow the Choice enum.
    static constexpr const char* kInvalidTexts[] = {"log status is invalid", "log data is invalid",
                                                    "time change is invalid"};
    static constexpr const char* kFailureTexts[] = {"failed to encode logStatus", "failed to encode logData",
                                                    "failed to encode timeChange"};
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetLogData object")) {
        return 0;
    }
    const BACnetObjectBase* member = ChosenArm().Member();
    // The chosen member is checked as well as the object's own flag, as the two are kept
    // separately.
    if (member == nullptr || !member->IsValid()) {
        // The null test comes first: ChosenArm() has no member for an unknown choice, which would
        // also index past the end of the text table.
        BACNET_LOG_ERROR("%s", member == nullptr ? "Invalid context" : kInvalidTexts[choice_]);
        encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
        return 0;
    }
    return encoder.Context(*member, choice_, kFailureTexts[choice_], BACnetMemberEncoder::FailureRecord::kAbortOther)
               ? encoder.Written()
               : 0;
}

BACnetObjectBase* BACnetLogData::Clone() const {
    auto* copy = new (std::nothrow) BACnetLogData(*this);
    // The copy constructor can only mark a short list as not valid. Comparing the counts turns
    // that into a null result, so callers do not receive a copy with elements missing.
    if (copy != nullptr && copy->logData_.GetNumberOfElements() != logData_.GetNumberOfElements()) {
        BACNET_LOG_ERROR("Failed to clone a single log data");
        delete copy;
        return nullptr;
    }
    return copy;
}

// The one place that maps choice_ to a member. The result points into this object and must not
// outlive it; an unknown choice gives an empty arm, whose Member() is null.
BACnetChosenArm BACnetLogData::ChosenArm() const {
    switch (choice_) {
        case kLogStatus:
            return {&logStatus_, false, "LogStatus"};
        case kLogData:
            return {&logData_, true, "LogData"};
        case kTimeChange:
            return {&timeChange_, false, "TimeChange"};
        default:
            return {};
    }
}

std::uint16_t BACnetLogData::GetEncodedLength() const {
    return ChosenArm().GetEncodedLength();
}

// Returns to the log-status arm with no value in it, so GetChoice() alone does not show that a
// status was set.
void BACnetLogData::Reset() {
    logStatus_.Reset();
    logData_.Reset();
    timeChange_.Reset();
    choice_ = kLogStatus;
    BACnetObjectBase::Reset();
}

// The two unused members are left out of the comparison.
bool BACnetLogData::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && same->IsValid() == IsValid() && same->choice_ == choice_ &&
           ChosenArm().IsSameAs(same->ChosenArm());
}

// The && chain checks for a member, then its validity, before adding it, so nothing is added when
// either test fails.
bool BACnetLogData::GetElements(RenderableElementList& elements) const {
    const BACnetChosenArm arm = ChosenArm();
    return arm.Member() != nullptr && arm.Member()->IsValid() && arm.AddElement(elements, choice_, "context");
}

}  // namespace ZyrBACnetStack
