#include "stack/encoding/BACnetFourOctetPrimitive.h"

#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

#include <cstring>

namespace ZyrBACnetStack {

BACnetFourOctetPrimitive::BACnetFourOctetPrimitive(const Traits& traits) : traits_(&traits) {
    tag_.SetTagNumber(traits_->applicationTagNumber);
}

std::uint8_t BACnetFourOctetPrimitive::GetDatatype() const {
    return traits_->applicationTagNumber;
}

std::uint16_t BACnetFourOctetPrimitive::GetEncodedLength() const {
    return static_cast<std::uint16_t>(tag_.GetEncodedLength() + kContentLength);
}

bool BACnetFourOctetPrimitive::IsEqual(const BACnetObjectBase* other) const {
    if (other == nullptr || other->GetDatatype() != GetDatatype()) {
        return false;
    }
    const auto* same = dynamic_cast<const BACnetFourOctetPrimitive*>(other);
    return same != nullptr && same->fields_ == fields_;
}

void BACnetFourOctetPrimitive::Reset() {
    BACnetPrimitiveBase::Reset();
    tag_.SetTagNumber(traits_->applicationTagNumber);
    fields_ = {};
}

bool BACnetFourOctetPrimitive::StoreFields(const Fields& fields) {
    for (std::size_t i = 0; i < kContentLength; ++i) {
        if (!IsAccepted(fields[i], traits_->ranges[i])) {
            SetValid(false);
            return false;
        }
        fields_[i] = fields[i];
    }
    tag_.SetLengthValueType(kContentLength);
    SetValid(true);
    return true;
}

std::uint16_t BACnetFourOctetPrimitive::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                               BACnetStackErrorContainer* errorContainer) {
    const BACnetLogSite site = BACNET_LOG_SITE_OF(traits_->logScope);
    if (buffer == nullptr || length <= kContentLength) {
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    Reset();
    const std::uint16_t header = tag_.Decode(buffer, length, errorContainer);
    if (header == 0) {
        BACNET_LOG_ERROR_AT(site, "Could not extract BACnet Tag");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    if (!tag_.IsContextSpecific() && tag_.GetTagNumber() != traits_->applicationTagNumber) {
        BACNET_LOG_ERROR_AT(site, "Invalid application tag");
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        SetValid(false);
        return 0;
    }
    // An opening or closing tag ends up here too, with 6 or 7.
    if (tag_.GetLengthValueType() != kContentLength) {
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        SetValid(false);
        return 0;
    }
    if (static_cast<std::uint32_t>(length - header) < kContentLength) {
        BACNET_LOG_ERROR_AT(site, "Message is too short. ");
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        SetValid(false);
        return 0;
    }
    Fields fields;
    std::memcpy(fields.data(), buffer + header, kContentLength);
    if (!StoreFields(fields)) {
        // Well formed, but a field is out of its range.
        RecordReject(errorContainer, BACnetRejectReasonCode::kParameterOutOfRange);
        return 0;
    }
    return static_cast<std::uint16_t>(header + kContentLength);
}

std::uint16_t BACnetFourOctetPrimitive::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                               BACnetStackErrorContainer* errorContainer) const {
    const BACnetLogSite site = BACNET_LOG_SITE_OF(traits_->logScope);
    if (!CheckEncodeArguments(buffer, capacity, errorContainer, site, traits_->invalidText)) {
        return 0;
    }
    if (capacity < GetEncodedLength()) {
        BACNET_LOG_ERROR_AT(site, "Not enough space to encode this object");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return 0;
    }
    const std::uint16_t header = tag_.Encode(buffer, capacity, errorContainer);
    if (header == 0) {
        BACNET_LOG_ERROR_AT(site, "Could not encode BACnet tag");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    std::memcpy(buffer + header, fields_.data(), kContentLength);
    return static_cast<std::uint16_t>(header + kContentLength);
}

bool BACnetFourOctetPrimitive::AddFieldAttributes(RenderableAttributes& attributes,
                                                  const std::array<const char*, kContentLength>& names) const {
    BACnetPrimitiveBase::GetAttributes(attributes);
    for (std::size_t i = 0; i < kContentLength; ++i) {
        attributes[names[i]] = UIntToString(fields_[i]);
    }
    return true;
}

}  // namespace ZyrBACnetStack
