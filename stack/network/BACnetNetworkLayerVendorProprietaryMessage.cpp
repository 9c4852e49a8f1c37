#include "stack/network/BACnetNetworkLayerVendorProprietaryMessage.h"

#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkOctets.h"

#include <algorithm>
#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint16_t kVendorIdLength = 2;

}  // namespace

std::uint16_t BACnetNetworkLayerVendorProprietaryMessage::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                                 BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr || length == 0) {
        return Refuse(BACNET_LOG_SITE, "Buffer does not exist", errorContainer);
    }
    if (length < kVendorIdLength) {
        BACNET_LOG_ERROR("Not enough bytes to decode the Vendor ID of a network layer proprietary message. "
                         "bufferLength=[%u]",
                         static_cast<unsigned>(length));
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    const std::uint32_t dataLength = length - kVendorIdLength;
    if (!SetData(buffer + kVendorIdLength, dataLength)) {
        BACNET_LOG_ERROR("Unable to set the data of a network layer proprietary message. dataLength=[%u]", dataLength);
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    vendorId_ = ReadNetworkU16(buffer);
    return length;
}

std::uint16_t BACnetNetworkLayerVendorProprietaryMessage::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                                 BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeRoom(buffer, capacity, kVendorIdLength, BACNET_LOG_SITE, "Buffer does not exist",
                         "not enough space to encode the vendor id", errorContainer)) {
        return 0;
    }
    if (data_.size() > static_cast<std::size_t>(capacity - kVendorIdLength)) {
        return Refuse(BACNET_LOG_SITE, "Not enough bytes to get vendor proprietary data", errorContainer);
    }
    WriteNetworkU16(buffer, vendorId_);
    std::copy(data_.begin(), data_.end(), buffer + kVendorIdLength);
    return static_cast<std::uint16_t>(kVendorIdLength + data_.size());
}

void BACnetNetworkLayerVendorProprietaryMessage::Reset() {
    vendorId_ = 0;
    data_.clear();
}

bool BACnetNetworkLayerVendorProprietaryMessage::SetData(const std::uint8_t* data, std::uint32_t length) {
    if (length > kMaxDataLength) {
        BACNET_LOG_ERROR("Too many bytes for the vendor proprietary network layer message data. dataLength=[%u], "
                         "maximum=[%u]",
                         length, kMaxDataLength);
        return false;
    }
    if (data == nullptr && length > 0) {
        BACNET_LOG_ERROR("Invalid parameters");
        return false;
    }
    data_.assign(data, data + length);
    return true;
}

}  // namespace ZyrBACnetStack
