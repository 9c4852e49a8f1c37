#include "stack/parameters/BACnetAtomicWriteFileRequest.h"

#include "stack/enums/BACnetObjectType.h"

namespace ZyrBACnetStack {

BACnetAtomicWriteFileRequest::BACnetAtomicWriteFileRequest() {
    BACnetAtomicWriteFileRequest::Reset();
}

BACnetAtomicWriteFileRequest::BACnetAtomicWriteFileRequest(std::uint32_t fileInstance, std::int32_t fileStartPosition,
                                                           const std::uint8_t* fileData, std::uint16_t length)
    : BACnetAtomicWriteFileRequest() {
    if (!SetFileIdentifier(fileInstance)) {
        BACNET_LOG_ERROR("Failed to set the fileIdentifier");
    } else if (!accessMethod_.SetFileStreamAccessData(fileStartPosition, fileData, length)) {
        BACNET_LOG_ERROR("Failed to set the StreamAccessData");
    }
    SetValid(MembersValid());
}

BACnetAtomicWriteFileRequest::BACnetAtomicWriteFileRequest(std::uint32_t fileInstance, std::int32_t fileStartRecord)
    : BACnetAtomicWriteFileRequest() {
    if (!SetFileIdentifier(fileInstance)) {
        BACNET_LOG_ERROR("Failed to set the fileIdentifier");
    } else if (!accessMethod_.SetFileRecordAccessData(fileStartRecord)) {
        BACNET_LOG_ERROR("Failed to set the RecordAccessData");
    }
    SetValid(MembersValid());
}

bool BACnetAtomicWriteFileRequest::SetFileIdentifier(std::uint32_t fileInstance) {
    if (!head_.SetValue(BACnetObjectType::kFile, fileInstance)) {
        BACNET_LOG_ERROR("failed to set the value for the fileIdentifier");
        return false;
    }
    return true;
}

bool BACnetAtomicWriteFileRequest::InsertFileRecordAccessData(const std::uint8_t* data, std::uint16_t length) {
    const bool inserted = accessMethod_.InsertFileRecordAccessData(data, length);
    if (!inserted) {
        BACNET_LOG_ERROR("Failed to insert a RecordAccessData");
    }
    SetValid(MembersValid());
    return inserted;
}

std::uint16_t BACnetAtomicWriteFileRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                   BACnetStackErrorContainer* errorContainer) {
    return DecodeBody(buffer, length, errorContainer, BACNET_LOG_SITE, kTexts);
}

std::uint16_t BACnetAtomicWriteFileRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                   BACnetStackErrorContainer* errorContainer) const {
    return EncodeBody(buffer, capacity, errorContainer, BACNET_LOG_SITE, kTexts);
}

bool BACnetAtomicWriteFileRequest::GetElements(RenderableElementList& elements) const {
    AddBodyElements(elements, kTexts);
    return true;
}

}  // namespace ZyrBACnetStack
