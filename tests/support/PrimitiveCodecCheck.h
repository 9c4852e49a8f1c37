#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace ZyrTest {

// Checks that `value` encodes to exactly `expected` into a buffer of exactly
// that size, that its encoded length says so, and that a fresh `T` decodes the
// octets back to an equal value that encodes the same again. A context-tagged
// value is decoded through DecodeWithContext under its tag as well.
template <typename T>
void ExpectRoundTripInExactRoom(const T& value, const Octets& expected) {
    using ZyrBACnetStack::BACnetObjectBase;
    using ZyrBACnetStack::BACnetStackErrorContainer;
    const auto size = static_cast<std::uint16_t>(expected.size());
    EXPECT_EQ(value.GetEncodedLength(), size);

    BACnetStackErrorContainer error;
    Octets out(expected.size() + 8, 0xEE);
    const std::uint16_t written = value.Encode(out.data(), size, &error);
    EXPECT_EQ(Hex(out.data(), written), Hex(expected));
    EXPECT_EQ(out[size], 0xEE) << "wrote past the capacity";
    EXPECT_FALSE(error.IsSet());

    T decoded;
    EXPECT_EQ(decoded.Decode(expected.data(), size, &error), size);
    EXPECT_FALSE(error.IsSet());
    EXPECT_TRUE(decoded.IsValid());
    EXPECT_TRUE(decoded.IsEqual(&value));
    EXPECT_EQ(decoded.GetContextTag(), value.GetContextTag());
    Octets again(expected.size(), 0);
    EXPECT_EQ(Hex(again.data(), decoded.Encode(again.data(), size, &error)), Hex(expected));

    if (value.GetContextTag() != BACnetObjectBase::kNoContextTag) {
        const auto tagNumber = static_cast<std::uint8_t>(value.GetContextTag());
        T inContext;
        EXPECT_EQ(inContext.DecodeWithContext(expected.data(), size, &error, tagNumber, false), size);
        EXPECT_TRUE(inContext.IsEqual(&value));
        EXPECT_EQ(Hex(again.data(), inContext.EncodeWithContext(again.data(), size, &error, tagNumber)),
                  Hex(expected));
    }
}

// Checks that a `T` refuses every cut-short form of the valid encoding `full`
// with a reject and reads only what it is given: each cut sits in a heap block
// of exactly its size, so a read past it is caught by the address sanitizer.
// A context-tagged encoding is decoded through DecodeWithContext as well.
template <typename T>
void ExpectEveryCutRefused(const Octets& full, std::uint16_t contextTag) {
    using ZyrBACnetStack::BACnetObjectBase;
    using ZyrBACnetStack::BACnetStackErrorContainer;
    for (std::size_t cut = 1; cut < full.size(); ++cut) {
        SCOPED_TRACE(Hex(full) + " cut to " + std::to_string(cut));
        const auto input = std::make_unique<std::uint8_t[]>(cut);
        std::copy(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut), input.get());
        const auto length = static_cast<std::uint16_t>(cut);
        for (const bool inContext : {false, true}) {
            if (inContext && contextTag == BACnetObjectBase::kNoContextTag) {
                continue;
            }
            T value;
            BACnetStackErrorContainer error;
            StackLogCapture log;
            const std::uint16_t consumed =
                inContext ? value.DecodeWithContext(input.get(), length, &error,
                                                    static_cast<std::uint8_t>(contextTag), false)
                          : value.Decode(input.get(), length, &error);
            EXPECT_EQ(consumed, 0);
            EXPECT_FALSE(value.IsValid());
            EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kReject);
            EXPECT_TRUE(error.IsSet());
        }
    }
    T value;
    BACnetStackErrorContainer error;
    EXPECT_EQ(value.Decode(full.data(), static_cast<std::uint16_t>(full.size()), &error), full.size());
}

// Checks that `copy` (made by copy assignment) and a Clone of `original`
// hold its value, valid flag and tag.
inline void ExpectSameAsOriginal(const ZyrBACnetStack::BACnetObjectBase& original,
                                 const ZyrBACnetStack::BACnetObjectBase& copy) {
    const std::unique_ptr<ZyrBACnetStack::BACnetObjectBase> clone(original.Clone());
    ASSERT_NE(clone, nullptr);
    for (const ZyrBACnetStack::BACnetObjectBase* made : {&copy, static_cast<const ZyrBACnetStack::BACnetObjectBase*>(clone.get())}) {
        EXPECT_EQ(made->IsValid(), original.IsValid());
        EXPECT_TRUE(made->IsEqual(&original));
        EXPECT_EQ(made->GetContextTag(), original.GetContextTag());
        EXPECT_EQ(made->GetEncodedLength(), original.GetEncodedLength());
    }
}

inline constexpr std::uint8_t kAbort = ZyrBACnetStack::BACnetStackErrorContainer::kAbort;
inline constexpr std::uint8_t kReject = ZyrBACnetStack::BACnetStackErrorContainer::kReject;

// One refused decode or encode: what the error container must hold and a
// fragment of the log line (nullptr: nothing may be logged).
struct Refusal {
    std::uint8_t kind;
    std::uint16_t code;
    const char* log;
};

inline void ExpectRefusal(std::uint16_t result, const ZyrBACnetStack::BACnetStackErrorContainer& error,
                          StackLogCapture& log, const Refusal& expected) {
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(error.IsSet());
    EXPECT_EQ(error.GetKind(), expected.kind);
    EXPECT_EQ(error.GetCode(), expected.code);
    if (expected.log == nullptr) {
        EXPECT_EQ(log.Text(), "");
    } else {
        EXPECT_TRUE(log.Contains(expected.log)) << log.Text();
    }
}

// Decodes `input` into `value` (an empty input as no buffer at all) and
// checks the refusal.
inline void ExpectDecodeRefused(ZyrBACnetStack::BACnetObjectBase& value, const Octets& input,
                                const Refusal& expected) {
    ZyrBACnetStack::BACnetStackErrorContainer error;
    StackLogCapture log;
    const std::uint8_t* buffer = input.empty() ? nullptr : input.data();
    ExpectRefusal(value.Decode(buffer, static_cast<std::uint16_t>(input.size()), &error), error, log, expected);
}

// Encodes `value` into `capacity` octets (or into no buffer) and checks the
// refusal and that nothing was written past the capacity.
inline void ExpectEncodeRefused(const ZyrBACnetStack::BACnetObjectBase& value, bool buffer, std::uint16_t capacity,
                                const Refusal& expected) {
    Octets out(std::size_t{capacity} + 1, 0xEE);
    ZyrBACnetStack::BACnetStackErrorContainer error;
    StackLogCapture log;
    ExpectRefusal(value.Encode(buffer ? out.data() : nullptr, capacity, &error), error, log, expected);
    EXPECT_EQ(out[capacity], 0xEE) << "wrote past the capacity";
}

// A table row of refused encodings.
struct EncodeRefusalCase {
    const char* what;
    const ZyrBACnetStack::BACnetObjectBase* value;
    bool buffer;
    std::uint16_t capacity;
    Refusal refusal;
};

inline void ExpectEncodeRefusals(std::initializer_list<EncodeRefusalCase> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectEncodeRefused(*c.value, c.buffer, c.capacity, c.refusal);
    }
}

// A table row of refused decodings.
struct DecodeRefusalCase {
    const char* what;
    Octets input;
    Refusal refusal;
};

// `header` followed by `body`.
inline Octets Concat(Octets header, const Octets& body) {
    header.insert(header.end(), body.begin(), body.end());
    return header;
}

// `count` octets 0, 1, 2, ... (wrapping).
inline Octets Counting(std::size_t count) {
    Octets octets(count);
    for (std::size_t i = 0; i < count; ++i) {
        octets[i] = static_cast<std::uint8_t>(i);
    }
    return octets;
}

}  // namespace ZyrTest
