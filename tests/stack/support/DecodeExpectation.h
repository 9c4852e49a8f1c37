#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

namespace ZyrTest {

// No outcome in the error container.
inline constexpr int kNothingRecorded = -1;

// Decodes `input` (no octets: a null buffer) into `value` and checks the
// result: the octets consumed, the log (a fragment of it; null: nothing
// logged), the reject reason recorded (or kNothingRecorded) and that the
// value is valid exactly when something was consumed.
inline void ExpectDecode(ZyrBACnetStack::BACnetObjectBase& value, const Octets& input, std::uint16_t consumed,
                         const char* log, int rejectReason) {
    ZyrBACnetStack::BACnetStackErrorContainer error;
    StackLogCapture capture;
    EXPECT_EQ(value.Decode(input.empty() ? nullptr : input.data(), static_cast<std::uint16_t>(input.size()), &error),
              consumed);
    if (log == nullptr) {
        EXPECT_EQ(capture.Text(), "");
    } else {
        EXPECT_TRUE(capture.Contains(log)) << capture.Text();
    }
    EXPECT_EQ(error.IsSet(), rejectReason != kNothingRecorded);
    if (rejectReason != kNothingRecorded) {
        EXPECT_EQ(error.GetKind(), ZyrBACnetStack::BACnetStackErrorContainer::kReject);
        EXPECT_EQ(error.GetCode(), rejectReason);
    }
    EXPECT_EQ(value.IsValid(), consumed != 0);
}

}  // namespace ZyrTest
