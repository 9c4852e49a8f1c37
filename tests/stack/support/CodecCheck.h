#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/ICodable.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>

// Checks of the stack's codecs, for values and PDUs alike (anything
// codable): what one Encode or Decode gives, round trips, refusals with what
// they record and log, cut-short inputs, copies and clones.
//
// A log expectation is a fragment of what the call logs; null (or empty)
// means that nothing at all may be logged. A record expectation is the kind
// and code the error container must hold; kNoRecord means none at all.
namespace ZyrTest {

inline constexpr int kAbort = ZyrBACnetStack::BACnetStackErrorContainer::kAbort;
inline constexpr int kReject = ZyrBACnetStack::BACnetStackErrorContainer::kReject;
// Nothing recorded in the error container.
inline constexpr int kNoRecord = -1;
// A record of any kind (for ExpectEveryCutRefused).
inline constexpr int kAnyKind = -2;

// Room for any encoding of the tests.
inline constexpr std::uint16_t kEnoughRoom = 1600;

// ---- One codec call ---------------------------------------------------------

// What one codec call gave: the octets written or consumed (those written
// also as hex) and the error container.
struct CodecResult {
    std::uint16_t octets = 0;
    std::string hex;
    ZyrBACnetStack::BACnetStackErrorContainer error;
};

// `octets` in a heap block of exactly their size, so that the address
// sanitizer catches a read past them; no octets are no block at all (a null
// buffer).
class ExactBlock {
public:
    explicit ExactBlock(const Octets& octets) : size_(static_cast<std::uint16_t>(octets.size())) {
        if (!octets.empty()) {
            block_ = std::make_unique<std::uint8_t[]>(octets.size());
            std::copy(octets.begin(), octets.end(), block_.get());
        }
    }
    const std::uint8_t* Data() const { return block_.get(); }
    std::uint16_t Size() const { return size_; }

private:
    std::unique_ptr<std::uint8_t[]> block_;
    std::uint16_t size_;
};

// Runs `encode` on exactly `capacity` octets with a guard octet behind them
// that must stay untouched, or on no buffer at all without `buffer`.
template <typename Encode>
CodecResult EncodeInto(std::uint16_t capacity, bool buffer, Encode&& encode) {
    Octets out(std::size_t{capacity} + 1, 0xEE);
    CodecResult result;
    result.octets = encode(buffer ? out.data() : nullptr, result.error);
    EXPECT_LE(result.octets, capacity);
    EXPECT_EQ(out[capacity], 0xEE) << "wrote past the capacity";
    result.hex = Hex(out.data(), std::min(result.octets, capacity));
    return result;
}

inline CodecResult EncodeValue(const ZyrBACnetStack::ICodable& codable, std::uint16_t capacity = kEnoughRoom,
                               bool buffer = true) {
    return EncodeInto(capacity, buffer, [&](std::uint8_t* out, ZyrBACnetStack::BACnetStackErrorContainer& error) {
        return codable.Encode(out, capacity, &error);
    });
}

inline CodecResult EncodeValueWithContext(const ZyrBACnetStack::BACnetObjectBase& value, std::uint8_t tagNumber,
                                          std::uint16_t capacity = kEnoughRoom) {
    return EncodeInto(capacity, true, [&](std::uint8_t* out, ZyrBACnetStack::BACnetStackErrorContainer& error) {
        return value.EncodeWithContext(out, capacity, &error, tagNumber);
    });
}

// Decodes `input` from an exact block.
inline CodecResult DecodeValue(ZyrBACnetStack::ICodable& codable, const Octets& input) {
    const ExactBlock block(input);
    CodecResult result;
    result.octets = codable.Decode(block.Data(), block.Size(), &result.error);
    return result;
}

inline CodecResult DecodeValue(ZyrBACnetStack::ICodable& codable, const std::string& hex) {
    return DecodeValue(codable, FromHex(hex));
}

inline CodecResult DecodeValueWithContext(ZyrBACnetStack::BACnetObjectBase& value, const Octets& input,
                                          std::uint8_t tagNumber, bool optional = false) {
    const ExactBlock block(input);
    CodecResult result;
    result.octets = value.DecodeWithContext(block.Data(), block.Size(), &result.error, tagNumber, optional);
    return result;
}

inline CodecResult DecodeValueWithContext(ZyrBACnetStack::BACnetObjectBase& value, const std::string& hex,
                                          std::uint8_t tagNumber, bool optional = false) {
    return DecodeValueWithContext(value, FromHex(hex), tagNumber, optional);
}

// The container holds a record of `kind` and `code`, or none for kNoRecord.
inline void ExpectRecord(const ZyrBACnetStack::BACnetStackErrorContainer& error, int kind, int code) {
    if (kind == kNoRecord) {
        EXPECT_FALSE(error.IsSet()) << "kind " << int{error.GetKind()} << " code " << error.GetCode();
        return;
    }
    EXPECT_TRUE(error.IsSet());
    EXPECT_EQ(error.GetKind(), kind);
    EXPECT_EQ(error.GetCode(), code);
}

// `log` holds `fragment`; without a fragment, `log` is empty.
inline void ExpectLogged(const std::string& log, const char* fragment) {
    if (fragment == nullptr || *fragment == '\0') {
        EXPECT_EQ(log, "");
    } else {
        EXPECT_TRUE(Contains(log, fragment)) << log;
    }
}

// ---- Decoding ---------------------------------------------------------------

// Decodes `input` into `codable` from an exact block and checks the outcome:
// the octets consumed, the reject reason recorded (kNoRecord: nothing), the
// log, and that the codable is valid exactly when something was consumed.
template <typename Codable>
void ExpectDecode(Codable& codable, const Octets& input, std::uint16_t consumed, const char* log, int rejectReason,
                  ZyrBACnetStack::BACnetStackErrorContainer* errorOut = nullptr) {
    CodecResult result;
    const std::string text = CaptureStackLog([&] { result = DecodeValue(codable, input); });
    EXPECT_EQ(result.octets, consumed);
    ExpectRecord(result.error, rejectReason == kNoRecord ? kNoRecord : kReject, rejectReason);
    ExpectLogged(text, log);
    EXPECT_EQ(codable.IsValid(), consumed != 0);
    if (errorOut != nullptr) {
        *errorOut = result.error;
    }
}

// One decode as a table row.
struct DecodeCase {
    const char* what;
    const char* hex;
    std::uint16_t consumed;
    const char* log;
    int rejectReason;
};

template <typename Codable>
void ExpectDecode(Codable& codable, const DecodeCase& c,
                  ZyrBACnetStack::BACnetStackErrorContainer* errorOut = nullptr) {
    SCOPED_TRACE(c.what);
    ExpectDecode(codable, FromHex(c.hex), c.consumed, c.log, c.rejectReason, errorOut);
}

// Each row decoded into a fresh `T`.
template <typename T>
void ExpectDecodes(std::initializer_list<DecodeCase> cases) {
    for (const DecodeCase& c : cases) {
        T codable;
        ExpectDecode(codable, c);
    }
}

// A `T` decoded from `hex`, which it takes whole without a record, logging
// `log`.
template <typename T>
T DecodedWhole(const std::string& hex, const char* log = nullptr) {
    SCOPED_TRACE(hex);
    T value;
    const Octets octets = FromHex(hex);
    ExpectDecode(value, octets, static_cast<std::uint16_t>(octets.size()), log, kNoRecord);
    return value;
}

// A fresh `T` refuses `hex` with reject `reason`, logs `log` and is not valid
// afterwards.
template <typename T>
void ExpectDecodeRejected(const std::string& hex, std::uint16_t reason, const char* log) {
    SCOPED_TRACE(hex);
    T value;
    ExpectDecode(value, FromHex(hex), 0, log, reason);
}

// One refused input of ExpectDecodeRefusals.
struct DecodeRefusal {
    std::string hex;
    std::uint16_t reason;
    const char* log;
};

template <typename T, typename Refusals = std::initializer_list<DecodeRefusal>>
void ExpectDecodeRefusals(const Refusals& refusals) {
    for (const DecodeRefusal& refusal : refusals) {
        ExpectDecodeRejected<T>(refusal.hex, refusal.reason, refusal.log);
    }
}

// What a refused call records (kind, kNoRecord: nothing; then the code) and
// logs.
struct Refusal {
    int kind;
    int code;
    const char* log;
};

// `result` of a call that logged `log` is the refusal `expected`: no octets.
inline void ExpectRefusal(const CodecResult& result, const std::string& log, const Refusal& expected) {
    EXPECT_EQ(result.octets, 0);
    ExpectRecord(result.error, expected.kind, expected.code);
    ExpectLogged(log, expected.log);
}

// Decodes `input` into `codable`, which may hold a value already, and checks
// the refusal. What the codable holds afterwards is the caller's to check.
inline void ExpectDecodeRefused(ZyrBACnetStack::ICodable& codable, const Octets& input, const Refusal& expected) {
    CodecResult result;
    const std::string log = CaptureStackLog([&] { result = DecodeValue(codable, input); });
    ExpectRefusal(result, log, expected);
}

// A table row of refused decodings.
struct DecodeRefusalCase {
    const char* what;
    Octets input;
    Refusal refusal;
};

// Each cut-short form of the valid encoding `full` is refused by a fresh `T`:
// nothing consumed, a record of `kind` (kAnyKind: any), not valid. Each cut
// sits in an exact block, so a read past it is caught. A context-tagged
// encoding is decoded through DecodeWithContext as well. `full` itself
// decodes whole.
template <typename T>
void ExpectEveryCutRefused(const Octets& full, std::uint16_t contextTag, int kind = kReject) {
    using ZyrBACnetStack::BACnetObjectBase;
    const bool tagged = contextTag != BACnetObjectBase::kNoContextTag;
    const auto tagNumber = static_cast<std::uint8_t>(contextTag);
    for (std::size_t cut = 1; cut < full.size(); ++cut) {
        SCOPED_TRACE(Hex(full) + " cut to " + std::to_string(cut));
        const Octets input(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        for (const bool inContext : {false, true}) {
            if (inContext && !tagged) {
                continue;
            }
            T value;
            CodecResult result;
            CaptureStackLog([&] {
                result = inContext ? DecodeValueWithContext(value, input, tagNumber) : DecodeValue(value, input);
            });
            EXPECT_EQ(result.octets, 0);
            EXPECT_FALSE(value.IsValid());
            EXPECT_TRUE(result.error.IsSet());
            if (kind != kAnyKind) {
                EXPECT_EQ(result.error.GetKind(), kind);
            }
        }
    }
    T whole;
    EXPECT_EQ(DecodeValue(whole, full).octets, full.size());
    if (tagged) {
        T inContext;
        EXPECT_EQ(DecodeValueWithContext(inContext, full, tagNumber).octets, full.size());
    }
}

// ---- Encoding ---------------------------------------------------------------

// Encodes `codable` into `capacity` octets (without `buffer`: into no buffer)
// and checks the refusal; nothing may be written past the capacity either.
inline void ExpectEncodeRefused(const ZyrBACnetStack::ICodable& codable, bool buffer, std::uint16_t capacity,
                                const Refusal& expected) {
    CodecResult result;
    const std::string log = CaptureStackLog([&] { result = EncodeValue(codable, capacity, buffer); });
    ExpectRefusal(result, log, expected);
}

// A table row of refused encodings.
struct EncodeRefusalCase {
    const char* what;
    const ZyrBACnetStack::ICodable* codable;
    bool buffer;
    std::uint16_t capacity;
    Refusal refusal;
};

inline void ExpectEncodeRefusals(std::initializer_list<EncodeRefusalCase> cases) {
    for (const EncodeRefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectEncodeRefused(*c.codable, c.buffer, c.capacity, c.refusal);
    }
}

// ---- Round trips, copies and clones -----------------------------------------

// `value` encodes to exactly `expected` in exactly that much room and writes
// nothing into one octet less; a fresh `T` decodes the octets whole from an
// exact block, without a record and logging `decodeLog`, into a valid
// codable that encodes the same again; a clone is as valid and encodes the
// same. For a value, its encoded length agrees and the decoded value equals
// it, context tag included; a context-tagged value also decodes and encodes
// under its tag through the context forms.
template <typename T>
void ExpectRoundTrip(const T& value, const Octets& expected, const char* decodeLog = nullptr) {
    using ZyrBACnetStack::BACnetObjectBase;
    SCOPED_TRACE(Hex(expected));
    const auto size = static_cast<std::uint16_t>(expected.size());
    const CodecResult encoded = EncodeValue(value, size);
    EXPECT_EQ(encoded.hex, Hex(expected));
    EXPECT_FALSE(encoded.error.IsSet());
    if (size > 0) {
        CodecResult cramped;
        CaptureStackLog([&] { cramped = EncodeValue(value, static_cast<std::uint16_t>(size - 1)); });
        EXPECT_EQ(cramped.octets, 0) << "into one octet short of the room";
    }

    T decoded;
    ExpectDecode(decoded, expected, size, decodeLog, kNoRecord);
    EXPECT_EQ(EncodeValue(decoded, size).hex, Hex(expected));
    if constexpr (std::is_base_of_v<BACnetObjectBase, T>) {
        EXPECT_EQ(value.GetEncodedLength(), size);
        EXPECT_TRUE(decoded.IsEqual(&value));
        EXPECT_EQ(decoded.GetContextTag(), value.GetContextTag());
        if (value.GetContextTag() != BACnetObjectBase::kNoContextTag) {
            const auto tagNumber = static_cast<std::uint8_t>(value.GetContextTag());
            T inContext;
            EXPECT_EQ(DecodeValueWithContext(inContext, expected, tagNumber).octets, size);
            EXPECT_TRUE(inContext.IsEqual(&value));
            EXPECT_EQ(EncodeValueWithContext(inContext, tagNumber, size).hex, Hex(expected));
        }
    }

    const std::unique_ptr<std::remove_pointer_t<decltype(value.Clone())>> clone(value.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->IsValid(), value.IsValid());
    EXPECT_EQ(EncodeValue(*clone, size).hex, Hex(expected));
}

template <typename T>
void ExpectRoundTrip(const T& value, const std::string& hex, const char* decodeLog = nullptr) {
    ExpectRoundTrip(value, FromHex(hex), decodeLog);
}

// `copy` (made by copy assignment) and a Clone of `original` hold its value,
// valid flag and tag.
inline void ExpectSameAsOriginal(const ZyrBACnetStack::BACnetObjectBase& original,
                                 const ZyrBACnetStack::BACnetObjectBase& copy) {
    using ZyrBACnetStack::BACnetObjectBase;
    const std::unique_ptr<BACnetObjectBase> clone(original.Clone());
    ASSERT_NE(clone, nullptr);
    for (const BACnetObjectBase* made : {&copy, static_cast<const BACnetObjectBase*>(clone.get())}) {
        EXPECT_EQ(made->IsValid(), original.IsValid());
        EXPECT_TRUE(made->IsEqual(&original));
        EXPECT_EQ(made->GetContextTag(), original.GetContextTag());
        EXPECT_EQ(made->GetEncodedLength(), original.GetEncodedLength());
    }
}

}  // namespace ZyrTest
