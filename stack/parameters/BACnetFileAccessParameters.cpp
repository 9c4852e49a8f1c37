/*
 * Holds the start and count of one arm of a file read request and moves them to and from
 * application-tagged octets. Two routes fill it: SetFileAccessParameters takes all three values at
 * once, while Decode reads the start and count and leaves the access method for the holder to set.
 * The base flag and both members together decide IsValid, which Encode checks before it writes.
 * The access method is not among the octets written here; it matters for comparison and for the
 * element names.
 */
#include "stack/parameters/BACnetFileAccessParameters.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/RenderableElement.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

BACnetFileAccessParameters::BACnetFileAccessParameters() {
    BACnetFileAccessParameters::Reset();
}

// The caller hands over its own log site, so the error points at the setter that was called and
// not at this helper. 0 and 1 pass; 2 is the first value refused.
bool BACnetFileAccessParameters::CheckAccessMethod(std::uint8_t accessMethod, BACnetLogSite site) {
    if (accessMethod > kRecordAccess) {
        BACNET_LOG_ERROR_AT(site, "Invalid accessMethod=[%u], must be streamAccess (0) or recordAccess (1)",
                            static_cast<unsigned>(accessMethod));
        return false;
    }
    return true;
}

bool BACnetFileAccessParameters::SetFileAccessParameters(std::uint8_t accessMethod, std::int32_t fileStart,
                                                         std::uint32_t requestedCount) {
    if (!CheckAccessMethod(accessMethod, BACNET_LOG_SITE)) {
        return false;
    }
    accessMethod_ = accessMethod;
    // A member that does not take its value is only logged at this point. Both are tried, and
    // MembersValid settles the outcome below.
    if (!fileStart_.SetValue(fileStart)) {
        BACNET_LOG_ERROR("failed to set the fileStart");
    }
    if (!requestedCount_.SetValue(requestedCount)) {
        BACNET_LOG_ERROR("failed to set the requestedCount");
    }
    SetValid(MembersValid());
    return IsValid();
}

// Leaves the start, the count and the valid flag alone, so it can follow Decode and turn the
// decoded value into the record arm.
bool BACnetFileAccessParameters::SetFileAccessMethod(std::uint8_t accessMethod) {
    if (!CheckAccessMethod(accessMethod, BACNET_LOG_SITE)) {
        return false;
    }
    accessMethod_ = accessMethod;
    return true;
}

// The members are asked again on each call because Decode can reset fileStart_ while the base flag
// stays as it was.
bool BACnetFileAccessParameters::IsValid() const {
    return BACnetObjectBase::IsValid() && MembersValid();
}

void BACnetFileAccessParameters::Reset() {
    BACnetObjectBase::Reset();
    fileStart_.Reset();
    requestedCount_.Reset();
    accessMethod_ = kStreamAccess;
}

std::uint16_t BACnetFileAccessParameters::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                 BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        fileStart_.Reset();
        return 0;
    }
    // Must come before the members are read: if the count fails after the start was decoded, the
    // flag is still cleared and the half-filled value does not pass as valid. It also puts the
    // access method back to 0, so SetFileAccessMethod belongs after Decode, not before.
    Reset();
    if (!decoder.Application(fileStart_, "Failed to decode file Start") ||
        !decoder.Application(requestedCount_, "Failed to decode requestedCount")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetFileAccessParameters::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                 BACnetStackErrorContainer* errorContainer) const {
    constexpr auto kKeepRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetFileAccessParameters object") ||
        !encoder.Plain(fileStart_, "Failed to encode file Start", kKeepRecord) ||
        !encoder.Plain(requestedCount_, "Failed to encode requestedCount", kKeepRecord)) {
        return 0;
    }
    return encoder.Written();
}

// Counts the two members with their tags, but not the CHOICE tags around the arm. Start 0 takes 2
// octets and count 100 takes 2, which gives 4.
std::uint16_t BACnetFileAccessParameters::GetEncodedLength() const {
    return static_cast<std::uint16_t>(fileStart_.GetEncodedLength() + requestedCount_.GetEncodedLength());
}

// The access method counts too: start 0 with count 100 as stream differs from the same numbers as
// record.
bool BACnetFileAccessParameters::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && same->accessMethod_ == accessMethod_ &&
           IsSameOptionalMember(fileStart_, same->fileStart_) &&
           IsSameOptionalMember(requestedCount_, same->requestedCount_);
}

bool BACnetFileAccessParameters::GetElements(RenderableElementList& elements) const {
    constexpr auto kNoTag = RenderableElement::kNoContextTag;
    if (accessMethod_ == kStreamAccess) {
        RenderableValue::AddElement(elements, &fileStart_, "FileStartPosition", kNoTag, {});
        RenderableValue::AddElement(elements, &requestedCount_, "RequestedOctetCount", kNoTag, {});
        return true;
    }
    if (accessMethod_ == kRecordAccess) {
        RenderableValue::AddElement(elements, &fileStart_, "FileStartRecord", kNoTag, {});
        RenderableValue::AddElement(elements, &requestedCount_, "RequestedRecordCount", kNoTag, {});
        return true;
    }
    BACNET_LOG_ERROR("Invalid access method=[%u]", static_cast<unsigned>(accessMethod_));
    return false;
}

}  // namespace ZyrBACnetStack
