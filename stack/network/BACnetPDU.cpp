#include "stack/network/BACnetPDU.h"

#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

BACnetPDU::~BACnetPDU() {
    SetValid(false);
}

std::uint16_t BACnetPDU::Decode(const std::uint8_t* /*buffer*/, std::uint16_t /*length*/,
                                BACnetStackErrorContainer* /*errorContainer*/) {
    return 0;
}

std::uint16_t BACnetPDU::Encode(std::uint8_t* /*buffer*/, std::uint16_t /*capacity*/,
                                BACnetStackErrorContainer* /*errorContainer*/) const {
    return 0;
}

void BACnetPDU::Reset() {
    SetValid(false);
}

std::uint16_t BACnetPDU::DecodeUsingSupportedServices(const std::uint8_t* /*buffer*/, std::uint16_t /*length*/,
                                                      const std::vector<BACnetNetworkDevice*>& /*devices*/,
                                                      BACnetStackErrorContainer* /*errorContainer*/) {
    return 0;
}

bool BACnetPDU::CheckDecodeHeader(const std::uint8_t* buffer, std::uint16_t length, std::uint16_t minimum,
                                  std::uint8_t reservedMask, const DecodeTexts& texts) {
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR_AT(texts.site, "%s", texts.invalidParameters);
        SetValid(false);
        return false;
    }
    if (length < minimum) {
        BACNET_LOG_ERROR_AT(texts.site, "%s", texts.tooShort);
        SetValid(false);
        return false;
    }
    Reset();
    if ((buffer[0] >> 4) != GetPDUType()) {
        BACNET_LOG_ERROR_AT(texts.site, "%s", texts.invalidType);
        return false;
    }
    if ((buffer[0] & reservedMask) != 0) {
        BACNET_LOG_ERROR_AT(texts.site, "%s", texts.reservedBits);
        return false;
    }
    return true;
}

bool BACnetPDU::ConsumeTrailingZeros(const std::uint8_t* buffer, std::uint16_t length, std::uint16_t& offset,
                                     BACnetStackErrorContainer* errorContainer, BACnetLogSite site) {
    for (; offset < length; ++offset) {
        if (buffer[offset] != 0) {
            BACNET_LOG_ERROR_AT(site, "Invalid Tag found");
            RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
            return false;
        }
    }
    return true;
}

bool BACnetPDU::CheckEncodeRoom(const std::uint8_t* buffer, std::uint16_t capacity, std::uint16_t needed,
                                BACnetStackErrorContainer* errorContainer, BACnetLogSite site,
                                const char* invalidText, const char* tooSmallText) const {
    if (buffer == nullptr || capacity == 0) {
        BACNET_LOG_ERROR_AT(site, "Invalid parameters");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return false;
    }
    if (!IsValid()) {
        BACNET_LOG_ERROR_AT(site, "%s", invalidText);
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return false;
    }
    if (capacity < needed) {
        BACNET_LOG_ERROR_AT(site, "%s", tooSmallText);
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return false;
    }
    return true;
}

bool BACnetPDU::IsProposedWindowSizeAllowed(std::uint8_t windowSize, bool segmented, BACnetLogSite site) {
    if (windowSize > 127) {
        BACNET_LOG_ERROR_AT(site, "Invalid proposedWindowSize=[%u], must be between 0 and 127 inclusive",
                            static_cast<unsigned>(windowSize));
        return false;
    }
    if (windowSize == 0 && segmented) {
        BACNET_LOG_ERROR_AT(
            site, "Invalid proposedWindowSize=[0] for a segmented message, must be between 1 and 127 inclusive");
        return false;
    }
    return true;
}

}  // namespace ZyrBACnetStack
