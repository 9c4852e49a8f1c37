#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace ZyrTest {

// What one codec call gave: the octets (as hex) or the refusal.
struct CodecResult {
    std::uint16_t octets = 0;
    std::string hex;
    ZyrBACnetStack::BACnetStackErrorContainer error;
};

inline CodecResult EncodeValue(const ZyrBACnetStack::BACnetObjectBase& value, std::uint16_t capacity = 64) {
    Octets buffer(capacity + std::size_t{1}, 0);  // never empty, so data() is a real buffer
    CodecResult result;
    result.octets = value.Encode(buffer.data(), capacity, &result.error);
    result.hex = Hex(buffer.data(), result.octets);
    return result;
}

inline CodecResult EncodeValueWithContext(const ZyrBACnetStack::BACnetObjectBase& value, std::uint8_t tagNumber,
                                          std::uint16_t capacity = 64) {
    Octets buffer(capacity + std::size_t{1}, 0);
    CodecResult result;
    result.octets = value.EncodeWithContext(buffer.data(), capacity, &result.error, tagNumber);
    result.hex = Hex(buffer.data(), result.octets);
    return result;
}

inline CodecResult DecodeValue(ZyrBACnetStack::BACnetObjectBase& value, const std::string& hex) {
    const Octets octets = FromHex(hex);
    CodecResult result;
    result.octets = value.Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), &result.error);
    return result;
}

inline CodecResult DecodeValueWithContext(ZyrBACnetStack::BACnetObjectBase& value, const std::string& hex,
                                          std::uint8_t tagNumber, bool optional = false) {
    const Octets octets = FromHex(hex);
    CodecResult result;
    result.octets = value.DecodeWithContext(octets.data(), static_cast<std::uint16_t>(octets.size()), &result.error,
                                            tagNumber, optional);
    return result;
}

// `value` encodes to `hex` (GetEncodedLength agreeing), and a fresh object of
// its class decodes `hex` whole into an equal, valid value that encodes to
// the same octets again.
template <typename Value>
void ExpectRoundTrip(const Value& value, const std::string& hex) {
    const CodecResult encoded = EncodeValue(value);
    EXPECT_EQ(encoded.hex, hex);
    EXPECT_EQ(encoded.octets, value.GetEncodedLength());
    EXPECT_FALSE(encoded.error.IsSet());

    Value decoded;
    const CodecResult result = DecodeValue(decoded, hex);
    EXPECT_EQ(result.octets, FromHex(hex).size());
    EXPECT_FALSE(result.error.IsSet());
    EXPECT_TRUE(decoded.IsValid());
    EXPECT_TRUE(decoded.IsEqual(&value));
    EXPECT_EQ(EncodeValue(decoded).hex, hex);

    const std::unique_ptr<ZyrBACnetStack::BACnetObjectBase> clone(value.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(EncodeValue(*clone).hex, hex);
}

// A fresh `Value` refuses to decode `hex` with a reject of `reason`, logs
// `log` (nothing at all when `log` is empty) and stays not valid.
template <typename Value>
void ExpectDecodeRejected(const std::string& hex, std::uint16_t reason, const std::string& log) {
    Value value;
    CodecResult result;
    const std::string text = CaptureStackLog([&] { result = DecodeValue(value, hex); });
    EXPECT_EQ(result.octets, 0);
    EXPECT_EQ(result.error.GetKind(), ZyrBACnetStack::BACnetStackErrorContainer::kReject);
    EXPECT_EQ(result.error.GetCode(), reason);
    EXPECT_TRUE(result.error.IsSet());
    EXPECT_FALSE(value.IsValid());
    if (log.empty()) {
        EXPECT_EQ(text, "");
    } else {
        EXPECT_TRUE(Contains(text, "Error: " + log)) << text;
    }
}

// One refused input: the octets, the reject reason and the log text.
struct DecodeRefusal {
    const char* hex;
    std::uint16_t reason;
    const char* log;
};

template <typename Value>
void ExpectDecodeRefusals(std::initializer_list<DecodeRefusal> refusals) {
    for (const DecodeRefusal& refusal : refusals) {
        SCOPED_TRACE(refusal.hex);
        ExpectDecodeRejected<Value>(refusal.hex, refusal.reason, refusal.log);
    }
}

// `value` refuses to encode into `capacity` octets with an abort of `reason`
// and logs `log`.
inline void ExpectEncodeAborted(const ZyrBACnetStack::BACnetObjectBase& value, std::uint16_t capacity,
                                std::uint16_t reason, const std::string& log) {
    CodecResult result;
    const std::string text = CaptureStackLog([&] { result = EncodeValue(value, capacity); });
    EXPECT_EQ(result.octets, 0);
    EXPECT_EQ(result.error.GetKind(), ZyrBACnetStack::BACnetStackErrorContainer::kAbort);
    EXPECT_EQ(result.error.GetCode(), reason);
    EXPECT_TRUE(Contains(text, "Error: " + log)) << text;
}

}  // namespace ZyrTest
