#include "stack/parameters/BACnetPrivateTransferRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/RenderableValue.h"

#include <string>

namespace ZyrBACnetStack {

void BACnetPrivateTransferBody::Reset() {
    vendorId_.Reset();
    serviceNumber_.Reset();
    parameters_.Reset();
}

std::uint16_t BACnetPrivateTransferBody::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                BACnetStackErrorContainer* errorContainer, const char* className) {
    const std::string prefix = std::string(className) + "::Decode - ";
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments((prefix + "Invalid parameters").c_str())) {
        return 0;
    }
    Reset();
    if (!decoder.Required(vendorId_, kVendorIdTag, (prefix + "Failed to decode vendorId").c_str()) ||
        !decoder.Required(serviceNumber_, kServiceNumberTag, (prefix + "Failed to decode serviceNumber").c_str())) {
        return 0;
    }
    if (vendorId_.GetValue() > kLargestVendorId) {
        BACNET_LOG_ERROR("%svendorId=[%u] exceeds the Unsigned16 range", prefix.c_str(),
                         static_cast<unsigned>(vendorId_.GetValue()));
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kParameterOutOfRange);
        return 0;
    }
    BACnetTag next;
    if (decoder.Remaining() == 0 || !decoder.PeekTag(next) || !next.IsContextTag(kParametersTag)) {
        return decoder.Consumed();
    }
    if (!next.IsOpeningTag() || !decoder.Required(parameters_, kParametersTag, nullptr)) {
        BACNET_LOG_ERROR("%sFailed to decode optional serviceParameters (present but malformed)", prefix.c_str());
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    return decoder.Consumed();
}

std::uint16_t BACnetPrivateTransferBody::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                BACnetStackErrorContainer* errorContainer,
                                                const char* className) const {
    constexpr auto kRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;
    if (buffer == nullptr) {
        BACNET_LOG_ERROR("%s::Encode - Invalid parameters", className);
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(true, nullptr) ||
        !encoder.Context(vendorId_, kVendorIdTag, "Failed to encode the vendorId", kRecord) ||
        !encoder.Context(serviceNumber_, kServiceNumberTag, "Failed to encode the serviceNumber", kRecord) ||
        (HasServiceParameters() &&
         !encoder.Context(parameters_, kParametersTag, "Failed to encode the service parameters", kRecord))) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetPrivateTransferBody::GetEncodedLength() const {
    const std::uint16_t parameters = HasServiceParameters() ? parameters_.GetEncodedLength() + 2 : 0;
    return static_cast<std::uint16_t>(vendorId_.GetEncodedLength() + serviceNumber_.GetEncodedLength() + parameters);
}

bool BACnetPrivateTransferBody::IsEqual(const BACnetPrivateTransferBody& other) const {
    return vendorId_.IsEqual(&other.vendorId_) && serviceNumber_.IsEqual(&other.serviceNumber_) &&
           IsSameOptionalMember(parameters_, other.parameters_);
}

void BACnetPrivateTransferBody::AddElements(RenderableElementList& elements) const {
    constexpr std::uint16_t kNoTag = BACnetObjectBase::kNoContextTag;
    RenderableValue::AddElement(elements, &vendorId_, "", kNoTag, "");
    RenderableValue::AddElement(elements, &serviceNumber_, "", kNoTag, "");
    RenderableValue::AddElement(elements, &parameters_, "", kNoTag, "");
}

}  // namespace ZyrBACnetStack
