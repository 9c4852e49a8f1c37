#include "stack/parameters/BACnetFileAccessMethodData.h"

namespace ZyrBACnetStack {

BACnetFileAccessMethodData::BACnetFileAccessMethodData() {
    BACnetFileAccessMethodData::Reset();
}

std::uint16_t BACnetFileAccessMethodData::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                 BACnetStackErrorContainer* errorContainer) {
    std::uint8_t tagNumber = 0;
    return DecodeChoice(buffer, length, errorContainer, BACNET_LOG_SITE, tagNumber);
}

std::uint16_t BACnetFileAccessMethodData::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                 BACnetStackErrorContainer* errorContainer) const {
    return EncodeChoice(buffer, capacity, errorContainer, BACNET_LOG_SITE, "Invalid BACnetFileAccessMethodData object");
}

std::uint16_t BACnetFileAccessMethodData::GetEncodedLength() const {
    return GetChoiceEncodedLength(BACNET_LOG_SITE);
}

bool BACnetFileAccessMethodData::GetElements(RenderableElementList& elements) const {
    return AddChoiceElements(elements, BACNET_LOG_SITE);
}

bool BACnetFileAccessMethodData::SetFileStreamAccessData(std::int32_t fileStartPosition, const std::uint8_t* fileData,
                                                         std::uint16_t length) {
    Reset();
    if (!stream_.SetFileStreamAccessData(fileStartPosition, fileData, length)) {
        BACNET_LOG_ERROR("Failed to set the StreamAccessData");
        return false;
    }
    SetValid(ArmsValid());
    return IsValid();
}

bool BACnetFileAccessMethodData::SetFileRecordAccessData(std::int32_t fileStartRecord) {
    Reset();
    if (!record_.SetFileStartRecord(fileStartRecord)) {
        BACNET_LOG_ERROR("Failed to set the RecordAccessData");
        return false;
    }
    SetValid(ArmsValid());
    return IsValid();
}

bool BACnetFileAccessMethodData::InsertFileRecordAccessData(const std::uint8_t* data, std::uint16_t length) {
    if (!record_.InsertFileRecordData(data, length)) {
        BACNET_LOG_ERROR("Failed to insert FileRecordData");
        return false;
    }
    SetValid(ArmsValid());
    return IsValid();
}

}  // namespace ZyrBACnetStack
