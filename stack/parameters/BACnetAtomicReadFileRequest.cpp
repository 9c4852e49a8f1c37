#include "stack/parameters/BACnetAtomicReadFileRequest.h"

#include "stack/enums/BACnetObjectType.h"

namespace ZyrBACnetStack {

BACnetAtomicReadFileRequest::BACnetAtomicReadFileRequest() {
    BACnetAtomicReadFileRequest::Reset();
}

BACnetAtomicReadFileRequest::BACnetAtomicReadFileRequest(std::uint32_t fileInstance, std::uint8_t accessMethod,
                                                         std::int32_t fileStart, std::uint32_t requestedCount)
    : BACnetAtomicReadFileRequest() {
    bool set = SetFileIdentifier(fileInstance);
    if (!set) {
        BACNET_LOG_ERROR("failed to set the fileIdentifier");
    } else if (!accessMethod_.SetReadFileAccessMethodParameters(accessMethod, fileStart, requestedCount)) {
        BACNET_LOG_ERROR("failed to set the accessMethod");
        set = false;
    }
    if (!set) {
        BACNET_LOG_ERROR("Failed to set AtomicReadFileRequest");
    }
    SetValid(MembersValid());
}

bool BACnetAtomicReadFileRequest::SetFileIdentifier(std::uint32_t fileInstance) {
    if (!head_.SetValue(BACnetObjectType::kFile, fileInstance)) {
        BACNET_LOG_ERROR("failed to set the value for the fileIdentifier");
        return false;
    }
    return true;
}

std::uint16_t BACnetAtomicReadFileRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                  BACnetStackErrorContainer* errorContainer) {
    return DecodeBody(buffer, length, errorContainer, BACNET_LOG_SITE, kTexts);
}

std::uint16_t BACnetAtomicReadFileRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                  BACnetStackErrorContainer* errorContainer) const {
    return EncodeBody(buffer, capacity, errorContainer, BACNET_LOG_SITE, kTexts);
}

bool BACnetAtomicReadFileRequest::GetElements(RenderableElementList& elements) const {
    AddBodyElements(elements, kTexts);
    return true;
}

}  // namespace ZyrBACnetStack
