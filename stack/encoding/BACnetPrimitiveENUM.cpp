#include "stack/encoding/BACnetPrimitiveENUM.h"

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

#include <charconv>
#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint32_t kMaxValueOctets = 4;

// The fewest octets that hold the value.
std::uint32_t MinimalLength(std::uint32_t value) {
    if (value <= 0xFFu) {
        return 1;
    }
    if (value <= 0xFFFFu) {
        return 2;
    }
    if (value <= 0xFFFFFFu) {
        return 3;
    }
    return 4;
}

}  // namespace

BACnetPrimitiveENUM::BACnetPrimitiveENUM() {
    BACnetPrimitiveENUM::Reset();
}

BACnetPrimitiveENUM::BACnetPrimitiveENUM(std::uint32_t value) : BACnetPrimitiveENUM() {
    BACnetPrimitiveENUM::SetValue(value);
}

BACnetPrimitiveENUM::BACnetPrimitiveENUM(const BACnetPrimitiveENUM& other) : BACnetPrimitiveENUM() {
    BACnetPrimitiveENUM::SetValue(other.value_);
    BACnetPrimitiveBase::operator=(other);
}

BACnetPrimitiveENUM& BACnetPrimitiveENUM::operator=(const BACnetPrimitiveENUM& other) {
    if (this == &other) {
        return *this;
    }
    if (!SetValue(other.value_)) {
        SetValid(false);
        return *this;
    }
    BACnetPrimitiveBase::operator=(other);
    return *this;
}

std::uint16_t BACnetPrimitiveENUM::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                          BACnetStackErrorContainer* errorContainer) {
    Reset();
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR("ZyrBACnetStack::BACnetPrimitiveENUM::Decode", "Invalid parameters ");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    BACnetTag tag;
    const std::uint16_t header = tag.Decode(buffer, length, errorContainer);
    if (header == 0) {
        BACNET_LOG_ERROR("ZyrBACnetStack::BACnetPrimitiveENUM::Decode", "Can not extract Property length ");
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    if (!tag.IsContextSpecific() && tag.GetTagNumber() != GetDatatype()) {
        BACNET_LOG_ERROR("ZyrBACnetStack::BACnetPrimitiveENUM::Decode", "Invalid application tag");
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    // An opening or closing tag carries 6 or 7 here and is refused as well.
    const std::uint32_t valueLength = tag.GetLengthValueType();
    if (valueLength < 1 || valueLength > kMaxValueOctets) {
        BACNET_LOG_ERROR("ZyrBACnetStack::BACnetPrimitiveENUM::Decode", "Tag value out of range");
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    if (std::uint32_t{length} - header < valueLength) {
        BACNET_LOG_ERROR("ZyrBACnetStack::BACnetPrimitiveENUM::Decode", "Message is too short. ");
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }

    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < valueLength; ++i) {
        value = (value << 8) | buffer[header + i];
    }
    // SetValue re-derives the length, so that a value received in more octets
    // than it needs goes out again in the fewest. A class whose SetValue
    // refuses the value leaves it standing, not valid, for its own Decode.
    tag_ = tag;
    value_ = value;
    SetValue(value);
    return static_cast<std::uint16_t>(header + valueLength);
}

std::uint16_t BACnetPrimitiveENUM::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                          BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeArguments(buffer, capacity, errorContainer, "ZyrBACnetStack::BACnetPrimitiveENUM::Encode",
                              "Invalid primitive enum object")) {
        return 0;
    }
    if (capacity < GetEncodedLength()) {
        BACNET_LOG_ERROR("ZyrBACnetStack::BACnetPrimitiveENUM::Encode", "Not enough space to encode this object");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return 0;
    }
    const std::uint16_t header = tag_.Encode(buffer, capacity, errorContainer);
    if (header == 0) {
        BACNET_LOG_ERROR("ZyrBACnetStack::BACnetPrimitiveENUM::Encode", "Could not encode BACnet Tag");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    const std::uint32_t valueLength = tag_.GetLengthValueType();
    for (std::uint32_t i = 0; i < valueLength; ++i) {
        buffer[header + i] = static_cast<std::uint8_t>(value_ >> (8 * (valueLength - 1 - i)));
    }
    return static_cast<std::uint16_t>(header + valueLength);
}

BACnetObjectBase* BACnetPrimitiveENUM::Clone() const {
    return new (std::nothrow) BACnetPrimitiveENUM(*this);
}

std::uint8_t BACnetPrimitiveENUM::GetDatatype() const {
    return BACnetStackDatatype::kEnumerated;
}

std::uint16_t BACnetPrimitiveENUM::GetEncodedLength() const {
    return static_cast<std::uint16_t>(tag_.GetEncodedLength() + tag_.GetLengthValueType());
}

void BACnetPrimitiveENUM::Reset() {
    BACnetPrimitiveBase::Reset();
    tag_.SetTagNumber(BACnetStackDatatype::kEnumerated);
    value_ = 0;
}

bool BACnetPrimitiveENUM::IsEqual(const BACnetObjectBase* other) const {
    if (other == nullptr || other->GetDatatype() != GetDatatype()) {
        return false;
    }
    const auto* enumerated = dynamic_cast<const BACnetPrimitiveENUM*>(other);
    return enumerated != nullptr && enumerated->value_ == value_;
}

bool BACnetPrimitiveENUM::SetValue(std::uint32_t value) {
    value_ = value;
    tag_.SetLengthValueType(MinimalLength(value));
    SetValid(true);
    return true;
}

const BACnetValueNameMap& BACnetPrimitiveENUM::GetValueNames() const {
    static const BACnetValueNameMap kNoNames;
    return kNoNames;
}

std::string BACnetPrimitiveENUM::GetName() const {
    return "Enumerated";
}

std::string BACnetPrimitiveENUM::GetValueText() const {
    return EnumValueToString(value_, GetValueNames());
}

bool BACnetPrimitiveENUM::GetAttributes(RenderableAttributes& attributes) const {
    BACnetPrimitiveBase::GetAttributes(attributes);
    attributes["value"] = UIntToString(value_);
    return true;
}

std::string BACnetPrimitiveENUM::EnumValueToString(std::uint32_t value, const BACnetValueNameMap& names) {
    const auto found = names.find(value);
    if (found != names.end()) {
        return found->second;
    }
    return "Unknown Enumeration Value (" + UIntToString(value) + ")";
}

bool StringToUInt(std::string_view text, std::uint32_t& value) {
    value = 0;
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    // from_chars refuses empty text and a leading blank or sign, so " 5",
    // "-5", "+ 5" and "++5" all fail here.
    std::uint32_t parsed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, parsed);
    if (error != std::errc() || stop != end) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace ZyrBACnetStack
