/*
 * Holds one tagged item as a tag plus a copy of its content octets, and compares, clones and
 * encodes it from those two. Decode reads the tag, checks that the content lies within the input,
 * copies it through SetBuffer and only then stores the tag, because SetBuffer drops any tag held.
 * The content block is reused from one item to the next and replaced when a longer one arrives.
 * Its octets past the current length are kept zero.
 */
#include "stack/encoding/BACnetStackUnknownAPDU.h"

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

#include <cstring>
#include <new>

namespace ZyrBACnetStack {

namespace {

// Whether two held tags are written the same: both absent, or the same
// number, class and form (the content length is compared on its own).
bool SameTag(const BACnetTag& a, const BACnetTag& b) {
    if (!a.IsValid() || !b.IsValid()) {
        return a.IsValid() == b.IsValid();
    }
    // The form matters when there is no content: 0x38 (context tag 3, length 0) and 0x3F (closing
    // tag 3) agree in number, class and content length, and only the closing test tells them
    // apart.
    return a.GetTagNumber() == b.GetTagNumber() && a.GetClass() == b.GetClass() &&
           a.IsClosingTag() == b.IsClosingTag();
}

}  // namespace

std::uint16_t BACnetStackUnknownAPDU::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                             BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR("Invalid parameters");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    Reset();
    BACnetTag tag;
    const std::uint16_t header = tag.Decode(buffer, length, errorContainer);
    if (header == 0) {
        BACNET_LOG_ERROR("Error decoding tag");
        return 0;
    }
    if (tag.IsClosingTag()) {
        // The content is already empty from the Reset above, so the tag alone makes up the item.
        tag_ = tag;
        SetValid(true);
        return header;
    }
    if (tag.IsOpeningTag()) {
        // Its 6 is no length: taking six octets would cut into the constructed value.
        BACNET_LOG_ERROR("Opening tag [%u] starts a constructed value, not a single item",
                         static_cast<unsigned>(tag.GetTagNumber()));
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        SetValid(false);
        return 0;
    }

    const std::uint32_t content = tag.GetLengthValueType();
    const std::uint32_t remaining = static_cast<std::uint32_t>(length - header);
    // Compared in 32 bits before anything is copied, as a tag can announce far more octets than a
    // 16-bit input holds.
    if (content > remaining) {
        BACNET_LOG_ERROR("not enough bytes");
        return 0;
    }
    if (!SetBuffer(buffer + header, content)) {
        BACNET_LOG_ERROR("failed to set the buffer");
        return 0;
    }
    // Must follow SetBuffer, which resets the held tag; stored earlier, it would be lost and
    // Encode would refuse the item.
    tag_ = tag;
    SetValid(true);
    return static_cast<std::uint16_t>(header + content);
}

std::uint16_t BACnetStackUnknownAPDU::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                             BACnetStackErrorContainer* errorContainer) const {
    if (!tag_.IsValid()) {
        BACNET_LOG_ERROR("PANIC - attempted to Encode an UnknownAPDU object");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    if (!CheckEncodeArguments(buffer, capacity, errorContainer, BACNET_LOG_SITE, "Invalid UnknownAPDU object")) {
        return 0;
    }
    // Covers tag and content together, so a refusal for lack of room comes before anything is
    // written. Context tag 2 with 10 content octets needs 2 + 10 = 12.
    const std::uint32_t needed = std::uint32_t{tag_.GetEncodedLength()} + length_;
    if (needed > capacity) {
        BACNET_LOG_ERROR("Out of buffer space, segmentation not supported");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return 0;
    }
    const std::uint16_t header = tag_.Encode(buffer, capacity, errorContainer);
    if (header == 0) {
        BACNET_LOG_ERROR("Failed to encode the tag");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    if (length_ > 0) {
        std::memcpy(buffer + header, content_.data(), length_);
    }
    return static_cast<std::uint16_t>(needed);
}

BACnetObjectBase* BACnetStackUnknownAPDU::Clone() const {
    // The caller owns the clone and gets null when the object cannot be allocated. For empty
    // content, GetBuffer still returns a real address, so the copied range is empty but well
    // defined.
    auto* clone = new (std::nothrow) BACnetStackUnknownAPDU();
    if (clone != nullptr) {
        clone->content_.assign(GetBuffer(), GetBuffer() + length_);
        clone->length_ = length_;
        clone->tag_ = tag_;
        clone->SetValid(true);
    }
    return clone;
}

std::uint8_t BACnetStackUnknownAPDU::GetDatatype() const {
    return BACnetStackDatatype::kUnknownApdu;
}

std::uint16_t BACnetStackUnknownAPDU::GetEncodedLength() const {
    const std::uint32_t header = tag_.IsValid() ? tag_.GetEncodedLength() : 0;
    return static_cast<std::uint16_t>(header + length_);
}

void BACnetStackUnknownAPDU::Reset() {
    // Only the octets in use need clearing, since those beyond are zero already. The block itself
    // stays for the next item.
    if (length_ > 0) {
        std::memset(content_.data(), 0, length_);
    }
    length_ = 0;
    tag_.Reset();
}

bool BACnetStackUnknownAPDU::IsEqual(const BACnetObjectBase* other) const {
    if (other == nullptr || other->GetDatatype() != GetDatatype()) {
        return false;
    }
    const auto* unknown = dynamic_cast<const BACnetStackUnknownAPDU*>(other);
    // The lengths are compared before the octets, so memcmp stays within both blocks.
    return unknown != nullptr && unknown->length_ == length_ && SameTag(unknown->tag_, tag_) &&
           std::memcmp(unknown->GetBuffer(), GetBuffer(), length_) == 0;
}

bool BACnetStackUnknownAPDU::SetBuffer(const std::uint8_t* octets, std::uint32_t length) {
    if (octets == nullptr) {
        BACNET_LOG_ERROR("invalid buffer");
        return false;
    }
    if (length > kMaxContentLength) {
        BACNET_LOG_ERROR("buffer overflow");
        return false;
    }
    // The vector's size is the longest content held so far, not the current length. The new block
    // has exactly `length` octets, so it has no tail to clear.
    if (length > content_.size()) {
        // A new block, filled before the old one goes.
        std::vector<std::uint8_t> block(octets, octets + length);
        content_.swap(block);
    } else if (length > 0) {
        // Copied before the old content is cleared: the octets may be this object's own.
        std::memmove(content_.data(), octets, length);
    }
    // Going from 10 octets to 4 clears octets 4 to 9, which would otherwise still show the
    // previous item.
    if (length_ > length) {
        std::memset(content_.data() + length, 0, length_ - length);
    }
    length_ = length;
    // The old tag does not describe the new content. Until a tag is stored again, Encode refuses
    // this object although it is valid.
    tag_.Reset();
    SetValid(true);
    return true;
}

}  // namespace ZyrBACnetStack
