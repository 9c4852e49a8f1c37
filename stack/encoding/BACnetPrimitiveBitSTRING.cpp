/*
 * Holds a bit string packed just as it is encoded, so encoding is a plain copy behind the tag and
 * the unused-bits octet. The packed octets, the bit count and the content length in tag_ describe
 * the same value and must change together, as they do in Reset, SetValue, Decode and assignment.
 * Decode checks the received octets against a local tag and stores them at the end, so a value
 * that fails its checks leaves an empty, invalid object. The readers go through GetBit, which
 * holds the range check.
 */
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetValueText.h"
#include "stack/encoding/BACnetVariableLengthTag.h"
#include "stack/encoding/DebugMessage.h"

#include <algorithm>
#include <new>

namespace ZyrBACnetStack {

namespace {

// Decoding and setting bit strings of up to this many bits reuses the storage.
constexpr std::size_t kReservedOctets = 256 / 8;
// Eight or more unused bits would mean a final octet that carries no data at all.
constexpr std::uint8_t kMaxUnusedBits = 7;

// Octets that hold `bitCount` bits, without the overflow of (n + 7) / 8.
std::uint32_t DataOctets(std::uint32_t bitCount) {
    // 12 bits give 1 + 1 = 2 octets and 16 bits give 2 + 0 = 2.
    return bitCount / 8 + (bitCount % 8 != 0 ? 1U : 0U);
}

// Bit 0 is the top bit of its octet: index 0 gives 0x80, index 7 gives 0x01, and index 10 gives
// 0x20 within octet 1.
std::uint8_t BitMask(std::uint32_t index) {
    return static_cast<std::uint8_t>(0x80U >> (index % 8));
}

}  // namespace

BACnetPrimitiveBitSTRING::BACnetPrimitiveBitSTRING() {
    BACnetPrimitiveBitSTRING::Reset();
}

// A refused array shows up as an invalid, empty object, so callers check the valid flag. A null
// array with count 0 gives the valid empty bit string.
BACnetPrimitiveBitSTRING::BACnetPrimitiveBitSTRING(const bool* bits, std::uint32_t count) {
    BACnetPrimitiveBitSTRING::Reset();
    SetValue(bits, count);
}

// The base starts out default-constructed and the assignment brings over the bits, tag and valid
// flag, so a new field needs copying in operator= alone.
BACnetPrimitiveBitSTRING::BACnetPrimitiveBitSTRING(const BACnetPrimitiveBitSTRING& other) : BACnetValue() {
    BACnetPrimitiveBitSTRING::Reset();
    *this = other;
}

BACnetPrimitiveBitSTRING& BACnetPrimitiveBitSTRING::operator=(const BACnetPrimitiveBitSTRING& other) {
    if (this != &other) {
        octets_ = other.octets_;
        bitCount_ = other.bitCount_;
        // The source's tag, whose length/value/type matches the bits.
        BACnetPrimitiveBase::operator=(other);
    }
    return *this;
}

// Computed from tag_, not from the stored octets, so code that changes the bits must also call
// SetContentLength.
std::uint16_t BACnetPrimitiveBitSTRING::GetEncodedLength() const {
    return EncodedLengthWithContent(tag_);
}

void BACnetPrimitiveBitSTRING::Reset() {
    BACnetPrimitiveBase::Reset();
    tag_.SetTagNumber(BACnetStackDatatype::kBitString);
    // One octet, not zero: even an empty bit string is encoded with its unused-bits octet.
    SetContentLength(tag_, ContentLength(0));
    octets_.clear();
    octets_.reserve(kReservedOctets);
    bitCount_ = 0;
}

// The count is compared as well as the octets, because 7 zero bits and 8 zero bits are both stored
// as the single octet 00.
bool BACnetPrimitiveBitSTRING::IsEqual(const BACnetObjectBase* other) const {
    const auto* bitString = AsSameDatatype(*this, other);
    return bitString != nullptr && bitString->bitCount_ == bitCount_ && bitString->octets_ == octets_;
}

std::string BACnetPrimitiveBitSTRING::GetName() const {
    return "BitString";
}

std::string BACnetPrimitiveBitSTRING::GetValueText() const {
    if (bitCount_ == 0) {
        return {};
    }
    std::string text;
    // Widened before the 1 for the leading 'b' is added, so where size_t has 64 bits the largest
    // count does not wrap to 0.
    text.reserve(std::size_t{bitCount_} + 1);
    text += 'b';
    for (std::uint32_t i = 0; i < bitCount_; ++i) {
        text += GetBit(i) ? '1' : '0';
    }
    return text;
}

bool BACnetPrimitiveBitSTRING::GetAttributes(RenderableAttributes& attributes) const {
    BACnetPrimitiveBase::GetAttributes(attributes);
    attributes["length"] = UInt64ToString(bitCount_);
    attributes["unusedBits"] = UInt64ToString(UnusedBits());
    return true;
}

bool BACnetPrimitiveBitSTRING::SetValue(const bool* bits, std::uint32_t count) {
    if (bits == nullptr && count > 0) {
        BACNET_LOG_ERROR("Value is null parameters");
        SetValid(false);
        return false;
    }
    // Zeroing all octets first means that just the 1 bits need writing and the unused low bits
    // stay 0. The bits 1, 0, 1 give 0x80 and then 0x80 | 0x20 = 0xA0.
    octets_.assign(DataOctets(count), 0);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (bits[i]) {
            octets_[i / 8] = static_cast<std::uint8_t>(octets_[i / 8] | BitMask(i));
        }
    }
    bitCount_ = count;
    SetContentLength(tag_, ContentLength(count));
    SetValid(true);
    return true;
}

// The range test comes first and keeps the octet index inside the vector.
bool BACnetPrimitiveBitSTRING::GetBit(std::uint32_t index) const {
    return index < bitCount_ && (octets_[index / 8] & BitMask(index)) != 0;
}

// Tells a 0 bit from a missing one, both of which GetBit reports as false.
bool BACnetPrimitiveBitSTRING::TryGetBit(std::uint32_t index, bool& bit) const {
    if (index >= bitCount_) {
        return false;
    }
    bit = GetBit(index);
    return true;
}

bool BACnetPrimitiveBitSTRING::GetBits(bool* bits, std::uint32_t capacity) const {
    if (bits == nullptr || bitCount_ > capacity) {
        return false;
    }
    for (std::uint32_t i = 0; i < bitCount_; ++i) {
        bits[i] = GetBit(i);
    }
    return true;
}

// No bits give 1 octet, and 9 bits give 2 + 1 = 3.
std::uint32_t BACnetPrimitiveBitSTRING::ContentLength(std::uint32_t bitCount) {
    return DataOctets(bitCount) + 1;
}

// The outer remainder turns 8 into 0 for whole octets: 12 bits leave 8 - 4 = 4 unused, 16 bits
// leave 8 % 8 = 0.
std::uint8_t BACnetPrimitiveBitSTRING::UnusedBits() const {
    return static_cast<std::uint8_t>((8 - bitCount_ % 8) % 8);
}

// For the content 05 A0, 5 bits are unused and there is one data octet; the mask is 0x1F, A0 & 1F
// is 0, and 1 * 8 - 5 = 3 bits remain: 1, 0, 1.
std::uint16_t BACnetPrimitiveBitSTRING::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                               BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR("Invalid parameters ");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    Reset();
    // A local tag keeps tag_ in its reset state until the whole value has been accepted.
    BACnetTag tag;
    const std::uint16_t tagOctets = DecodeContentTag(buffer, length, errorContainer, BACnetStackDatatype::kBitString,
                                                     BACNET_LOG_SITE, "Can not extract Property length ", tag);
    if (tagOctets == 0) {
        return 0;
    }
    const std::uint32_t contentLength = tag.GetLengthValueType();
    const std::uint32_t available = OctetsAfter(length, tagOctets);
    // Both tests are needed before reading the unused-bits octet, and they keep the two
    // subtractions of 1 below from wrapping.
    if (available == 0 || contentLength == 0) {
        BACNET_LOG_ERROR("BitString truncated - missing unused-bits octet");
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    const std::uint8_t unusedBits = buffer[tagOctets];
    if (unusedBits > kMaxUnusedBits) {
        BACNET_LOG_ERROR("Invalid BitString: unusedBits=[%u] exceeds the 0-7 range of 135-2024 cl. 20.2.10",
                         static_cast<unsigned>(unusedBits));
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidDataEncoding);
        return 0;
    }
    const std::uint32_t dataOctets = contentLength - 1;
    // Without this, 0 * 8 - unusedBits would wrap to a huge bit count.
    if (dataOctets == 0 && unusedBits != 0) {
        BACNET_LOG_ERROR("Invalid BitString: unusedBits=[%u] must be 0 for an empty bit string (135-2024 cl. 20.2.10)",
                         static_cast<unsigned>(unusedBits));
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidDataEncoding);
        return 0;
    }
    // Once this passes, the content lies within the 16-bit message length, so neither the bit
    // count nor the returned sum can overflow.
    if (dataOctets > available - 1) {
        BACNET_LOG_ERROR("Not enough bytes to read");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    const std::uint8_t* const data = buffer + tagOctets + 1;
    const auto unusedMask = static_cast<std::uint8_t>((1U << unusedBits) - 1U);
    // Also upholds the stored form that IsEqual depends on: equal bits must mean equal octets.
    if (dataOctets > 0 && (data[dataOctets - 1] & unusedMask) != 0) {
        BACNET_LOG_ERROR("Invalid BitString: unused bits in the final octet must be zero (135-2024 cl. 20.2.10)");
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidDataEncoding);
        return 0;
    }
    octets_.assign(data, data + dataOctets);
    bitCount_ = dataOctets * 8 - unusedBits;
    tag_ = tag;
    SetContentLength(tag_, contentLength);
    SetValid(true);
    return static_cast<std::uint16_t>(tagOctets + contentLength);
}

std::uint16_t BACnetPrimitiveBitSTRING::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                               BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeArguments(buffer, capacity, errorContainer, BACNET_LOG_SITE,
                              "Invalid bit string, the value is not valid")) {
        return 0;
    }
    if (capacity < GetEncodedLength()) {
        BACNET_LOG_ERROR("Not enough space to encode this object");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return 0;
    }
    const std::uint16_t tagOctets = tag_.Encode(buffer, capacity, errorContainer);
    if (tagOctets == 0) {
        BACNET_LOG_ERROR("Could not encode BACnet Tag");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    const std::uint32_t contentLength = ContentLength(bitCount_);
    // Measures the bits really held, whereas the check above went by the tag's length, and so
    // bounds the copy below. On this failure the tag is already in the buffer, whose contents do
    // not count after a return of 0.
    if (contentLength > OctetsAfter(capacity, tagOctets)) {
        BACNET_LOG_ERROR("Error insufficient space. max_length=[%d], message_offset=[%d], value.size+encoding=[%d]",
                         static_cast<int>(capacity), static_cast<int>(tagOctets), static_cast<int>(contentLength));
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return 0;
    }
    std::uint8_t* const content = buffer + tagOctets;
    content[0] = UnusedBits();
    std::copy(octets_.begin(), octets_.end(), content + 1);
    return static_cast<std::uint16_t>(tagOctets + contentLength);
}

}  // namespace ZyrBACnetStack
