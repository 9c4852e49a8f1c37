#include "stack/encoding/BACnetPrimitiveOctSTRING.h"

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetValueText.h"
#include "stack/encoding/BACnetVariableLengthTag.h"
#include "stack/encoding/DebugMessage.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

namespace ZyrBACnetStack {

BACnetPrimitiveOctSTRING::BACnetPrimitiveOctSTRING() {
    BACnetPrimitiveOctSTRING::Reset();
}

BACnetPrimitiveOctSTRING::BACnetPrimitiveOctSTRING(const std::uint8_t* octets, std::uint16_t length) {
    BACnetPrimitiveOctSTRING::Reset();
    SetValue(octets, length);
}

BACnetPrimitiveOctSTRING::BACnetPrimitiveOctSTRING(const BACnetPrimitiveOctSTRING& other) : BACnetValue() {
    BACnetPrimitiveOctSTRING::Reset();
    *this = other;
}

BACnetPrimitiveOctSTRING& BACnetPrimitiveOctSTRING::operator=(const BACnetPrimitiveOctSTRING& other) {
    if (this != &other) {
        SetValue(other.GetValue(), static_cast<std::uint16_t>(other.octets_.size()));
        BACnetPrimitiveBase::operator=(other);
    }
    return *this;
}

std::uint16_t BACnetPrimitiveOctSTRING::GetEncodedLength() const {
    return EncodedLengthWithContent(tag_);
}

void BACnetPrimitiveOctSTRING::Reset() {
    BACnetPrimitiveBase::Reset();
    tag_.SetTagNumber(BACnetStackDatatype::kOctetString);
    // No reserve: a peer's message may carry thousands of empty strings.
    octets_.clear();
}

bool BACnetPrimitiveOctSTRING::IsEqual(const BACnetObjectBase* other) const {
    const auto* octetString = AsSameDatatype(*this, other);
    return octetString != nullptr && octetString->octets_ == octets_;
}

std::string BACnetPrimitiveOctSTRING::GetName() const {
    return "OctetString";
}

std::string BACnetPrimitiveOctSTRING::GetValueText() const {
    if (octets_.empty()) {
        return {};
    }
    return BytesToHexString(octets_.data(), static_cast<std::uint16_t>(octets_.size()));
}

bool BACnetPrimitiveOctSTRING::GetAttributes(RenderableAttributes& attributes) const {
    BACnetPrimitiveBase::GetAttributes(attributes);
    attributes["length"] = UInt64ToString(octets_.size());
    return true;
}

bool BACnetPrimitiveOctSTRING::SetValue(const std::uint8_t* octets, std::uint16_t length) {
    if (octets == nullptr && length > 0) {
        BACNET_LOG_ERROR("Value is null parameters");
        SetValid(false);
        return false;
    }
    const std::uint8_t* const begin = octets_.data();
    const std::uint8_t* const end = begin + octets_.size();
    if (length > 0 && std::less_equal<>()(begin, octets) && std::less<>()(octets, end)) {
        // A part of the value itself: it lies within the current octets.
        std::memmove(octets_.data(), octets, length);
        octets_.resize(length);
    } else {
        octets_.assign(octets, octets + length);
    }
    SetContentLength(tag_, length);
    SetValid(true);
    return true;
}

const std::uint8_t* BACnetPrimitiveOctSTRING::GetValue() const {
    return octets_.empty() ? nullptr : octets_.data();
}

std::uint32_t BACnetPrimitiveOctSTRING::GetLength() const {
    return static_cast<std::uint32_t>(octets_.size());
}

std::uint16_t BACnetPrimitiveOctSTRING::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                               BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr || length == 0) {
        // Nothing to read is a malformed request, as for every primitive.
        BACNET_LOG_ERROR("Invalid parameters ");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    Reset();
    BACnetTag tag;
    const std::uint16_t tagOctets = DecodeContentTag(buffer, length, errorContainer, BACnetStackDatatype::kOctetString,
                                                     BACNET_LOG_SITE, "Could not extract BACnet Tag", tag);
    if (tagOctets == 0) {
        return 0;
    }
    const std::uint32_t count = tag.GetLengthValueType();
    if (count > OctetsAfter(length, tagOctets)) {
        BACNET_LOG_ERROR("Not enough bytes to read");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    const std::uint8_t* const content = buffer + tagOctets;
    octets_.assign(content, content + count);
    tag_ = tag;
    SetContentLength(tag_, count);
    SetValid(true);
    return static_cast<std::uint16_t>(tagOctets + count);
}

std::uint16_t BACnetPrimitiveOctSTRING::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                               BACnetStackErrorContainer* errorContainer) const {
    // The valid flag is not required: a value never set is the empty string.
    if (!CheckEncodeArguments(buffer, capacity, errorContainer, BACNET_LOG_SITE, nullptr)) {
        return 0;
    }
    if (capacity < GetEncodedLength()) {
        BACNET_LOG_ERROR("Not enough space to encode this object");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return 0;
    }
    BACnetTag tag = tag_;
    tag.SetValid(true);
    const std::uint16_t tagOctets = tag.Encode(buffer, capacity, errorContainer);
    if (tagOctets == 0) {
        BACNET_LOG_ERROR("Failed to encode the tag");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    const std::size_t count = octets_.size();
    if (count > OctetsAfter(capacity, tagOctets)) {
        BACNET_LOG_ERROR("Error insufficient space. max_length=[%d], message_offset=[%d], value.size=[%d]",
                         static_cast<int>(capacity), static_cast<int>(tagOctets), static_cast<int>(count));
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return 0;
    }
    std::copy(octets_.begin(), octets_.end(), buffer + tagOctets);
    return static_cast<std::uint16_t>(tagOctets + count);
}

}  // namespace ZyrBACnetStack
