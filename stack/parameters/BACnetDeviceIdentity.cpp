#include "stack/parameters/BACnetDeviceIdentity.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

void BACnetDeviceIdentity::Reset() {
    vendorId_.Reset();
    modelName_.Reset();
    serialNumber_.Reset();
}

void BACnetDeviceIdentity::Set(std::uint16_t vendorId, const BACnetPrimitiveCharSTRING& modelName,
                               const BACnetPrimitiveCharSTRING& serialNumber) {
    vendorId_.SetValue(vendorId);
    modelName_ = modelName;
    serialNumber_ = serialNumber;
}

bool BACnetDeviceIdentity::Decode(BACnetMemberDecoder& decoder, const char* serviceName) {
    if (!decoder.Application(vendorId_, "Failed to decode vendorId")) {
        return false;
    }
    if (vendorId_.GetValue() > kLargestVendorId) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "%s vendor ID exceeds Unsigned16 range: %u", serviceName,
                            static_cast<unsigned>(vendorId_.GetValue()));
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kParameterOutOfRange);
        return false;
    }
    return decoder.Application(modelName_, "Failed to decode modelName") &&
           decoder.Application(serialNumber_, "Failed to decode serialNumber");
}

bool BACnetDeviceIdentity::Encode(BACnetMemberEncoder& encoder) const {
    constexpr auto kRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;
    return encoder.Plain(vendorId_, "Failed to encode vendorId", kRecord) &&
           encoder.Plain(modelName_, "Failed to encode modelName", kRecord) &&
           encoder.Plain(serialNumber_, "Failed to encode serialNumber", kRecord);
}

std::uint16_t BACnetDeviceIdentity::GetEncodedLength() const {
    return static_cast<std::uint16_t>(vendorId_.GetEncodedLength() + modelName_.GetEncodedLength() +
                                      serialNumber_.GetEncodedLength());
}

bool BACnetDeviceIdentity::IsEqual(const BACnetDeviceIdentity& other) const {
    return vendorId_.IsEqual(&other.vendorId_) && modelName_.IsEqual(&other.modelName_) &&
           serialNumber_.IsEqual(&other.serialNumber_);
}

void BACnetDeviceIdentity::AddElements(RenderableElementList& elements) const {
    constexpr std::uint16_t kNoTag = BACnetObjectBase::kNoContextTag;
    RenderableValue::AddElement(elements, &vendorId_, "VendorId", kNoTag, "");
    RenderableValue::AddElement(elements, &modelName_, "ModelName", kNoTag, "");
    RenderableValue::AddElement(elements, &serialNumber_, "SerialNumber", kNoTag, "");
}

}  // namespace ZyrBACnetStack
