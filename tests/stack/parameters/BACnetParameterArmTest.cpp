#include "stack/parameters/BACnetEventParameterBufferReady.h"
#include "stack/parameters/BACnetEventParameterChangeOfBitstring.h"
#include "stack/parameters/BACnetEventParameterChangeOfState.h"
#include "stack/parameters/BACnetEventParameterExtended.h"
#include "stack/parameters/BACnetEventParameterFloatingLimit.h"
#include "stack/parameters/BACnetEventParameterOutOfRange.h"
#include "stack/parameters/BACnetFaultParameterFaultCharacterstring.h"
#include "stack/parameters/BACnetNotificationParametersAccessEvent.h"
#include "stack/parameters/BACnetNotificationParametersChangeOfLifeSafety.h"
#include "stack/parameters/BACnetNotificationParametersChangeOfTimer.h"
#include "stack/parameters/BACnetNotificationParametersExtended.h"
#include "stack/parameters/BACnetNotificationParametersOutOfRange.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// The update time of the change-of-timer notifications: 2024-01-15
// (Monday) 10:30:00.00 under context tag 2.
constexpr const char* kTimerRequired = "09 02 1A 04 00 2E A4 7C 01 0F 01 B4 0A 1E 00 00 2F";
// The required fields of an access-event notification.
constexpr const char* kAccessEvent = "09 05 1A 04 00 29 07 3E 19 05 3F 4E 1C 08 00 00 01 4F";

std::string Repeated(std::size_t count, const std::string& hex) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += hex + " ";
    }
    return text;
}

TEST(BACnetParameterArm, EncodeRefusals) {
    const BACnetEventParameterOutOfRange fresh;
    const auto decoded =
        DecodedWhole<BACnetEventParameterOutOfRange>("09 0A 1C 00 00 00 00 2C 42 C8 00 00 3C 3F 80 00 00");
    ExpectEncodeRefusals({
        {"not valid", &fresh, true, 17, {kAbort, 0, "Invalid BACnetEventParameterOutOfRange object"}},
        {"no room before the validity",
         &fresh,
         true,
         0,
         {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"no buffer", &decoded, false, 17, {kAbort, 0, "Invalid parameters"}},
        {"room for three fields", &decoded, true, 14, {kAbort, 4, "Failed to encode deadband"}},
    });
}

TEST(BACnetParameterArm, FieldsThatDoNotDecode) {
    ExpectDecodeRefusals<BACnetNotificationParametersOutOfRange>({
        {"", 0, "Invalid parameters"},
        {"0C 42 C8 00 00 2C 3F 80 00 00 3C 42 B4 00 00", 4, "Failed to decode statusFlags"},
        {"0C 42 C8 00 00", 5, "Failed to decode statusFlags"},
        {"1A 04 80", 4, "Failed to decode exceedingValue"},
    });
    ExpectDecodeRefusals<BACnetEventParameterFloatingLimit>({
        {"09 0A 1E 0C 00 00 00 01 19 55 2C 3F 80 00 00 3C 40 00 00 00 4C 3F 00 00 00", 4,
         "Failed to decode setpointReference"},
    });
    ExpectDecodeRefusals<BACnetEventParameterBufferReady>({
        {"09 0A", 5, "Failed to decode previousNotificationCount"},
    });
    // A failed decode leaves every field reset.
    BACnetEventParameterBufferReady ready;
    ExpectDecodeRefused(ready, FromHex("09 0A 29 05"), {kReject, 4, "Failed to decode previousNotificationCount"});
    EXPECT_FALSE(ready.NotificationThreshold().IsValid());
}

// A list field decodes 4096 entries and refuses a 4097th with abort reason 1.
template <class Arm>
void ExpectListLimit(const std::string& before, const std::string& entry, const std::string& after,
                     const char* failure) {
    SCOPED_TRACE(failure);
    Arm full;
    const Octets most = FromHex(before + Repeated(4096, entry) + after);
    EXPECT_EQ(CaptureStackLog([&] { EXPECT_EQ(DecodeValue(full, most).octets, most.size()); }), "");
    Arm over;
    ExpectDecodeRefused(over, FromHex(before + Repeated(4097, entry) + after), {kAbort, 1, failure});
}

TEST(BACnetParameterArm, ListsHoldAtMost4096Entries) {
    ExpectListLimit<BACnetEventParameterChangeOfState>("09 00 1E", "19 01", "1F", "Failed to decode listOfValues");
    ExpectListLimit<BACnetEventParameterChangeOfBitstring>("09 00 1A 04 C0 2E", "82 04 C0", "2F",
                                                           "Failed to decode listOfBitstringValues");
    ExpectListLimit<BACnetFaultParameterFaultCharacterstring>("0E", "71 00", "0F",
                                                              "Failed to decode listOfFaultValues");
    ExpectListLimit<BACnetEventParameterExtended>("09 07 19 2A 2E", "21 05", "2F", "Failed to decode parameters");
    ExpectListLimit<BACnetNotificationParametersExtended>("09 07 19 2A 2E", "10", "2F", "Failed to decode parameters");
}

TEST(BACnetParameterArm, OptionalFields) {
    // Absent, the optional fields are neither written nor counted; each one
    // is read when its tag comes, also after another one left out.
    const auto required = DecodedWhole<BACnetNotificationParametersChangeOfTimer>(kTimerRequired);
    EXPECT_FALSE(required.LastStateChange().IsValid());
    EXPECT_FALSE(required.InitialTimeout().IsValid());
    EXPECT_FALSE(required.ExpirationTime().IsValid());
    ExpectRoundTrip(required, kTimerRequired);
    const std::string timeoutZero = std::string(kTimerRequired) + " 49 00";
    const auto withTimeout = DecodedWhole<BACnetNotificationParametersChangeOfTimer>(timeoutZero);
    EXPECT_TRUE(withTimeout.InitialTimeout().IsValid());
    EXPECT_FALSE(withTimeout.LastStateChange().IsValid());
    // A timeout of 0 and none are not the same.
    EXPECT_FALSE(withTimeout.IsEqual(&required));
    BACnetNotificationParametersChangeOfTimer copy;
    copy = withTimeout;
    ExpectSameAsOriginal(withTimeout, copy);

    // What follows the arm is the caller's.
    BACnetNotificationParametersAccessEvent event;
    ExpectDecode(event, FromHex(std::string(kAccessEvent) + " DF"), 18, nullptr, kNoRecord);
    EXPECT_FALSE(event.AuthenticationFactor().IsValid());
    EXPECT_EQ(event.GetEncodedLength(), 18);

    // A field whose tag comes must decode.
    ExpectDecodeRefusals<BACnetNotificationParametersChangeOfTimer>({
        {std::string(kTimerRequired) + " 3D 05 00 00 00 00 01", 4, "Failed to decode a present lastStateChange"},
        {std::string(kTimerRequired) + " 3E 3F", 4, "Failed to decode a present lastStateChange"},
        {std::string(kTimerRequired) + " 5E 5F", 4, "Failed to decode a present expirationTime"},
        {std::string(kTimerRequired) + " 5E A4 7C 01 0F 01 5F", 4, "Failed to decode a present expirationTime"},
    });
    ExpectDecodeRefusals<BACnetNotificationParametersAccessEvent>({
        {std::string(kAccessEvent) + " 5E 0E 5F", 4, "Failed to decode a present authenticationFactor"},
    });
}

TEST(BACnetParameterArm, ExpectedLifeSafetyOperation) {
    for (const char* operation : {"39 09", "39 40", "3A FF FF"}) {
        DecodedWhole<BACnetNotificationParametersChangeOfLifeSafety>(std::string("09 03 19 01 2A 04 80 ") + operation);
    }
    ExpectDecodeRefusals<BACnetNotificationParametersChangeOfLifeSafety>({
        {"09 03 19 01 2A 04 80 39 0A", 6,
         "LifeSafetyOperation operationExpected value is in the reserved range (10-63): 10"},
        {"09 03 19 01 2A 04 80 39 3F", 6,
         "LifeSafetyOperation operationExpected value is in the reserved range (10-63): 63"},
        {"09 03 19 01 2A 04 80 3B 01 00 00", 6, "LifeSafetyOperation operationExpected value is above 65535: 65536"},
    });
}

}  // namespace
}  // namespace ZyrBACnetStack
