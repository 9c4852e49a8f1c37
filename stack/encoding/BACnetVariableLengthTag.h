#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

// Tag handling shared by the primitives of variable length (octet, character
// and bit strings), whose tag's length/value/type is the length of their
// content.

// Stores the content length and, from 5 octets on, marks it as written in the
// extended form, so that a context-tagged length of 6 or 7 is never taken for
// an opening or closing tag.
inline void SetContentLength(BACnetTag& tag, std::uint32_t contentLength) {
    tag.SetLengthValueType(contentLength);
    if (contentLength >= 5) {
        tag.SetExtendedLength(true);
    }
}

// Tag header plus content. Summed wide and held at 0xFFFF: a value that long
// cannot be encoded into any buffer, and a wrapped sum would pass a capacity
// check that it must fail.
inline std::uint16_t EncodedLengthWithContent(const BACnetTag& tag) {
    const std::uint64_t total = std::uint64_t{tag.GetEncodedLength()} + tag.GetLengthValueType();
    return total > 0xFFFF ? std::uint16_t{0xFFFF} : static_cast<std::uint16_t>(total);
}

// Octets of `length` that follow the first `used` ones; 0 when none do.
inline std::uint32_t OctetsAfter(std::uint16_t length, std::uint32_t used) {
    return used < length ? length - used : 0;
}

// Reads the tag in front of the content into `tag`: an application tag must
// carry `applicationTagNumber`, a context tag may carry any number (the caller
// checks it through DecodeWithContext). A tag that cannot be read logs
// `unreadableText` at `site`, a wrong application tag "Invalid
// application tag"; both record reject reason 4 (invalid-tag) and give 0.
// Otherwise the result is the tag's octets.
std::uint16_t DecodeContentTag(const std::uint8_t* buffer, std::uint16_t length,
                               BACnetStackErrorContainer* errorContainer, std::uint8_t applicationTagNumber,
                               BACnetLogSite site, const char* unreadableText, BACnetTag& tag);

// `other` as a `T` when it exists and has the datatype of `self`, else null.
template <typename T>
const T* AsSameDatatype(const T& self, const BACnetObjectBase* other) {
    if (other == nullptr || other->GetDatatype() != self.GetDatatype()) {
        return nullptr;
    }
    return dynamic_cast<const T*>(other);
}

}  // namespace ZyrBACnetStack
