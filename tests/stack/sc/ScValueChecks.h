#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "tests/support/OctetText.h"
#include "tests/support/PrimitiveCodecCheck.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace ZyrTest {

// A `T` decoded from `hex`, which it must take whole without a record; when
// `log` is given, the decoding must log that Error line.
template <typename T>
T DecodedWhole(const std::string& hex, const char* log = nullptr) {
    T value;
    const Octets octets = FromHex(hex);
    ZyrBACnetStack::BACnetStackErrorContainer error;
    StackLogCapture capture;
    EXPECT_EQ(value.Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), &error), octets.size()) << hex;
    EXPECT_FALSE(error.IsSet());
    if (log != nullptr) {
        EXPECT_TRUE(capture.Contains(std::string("Error: ") + log)) << capture.Text();
    }
    return value;
}

// A fresh `T` refuses `hex` (no octets: no buffer) with reject `reason`,
// logs `log` (nullptr: nothing) and is not valid afterwards.
template <typename T>
void ExpectRejected(const std::string& hex, std::uint16_t reason, const char* log) {
    SCOPED_TRACE(hex);
    T value;
    ExpectDecodeRefused(value, FromHex(hex), {kReject, reason, log});
    EXPECT_FALSE(value.IsValid());
}

// What `value` encodes to, as hex.
inline std::string EncodedHex(const ZyrBACnetStack::BACnetObjectBase& value) {
    Octets buffer(256, 0);
    ZyrBACnetStack::BACnetStackErrorContainer error;
    return Hex(buffer.data(), value.Encode(buffer.data(), static_cast<std::uint16_t>(buffer.size()), &error));
}

}  // namespace ZyrTest
