#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

// One tagged item whose type the stack cannot tell: its tag and its content
// octets as received, kept so that the item can be compared, shown and
// written back as it came. Content set without a decoded tag (SetBuffer) has
// no tag to write and is not encoded.
class BACnetStackUnknownAPDU : public BACnetObjectBase {
    BACNET_LOG_CLASS(BACnetStackUnknownAPDU)
public:
    static constexpr std::uint32_t kMaxContentLength = 1497;

    BACnetStackUnknownAPDU() = default;

    // One tag and the content its length/value/type gives. A closing tag is
    // taken on its own with no content; an opening tag is refused (reject
    // reason 4), since a constructed value is not one item.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // The held tag and content; without a held tag refused with abort
    // reason 0, and too little room is abort reason 4.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // A valid copy of the tag and the content.
    BACnetObjectBase* Clone() const override;
    std::uint8_t GetDatatype() const override;
    // The held tag and the content octets (the content alone without a tag).
    std::uint16_t GetEncodedLength() const override;
    // Drops the content and the tag; the valid flag and the context tag stay.
    void Reset() override;
    // Same datatype, the same tag (number, class and form) and the same content.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "UnknownAPDU"; }

    // Holds a copy of `length` octets (at most 1497) and becomes valid.
    bool SetBuffer(const std::uint8_t* octets, std::uint32_t length);

    // The content octets; the block that holds them is zero beyond the length.
    const std::uint8_t* GetBuffer() const { return content_.empty() ? &kNoContent : content_.data(); }
    std::uint32_t GetLength() const { return length_; }
    const BACnetTag& GetTag() const { return tag_; }

private:
    static constexpr std::uint8_t kNoContent = 0;

    // Grown to the longest content held so far, never to a fixed 1497
    // octets: a decoding may make thousands of these from a few octets each.
    std::vector<std::uint8_t> content_;
    std::uint32_t length_ = 0;
    BACnetTag tag_;
};

}  // namespace ZyrBACnetStack
