#include "stack/encoding/BACnetPrimitiveBase.h"

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

#include <array>
#include <charconv>

namespace ZyrBACnetStack {

namespace {

constexpr std::array<const char*, BACnetStackDatatype::kPrimitiveCount> kDatatypeLabels = {
    "Null", "Boolean", "UnsignedInteger", "SignedInteger", "Real", "Double", "OctetString",
    "CharacterString", "BitString", "Enumerated", "Date", "Time", "BACnetObjectIdentifier",
};

template <typename Integer>
std::string ToDecimal(Integer value) {
    std::array<char, 16> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

}  // namespace

std::string IntToString(std::int32_t value) {
    return ToDecimal(value);
}

std::string UIntToString(std::uint32_t value) {
    return ToDecimal(value);
}

BACnetPrimitiveBase::BACnetPrimitiveBase() {
    tag_.SetClass(BACnetTag::kApplication);
}

BACnetPrimitiveBase::BACnetPrimitiveBase(const BACnetPrimitiveBase& other) : BACnetObjectBase(other), tag_(other.tag_) {}

BACnetPrimitiveBase& BACnetPrimitiveBase::operator=(const BACnetPrimitiveBase& other) {
    if (this != &other) {
        BACnetObjectBase::operator=(other);
        tag_ = other.tag_;
        SetValid(other.IsValid());
    }
    return *this;
}

std::uint16_t BACnetPrimitiveBase::GetContextTag() const {
    return tag_.IsContextSpecific() ? tag_.GetTagNumber() : kNoContextTag;
}

void BACnetPrimitiveBase::Reset() {
    BACnetObjectBase::Reset();
    tag_.Reset();
    tag_.SetTagNumber(0);
    tag_.SetClass(BACnetTag::kApplication);
}

void BACnetPrimitiveBase::SetContextTag(std::uint8_t tagNumber) {
    tag_.SetTagNumber(tagNumber);
    tag_.SetClass(BACnetTag::kContextSpecific);
}

void BACnetPrimitiveBase::SetValid(bool valid) {
    BACnetObjectBase::SetValid(valid);
    tag_.SetValid(valid);
}

std::uint16_t BACnetPrimitiveBase::DecodeWithContext(const std::uint8_t* buffer, std::uint16_t length,
                                                     BACnetStackErrorContainer* errorContainer,
                                                     std::uint8_t tagNumber, bool optional) {
    if (buffer == nullptr || length == 0) {
        if (!optional) {
            BACNET_LOG_ERROR("ZyrBACnetStack::BACnetPrimitiveBase::DecodeWithContext", "Missing required parameter");
            RecordReject(errorContainer, BACnetRejectReasonCode::kMissingRequiredParameter);
        }
        return 0;
    }

    Reset();
    if (tag_.Decode(buffer, length, errorContainer) == 0) {
        BACNET_LOG_ERROR("ZyrBACnetStack::BACnetPrimitiveBase::DecodeWithContext", "Could not decode the tag");
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    if (!tag_.IsContextTag(tagNumber)) {
        if (!optional) {
            BACNET_LOG_ERROR("ZyrBACnetStack::BACnetPrimitiveBase::DecodeWithContext", "Invalid Tag Number");
            RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        }
        return 0;
    }
    if (tag_.IsOpeningTag() || tag_.IsClosingTag()) {
        if (!optional) {
            BACNET_LOG_ERROR("ZyrBACnetStack::BACnetPrimitiveBase::DecodeWithContext",
                             "Invalid tag, decoded an opening or closing tag when this is a primitive");
            RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        }
        return 0;
    }

    const std::uint16_t octets = Decode(buffer, length, errorContainer);
    if (octets == 0) {
        BACNET_LOG_ERROR("ZyrBACnetStack::BACnetPrimitiveBase::DecodeWithContext", "Could not decode the primitive");
        RecordRejectUnlessSet(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    return octets;
}

std::uint16_t BACnetPrimitiveBase::EncodeWithContext(std::uint8_t* buffer, std::uint16_t capacity,
                                                     BACnetStackErrorContainer* errorContainer,
                                                     std::uint8_t tagNumber) const {
    if (!CheckEncodeArguments(buffer, capacity, errorContainer,
                              "ZyrBACnetStack::BACnetPrimitiveBase::EncodeWithContext", "Invalid primitive")) {
        return 0;
    }
    if (!tag_.IsContextTag(tagNumber)) {
        BACNET_LOG_ERROR("ZyrBACnetStack::BACnetPrimitiveBase::EncodeWithContext", "Invalid tag");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    const std::uint16_t octets = Encode(buffer, capacity, errorContainer);
    if (octets == 0) {
        BACNET_LOG_ERROR("ZyrBACnetStack::BACnetPrimitiveBase::EncodeWithContext", "Error encoding primitive");
        RecordAbortUnlessSet(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    return octets;
}

bool BACnetPrimitiveBase::GetAttributes(RenderableAttributes& attributes) const {
    const std::uint8_t datatype = GetDatatype();
    attributes["datatype"] = UIntToString(datatype);
    if (datatype < BACnetStackDatatype::kPrimitiveCount) {
        attributes["datatypeLabel"] = kDatatypeLabels[datatype];
    }
    if (tag_.IsContextSpecific()) {
        attributes["context"] = UIntToString(tag_.GetTagNumber());
    }
    return true;
}

}  // namespace ZyrBACnetStack
