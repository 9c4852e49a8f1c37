#include "stack/parameters/BACnetIAmRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/RenderableElement.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"

namespace ZyrBACnetStack {

namespace {

// The largest vendor identifier (Unsigned16).
constexpr std::uint32_t kMaxVendorId = 0xFFFF;

}  // namespace

BACnetIAmRequest::BACnetIAmRequest() {
    BACnetIAmRequest::Reset();
}

BACnetIAmRequest::BACnetIAmRequest(std::uint32_t deviceInstance, std::uint32_t maxApduLengthAccepted,
                                   std::uint32_t segmentationSupported, std::uint32_t vendorId)
    : BACnetIAmRequest() {
    if (!SetIAmRequest(deviceInstance, maxApduLengthAccepted, segmentationSupported, vendorId)) {
        BACNET_LOG_ERROR("Failed to set the i am request");
    }
}

bool BACnetIAmRequest::SetIAmRequest(std::uint32_t deviceInstance, std::uint32_t maxApduLengthAccepted,
                                     std::uint32_t segmentationSupported, std::uint32_t vendorId) {
    SetValid(false);
    if (!deviceIdentifier_.SetValue(BACnetObjectType::kDevice, deviceInstance)) {
        BACNET_LOG_ERROR("Failed to set the i am device identifier");
        return false;
    }
    maxApduLengthAccepted_.SetValue(maxApduLengthAccepted);
    if (!SetSegmentationSupported(segmentationSupported)) {
        BACNET_LOG_ERROR("Failed to set the segmentation supported");
        return false;
    }
    vendorId_.SetValue(vendorId);
    SetValid(true);
    return true;
}

bool BACnetIAmRequest::SetSegmentationSupported(std::uint32_t segmentationSupported) {
    if (segmentationSupported > BACnetSegmentation::kNoSegmentation) {
        BACNET_LOG_ERROR("Segmentation supported value is out of the defined ENUMERATED domain (0-3): %u",
                         segmentationSupported);
        return false;
    }
    return segmentationSupported_.SetValue(segmentationSupported);
}

void BACnetIAmRequest::Reset() {
    BACnetObjectBase::Reset();
    deviceIdentifier_.Reset();
    maxApduLengthAccepted_.Reset();
    segmentationSupported_.Reset();
    vendorId_.Reset();
}

std::uint16_t BACnetIAmRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                       BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Application(deviceIdentifier_, "Failed to decode iAmDeviceIdentifier")) {
        return 0;
    }
    if (deviceIdentifier_.GetObjectType() != BACnetObjectType::kDevice) {
        BACNET_LOG_ERROR("I-Am device identifier must be object type=device, got=[%s]",
                         BACnetLogName::ObjectType(deviceIdentifier_.GetObjectType()).Text());
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    if (!decoder.Application(maxApduLengthAccepted_, "Failed to decode maxApduLengthAccepted") ||
        !decoder.Application(segmentationSupported_, "Failed to decode segmentationSupported")) {
        return 0;
    }
    if (segmentationSupported_.GetValue() > BACnetSegmentation::kNoSegmentation) {
        BACNET_LOG_ERROR("I-Am segmentation supported value is out of the defined ENUMERATED domain (0-3): %u",
                         segmentationSupported_.GetValue());
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    if (!decoder.Application(vendorId_, "Failed to decode vendorId")) {
        return 0;
    }
    if (vendorId_.GetValue() > kMaxVendorId) {
        BACNET_LOG_ERROR("I-Am vendor ID exceeds Unsigned16 range: %u", vendorId_.GetValue());
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kParameterOutOfRange);
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetIAmRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                       BACnetStackErrorContainer* errorContainer) const {
    constexpr auto kKeepRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetIAmRequest object") ||
        !encoder.Plain(deviceIdentifier_, "Failed to encode iAmDeviceIdentifier", kKeepRecord) ||
        !encoder.Plain(maxApduLengthAccepted_, "Failed to encode maxApduLengthAccepted", kKeepRecord) ||
        !encoder.Plain(segmentationSupported_, "Failed to encode segmentationSupported", kKeepRecord) ||
        !encoder.Plain(vendorId_, "Failed to encode vendorId", kKeepRecord)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetIAmRequest::GetEncodedLength() const {
    return static_cast<std::uint16_t>(deviceIdentifier_.GetEncodedLength() + maxApduLengthAccepted_.GetEncodedLength() +
                                      segmentationSupported_.GetEncodedLength() + vendorId_.GetEncodedLength());
}

bool BACnetIAmRequest::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && same->deviceIdentifier_.IsEqual(&deviceIdentifier_) &&
           same->maxApduLengthAccepted_.IsEqual(&maxApduLengthAccepted_) &&
           same->segmentationSupported_.IsEqual(&segmentationSupported_) && same->vendorId_.IsEqual(&vendorId_);
}

bool BACnetIAmRequest::GetElements(RenderableElementList& elements) const {
    constexpr auto kNoTag = RenderableElement::kNoContextTag;
    RenderableValue::AddElement(elements, &deviceIdentifier_, "IAmDeviceIdentifier", kNoTag, {});
    RenderableValue::AddElement(elements, &maxApduLengthAccepted_, "MaxApduLengthAccepted", kNoTag, {});
    RenderableValue::AddElement(elements, &segmentationSupported_, "SegmentationSupported", kNoTag, {});
    RenderableValue::AddElement(elements, &vendorId_, "VendorId", kNoTag, {});
    return true;
}

}  // namespace ZyrBACnetStack
