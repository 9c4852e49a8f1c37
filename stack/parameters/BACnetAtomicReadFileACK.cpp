#include "stack/parameters/BACnetAtomicReadFileACK.h"

namespace ZyrBACnetStack {

BACnetAtomicReadFileACK::BACnetAtomicReadFileACK() {
    BACnetAtomicReadFileACK::Reset();
}

BACnetAtomicReadFileACK::BACnetAtomicReadFileACK(bool endOfFile, std::int32_t fileStartRecord)
    : BACnetAtomicReadFileACK() {
    if (!head_.SetValue(endOfFile)) {
        BACNET_LOG_ERROR("Failed to set the endOfFile");
    } else if (!accessMethod_.SetFileRecordAccessData(fileStartRecord)) {
        BACNET_LOG_ERROR("Failed to set the RecordAccessData");
    }
    SetValid(MembersValid());
}

BACnetAtomicReadFileACK::BACnetAtomicReadFileACK(bool endOfFile, std::int32_t fileStartPosition,
                                                 const std::uint8_t* fileData, std::uint16_t length)
    : BACnetAtomicReadFileACK() {
    if (!head_.SetValue(endOfFile)) {
        BACNET_LOG_ERROR("Failed to set the endOfFile");
    } else if (!accessMethod_.SetFileStreamAccessData(fileStartPosition, fileData, length)) {
        BACNET_LOG_ERROR("Failed to set the StreamAccessData");
    }
    SetValid(MembersValid());
}

bool BACnetAtomicReadFileACK::InsertFileRecordAccessData(const std::uint8_t* data, std::uint16_t length) {
    const bool inserted = accessMethod_.InsertFileRecordAccessData(data, length);
    if (!inserted) {
        BACNET_LOG_ERROR("Failed to insert a RecordAccessData");
    }
    SetValid(MembersValid());
    return inserted;
}

std::uint16_t BACnetAtomicReadFileACK::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                              BACnetStackErrorContainer* errorContainer) {
    return DecodeBody(buffer, length, errorContainer, BACNET_LOG_SITE, kTexts);
}

std::uint16_t BACnetAtomicReadFileACK::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                              BACnetStackErrorContainer* errorContainer) const {
    return EncodeBody(buffer, capacity, errorContainer, BACNET_LOG_SITE, kTexts);
}

bool BACnetAtomicReadFileACK::GetElements(RenderableElementList& elements) const {
    AddBodyElements(elements, kTexts);
    return true;
}

}  // namespace ZyrBACnetStack
