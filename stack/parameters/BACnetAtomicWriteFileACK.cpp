#include "stack/parameters/BACnetAtomicWriteFileACK.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"

namespace ZyrBACnetStack {

BACnetAtomicWriteFileACK::BACnetAtomicWriteFileACK() {
    BACnetAtomicWriteFileACK::Reset();
}

BACnetAtomicWriteFileACK::BACnetAtomicWriteFileACK(std::uint8_t accessMethod, std::int32_t fileStart)
    : BACnetAtomicWriteFileACK() {
    if (accessMethod == kStreamAccess) {
        if (!SetFileStartPosition(fileStart)) {
            BACNET_LOG_ERROR("Failed to set the FileStartPosition");
        }
    } else if (accessMethod == kRecordAccess) {
        if (!SetFileStartRecord(fileStart)) {
            BACNET_LOG_ERROR("Failed to set the FileStartRecord");
        }
    } else {
        BACNET_LOG_ERROR("Invalid fileAccessMethod");
    }
}

bool BACnetAtomicWriteFileACK::SetFileStartPosition(std::int32_t fileStartPosition) {
    return SetFileStart(kStreamAccess, fileStartPosition);
}

bool BACnetAtomicWriteFileACK::SetFileStartRecord(std::int32_t fileStartRecord) {
    return SetFileStart(kRecordAccess, fileStartRecord);
}

bool BACnetAtomicWriteFileACK::SetFileStart(std::uint8_t accessMethod, std::int32_t fileStart) {
    const bool stored = fileStart_.SetValue(fileStart);
    fileStart_.SetContextTag(accessMethod);
    accessMethod_ = accessMethod;
    SetValid(fileStart_.IsValid());
    return stored;
}

void BACnetAtomicWriteFileACK::Reset() {
    BACnetObjectBase::Reset();
    fileStart_.Reset();
    accessMethod_ = kStreamAccess;
}

std::uint16_t BACnetAtomicWriteFileACK::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                               BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        fileStart_.Reset();
        return 0;
    }
    Reset();
    if (!decoder.Plain(fileStart_, "Failed to decode fileStart")) {
        return 0;
    }
    const std::uint16_t tag = fileStart_.GetContextTag();
    if (tag != kStreamAccess && tag != kRecordAccess) {
        BACNET_LOG_ERROR("Invalid context tag in AtomicWriteFileACK: tag=[%d]",
                         tag == kNoContextTag ? -1 : static_cast<int>(tag));
        Reset();
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    accessMethod_ = static_cast<std::uint8_t>(tag);
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetAtomicWriteFileACK::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                               BACnetStackErrorContainer* errorContainer) const {
    constexpr auto kKeepRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetAtomicWriteFileACK object") ||
        !encoder.Plain(fileStart_, "Failed to encode fileStart", kKeepRecord)) {
        return 0;
    }
    return encoder.Written();
}

bool BACnetAtomicWriteFileACK::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && same->accessMethod_ == accessMethod_ &&
           IsSameOptionalMember(fileStart_, same->fileStart_);
}

bool BACnetAtomicWriteFileACK::GetElements(RenderableElementList& elements) const {
    if (accessMethod_ == kStreamAccess) {
        AddContextElement(elements, fileStart_, "FileStartPosition", kStreamAccess);
        return true;
    }
    if (accessMethod_ == kRecordAccess) {
        AddContextElement(elements, fileStart_, "FileStartRecord", kRecordAccess);
        return true;
    }
    BACNET_LOG_ERROR("Invalid fileAccessMethod");
    return false;
}

}  // namespace ZyrBACnetStack
