#pragma once

// What every decoder harness does with a value that decoded: render it,
// clone and compare it, encode it into exactly its room and into one octet
// less, and read the octets back. A broken expectation ends the run with a
// line on standard error, which libFuzzer reports as a crash.

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/RenderableElementList.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace ZyrFuzz {

using ZyrBACnetStack::BACnetObjectBase;
using ZyrBACnetStack::BACnetStackErrorContainer;
using Owned = std::unique_ptr<BACnetObjectBase>;
using Octets = std::vector<std::uint8_t>;

[[noreturn]] inline void Fail(const char* check, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: broken expectation: %s\n", file, line, check);
    std::abort();
}

#define FUZZ_EXPECT(condition)                               \
    do {                                                     \
        if (!(condition)) {                                  \
            ::ZyrFuzz::Fail(#condition, __FILE__, __LINE__); \
        }                                                    \
    } while (false)

// The stack logs every refusal on standard output; at fuzzing speed that
// would drown libFuzzer's own report, which goes to standard error. Done
// while the harness's globals are built.
inline bool SilenceStackLog() {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::fprintf(stderr, "cannot silence standard output\n");
        return false;
    }
    return true;
}
inline const bool kStackLogSilenced = SilenceStackLog();

// Walks the whole rendering tree, as a diagnostic dump would.
inline void Render(const ZyrBACnetStack::IRenderable& value, unsigned depth = 0) {
    static_cast<void>(value.GetName());
    static_cast<void>(value.GetValueText());
    ZyrBACnetStack::RenderableAttributes attributes;
    static_cast<void>(value.GetAttributes(attributes));
    ZyrBACnetStack::RenderableElementList elements;
    static_cast<void>(value.GetElements(elements));
    FUZZ_EXPECT(depth < 256);
    for (const ZyrBACnetStack::RenderableElement& element : elements.GetElements()) {
        if (element.value != nullptr) {
            Render(*element.value, depth + 1);
        }
    }
}

// Whether the value is or holds an unknown tagged value, which is never
// encoded again.
inline bool HoldsUnknownValue(const BACnetObjectBase& value) {
    if (value.GetDatatype() == ZyrBACnetStack::BACnetStackDatatype::kUnknownApdu) {
        return true;
    }
    const auto* holder = dynamic_cast<const ZyrBACnetStack::BACnetAbstractSyntaxType*>(&value);
    if (holder == nullptr) {
        return false;
    }
    for (std::size_t index = 0; index < holder->GetNumberOfObjects(); ++index) {
        if (HoldsUnknownValue(*holder->GetObjectAtOffset(index))) {
            return true;
        }
    }
    return false;
}

// Whether the value equals a copy of itself: a real number that is NaN
// equals nothing, itself included, and neither does a holder of one.
inline bool EqualsItself(const BACnetObjectBase& value) {
    if (const auto* real = dynamic_cast<const ZyrBACnetStack::BACnetPrimitiveREAL*>(&value)) {
        return !std::isnan(real->GetValue());
    }
    if (const auto* real = dynamic_cast<const ZyrBACnetStack::BACnetPrimitiveDOUBLE*>(&value)) {
        return !std::isnan(real->GetValue());
    }
    const auto* holder = dynamic_cast<const ZyrBACnetStack::BACnetAbstractSyntaxType*>(&value);
    if (holder == nullptr) {
        return true;
    }
    for (std::size_t index = 0; index < holder->GetNumberOfObjects(); ++index) {
        if (!EqualsItself(*holder->GetObjectAtOffset(index))) {
            return false;
        }
    }
    return true;
}

// `a` and `b` hold the same value, both ways round.
inline void ExpectSameValue(const BACnetObjectBase& a, const BACnetObjectBase& b) {
    FUZZ_EXPECT(a.GetDatatype() == b.GetDatatype());
    if (EqualsItself(a)) {
        FUZZ_EXPECT(a.IsEqual(&b));
        FUZZ_EXPECT(b.IsEqual(&a));
    }
}

// Rendering, a clone that equals the value both ways.
inline void CheckDecoded(const BACnetObjectBase& value) {
    FUZZ_EXPECT(value.IsValid());
    Render(value);
    const Owned clone(value.Clone());
    FUZZ_EXPECT(clone != nullptr);
    ExpectSameValue(value, *clone);
    Render(*clone);
}

// Runs `encode(buffer, capacity, errorContainer)` into a heap block of
// exactly `length` octets, where it must write all of them, and into one of
// `length - 1`, which it must refuse, recording a reason unless
// `refusalRecorded` is false (the tag codec records none). Returns the octets.
template <typename Encode>
Octets CheckEncoding(std::uint16_t length, Encode encode, bool refusalRecorded = true) {
    Octets octets;
    if (length == 0) {
        return octets;
    }
    {
        const std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[length]);
        BACnetStackErrorContainer error;
        FUZZ_EXPECT(encode(exact.get(), length, &error) == length);
        FUZZ_EXPECT(!error.IsSet());
        octets.assign(exact.get(), exact.get() + length);
    }
    const std::uint16_t shorter = static_cast<std::uint16_t>(length - 1);
    const std::unique_ptr<std::uint8_t[]> small(new std::uint8_t[shorter]);
    BACnetStackErrorContainer error;
    FUZZ_EXPECT(encode(small.get(), shorter, &error) == 0);
    FUZZ_EXPECT(error.IsSet() == refusalRecorded);
    return octets;
}

// What Encode writes, checked by CheckEncoding.
inline Octets CheckPlainEncoding(const BACnetObjectBase& value) {
    return CheckEncoding(value.GetEncodedLength(),
                         [&](std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* error) {
                             return value.Encode(buffer, capacity, error);
                         });
}

// What EncodeWithContext writes for a constructed value, between an opening
// and a closing tag `tagNumber`, checked by CheckEncoding.
inline Octets CheckEncodingWithContext(const BACnetObjectBase& value, std::uint8_t tagNumber) {
    const std::uint16_t tags = tagNumber < 15 ? 2 : 4;
    return CheckEncoding(static_cast<std::uint16_t>(value.GetEncodedLength() + tags),
                         [&](std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* error) {
                             return value.EncodeWithContext(buffer, capacity, error, tagNumber);
                         });
}

// Checks a decoding's result against its input and, when it decoded
// something, the value. Whether the value can be encoded again: it decoded
// and holds no unknown tagged value.
inline bool CheckDecoding(const BACnetObjectBase& value, std::uint16_t consumed, std::uint16_t length) {
    FUZZ_EXPECT(consumed <= length);
    if (consumed == 0) {
        return false;
    }
    CheckDecoded(value);
    return !HoldsUnknownValue(value);
}

// The selector octet at the start of an input, whose high nibble is a
// context tag number; 15 takes the number from the next octet.
struct Selector {
    std::uint8_t octet = 0;
    std::uint8_t tagNumber = 0;
    std::size_t rest = 0;  // where the octets to decode start

    bool Read(const std::uint8_t* data, std::size_t size) {
        if (size < 1) {
            return false;
        }
        octet = data[0];
        tagNumber = static_cast<std::uint8_t>(octet >> 4);
        rest = 1;
        if (tagNumber == 15) {
            if (size < 2) {
                return false;
            }
            tagNumber = data[1];
            rest = 2;
        }
        return true;
    }
};

// The octets in a heap block of their own size, so that reading past them
// is caught.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size)
        : length_(static_cast<std::uint16_t>(size > 0xFFFF ? 0xFFFF : size)), octets_(new std::uint8_t[length_]) {
        std::copy(data, data + length_, octets_.get());
    }
    const std::uint8_t* Data() const { return octets_.get(); }
    std::uint16_t Length() const { return length_; }

private:
    std::uint16_t length_;
    std::unique_ptr<std::uint8_t[]> octets_;
};

}  // namespace ZyrFuzz
