/*
 * Holds a start position and a block of file octets and moves both to and from application-tagged
 * form. The two single setters may be called in either order, since each works out the valid flag
 * again from both members; the second successful one makes the value valid.
 * SetFileStreamAccessData runs them in turn. Decode replaces both members, and Encode writes them,
 * start first, only when IsValid holds.
 */
#include "stack/parameters/BACnetFileStreamAccessData.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/RenderableElement.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

BACnetFileStreamAccessData::BACnetFileStreamAccessData() {
    BACnetFileStreamAccessData::Reset();
}

// If the data are refused, the new start position stays stored. The refusal is logged twice, once
// in SetFileData and once here, which shows which setter was called.
bool BACnetFileStreamAccessData::SetFileStreamAccessData(std::int32_t fileStartPosition, const std::uint8_t* fileData,
                                                         std::uint16_t length) {
    SetFileStartPosition(fileStartPosition);
    if (!SetFileData(fileData, length)) {
        BACNET_LOG_ERROR("failed to set the FileData");
        return false;
    }
    return IsValid();
}

// The result says nothing about the whole value: with no data set yet it is true while IsValid is
// false.
bool BACnetFileStreamAccessData::SetFileStartPosition(std::int32_t fileStartPosition) {
    fileStartPosition_.SetValue(fileStartPosition);
    SetValid(MembersValid());
    return true;
}

// Returns whether the data were stored, not whether the value is complete. Data set before the
// start give true here, and IsValid follows once the start is there.
bool BACnetFileStreamAccessData::SetFileData(const std::uint8_t* fileData, std::uint16_t length) {
    const bool stored = fileData_.SetValue(fileData, length);
    if (!stored) {
        BACNET_LOG_ERROR("failed to set the FileData");
    }
    // Worked out after a failure as well, so the flag follows what fileData_ holds after the
    // attempt.
    SetValid(MembersValid());
    return stored;
}

bool BACnetFileStreamAccessData::IsValid() const {
    return BACnetObjectBase::IsValid() && MembersValid();
}

void BACnetFileStreamAccessData::Reset() {
    BACnetObjectBase::Reset();
    fileStartPosition_.Reset();
    fileData_.Reset();
}

std::uint16_t BACnetFileStreamAccessData::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                 BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        // Only the data are dropped for unusable arguments; the start position and the base flag
        // are not touched.
        fileData_.Reset();
        return 0;
    }
    // Clears the old pair first, so that a failure in the second member cannot leave new start and
    // old data together.
    Reset();
    if (!decoder.Application(fileStartPosition_, "Failed to decode fileStartPosition") ||
        !decoder.Application(fileData_, "Failed to decode fileData")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetFileStreamAccessData::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                 BACnetStackErrorContainer* errorContainer) const {
    constexpr auto kKeepRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetFileStreamAccessData object") ||
        !encoder.Plain(fileStartPosition_, "Failed to encode fileStartPosition", kKeepRecord) ||
        !encoder.Plain(fileData_, "Failed to encode fileData", kKeepRecord)) {
        return 0;
    }
    return encoder.Written();
}

// An octet string of 5 or more octets needs an extra length octet. Start 0 with 10 octets of data
// takes 2 + (1 + 1 + 10) = 14, while 4 octets of data take 2 + (1 + 4) = 7.
std::uint16_t BACnetFileStreamAccessData::GetEncodedLength() const {
    return static_cast<std::uint16_t>(fileStartPosition_.GetEncodedLength() + fileData_.GetEncodedLength());
}

bool BACnetFileStreamAccessData::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && IsSameOptionalMember(fileStartPosition_, same->fileStartPosition_) &&
           IsSameOptionalMember(fileData_, same->fileData_);
}

bool BACnetFileStreamAccessData::GetElements(RenderableElementList& elements) const {
    constexpr auto kNoTag = RenderableElement::kNoContextTag;
    RenderableValue::AddElement(elements, &fileStartPosition_, "FileStartPosition", kNoTag, {});
    RenderableValue::AddElement(elements, &fileData_, "FileData", kNoTag, {});
    return true;
}

}  // namespace ZyrBACnetStack
