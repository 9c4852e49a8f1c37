#include "stack/parameters/BACnetFileAccessMethodParameters.h"

namespace ZyrBACnetStack {

BACnetFileAccessMethodParameters::BACnetFileAccessMethodParameters() {
    BACnetFileAccessMethodParameters::Reset();
}

std::uint16_t BACnetFileAccessMethodParameters::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                       BACnetStackErrorContainer* errorContainer) {
    std::uint8_t tagNumber = 0;
    const std::uint16_t octets = DecodeChoice(buffer, length, errorContainer, BACNET_LOG_SITE, tagNumber);
    if (octets != 0) {
        (tagNumber == kStreamAccessTag ? stream_ : record_).SetFileAccessMethod(tagNumber);
    }
    return octets;
}

std::uint16_t BACnetFileAccessMethodParameters::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                       BACnetStackErrorContainer* errorContainer) const {
    return EncodeChoice(buffer, capacity, errorContainer, BACNET_LOG_SITE,
                        "Invalid BACnetFileAccessMethodParameters object");
}

std::uint16_t BACnetFileAccessMethodParameters::GetEncodedLength() const {
    return GetChoiceEncodedLength(BACNET_LOG_SITE);
}

bool BACnetFileAccessMethodParameters::GetElements(RenderableElementList& elements) const {
    return AddChoiceElements(elements, BACNET_LOG_SITE);
}

bool BACnetFileAccessMethodParameters::SetReadFileAccessMethodParameters(std::uint8_t accessMethod,
                                                                         std::int32_t fileStart,
                                                                         std::uint32_t requestedCount) {
    if (accessMethod != BACnetFileAccessParameters::kStreamAccess &&
        accessMethod != BACnetFileAccessParameters::kRecordAccess) {
        BACNET_LOG_ERROR("invalid accessMethod=[%u]", static_cast<unsigned>(accessMethod));
        return false;
    }
    Reset();
    if (accessMethod == BACnetFileAccessParameters::kStreamAccess) {
        if (!SetStreamAccessMethod(fileStart, requestedCount)) {
            BACNET_LOG_ERROR("failed to set the streamAccessMethod");
            return false;
        }
    } else if (!SetRecordAccessMethod(fileStart, requestedCount)) {
        BACNET_LOG_ERROR("failed to set the recordAccessMethod");
        return false;
    }
    SetValid(ArmsValid());
    return IsValid();
}

bool BACnetFileAccessMethodParameters::SetStreamAccessMethod(std::int32_t fileStart, std::uint32_t requestedCount) {
    if (!stream_.SetFileAccessParameters(BACnetFileAccessParameters::kStreamAccess, fileStart, requestedCount)) {
        BACNET_LOG_ERROR("Failed to set the StreamAccess");
        return false;
    }
    return true;
}

bool BACnetFileAccessMethodParameters::SetRecordAccessMethod(std::int32_t fileStart, std::uint32_t requestedCount) {
    if (!record_.SetFileAccessParameters(BACnetFileAccessParameters::kRecordAccess, fileStart, requestedCount)) {
        BACNET_LOG_ERROR("Failed to set the RecordAccess");
        return false;
    }
    return true;
}

}  // namespace ZyrBACnetStack
