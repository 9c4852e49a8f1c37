/*
 * Drives the three CHOICE classes for event parameters, fault parameters and notification
 * parameters, each of which holds one polymorphic arm picked by its choice number. The tests
 * follow an arm's life: a factory builds it from a number, decoding fills it between the CHOICE's
 * tags, or a caller fills it and hands it over. After that the CHOICE owns the arm, takes its
 * choice number from it and writes it only while it is valid. Refusals are checked by the recorded
 * error and the log line together, so rewording a log message in the stack breaks these tests.
 */
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/parameters/BACnetEventParameter.h"
#include "stack/parameters/BACnetEventParameterNone.h"
#include "stack/parameters/BACnetEventParameterOutOfRange.h"
#include "stack/parameters/BACnetFaultParameter.h"
#include "stack/parameters/BACnetFaultParameterNone.h"
#include "stack/parameters/BACnetNotificationParameters.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FailNothrowAllocations.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// The out-of-range event parameters of a time delay 10, limits 0.0 and
// 100.0 and a deadband 1.0, and the same without the deadband.
constexpr const char* kOutOfRange = "5E 09 0A 1C 00 00 00 00 2C 42 C8 00 00 3C 3F 80 00 00 5F";
// Read as tags, 5E and 5F bracket choice 5, 09 0A is field 0 with 10, 1C is field 1 with 0.0 and
// 2C is field 2 with 100.0. The closing 5F then stands where field 3 (3C) is due.
constexpr const char* kOutOfRangeWithoutDeadband = "5E 09 0A 1C 00 00 00 00 2C 42 C8 00 00 5F";

// Each factory builds an empty arm of a number exactly when its family has
// one, of that type number; any other number is refused with its log line.
template <class Arm, class Make, class TypeOf>
void ExpectFactory(Make make, TypeOf typeOf, const std::string& refusal, std::uint8_t none) {
    // The counter is wider than the type number on purpose: a std::uint8_t would wrap from 255 to
    // 0 and the loop would never end.
    for (unsigned number = 0; number < 256; ++number) {
        SCOPED_TRACE(number);
        const auto type = static_cast<std::uint8_t>(number);
        // A new capture for each number keeps an earlier refusal line from satisfying a later
        // check.
        StackLogCapture log;
        const std::unique_ptr<Arm> arm(make(type));
        if (!Arm::HasArm(type)) {
            EXPECT_EQ(arm, nullptr);
            // The PANIC alternative is for notification type 6, which is refused with a message of
            // its own instead of the usual line such as "Invalid BACnetEventParameter type=[6]".
            EXPECT_TRUE(log.Contains(refusal + std::to_string(number) + "]") || log.Contains("PANIC")) << log.Text();
            continue;
        }
        ASSERT_NE(arm, nullptr);
        EXPECT_EQ(typeOf(*arm), type);
        // An arm without fields has nothing left to fill, so it alone starts valid. The
        // notification call passes 0xFF because that family has no such arm, so each arm it builds
        // must start not valid.
        EXPECT_EQ(arm->IsValid(), type == none);
        EXPECT_EQ(log.Text(), "");
    }
}

// ExpectFactory trusts HasArm to say which numbers exist, so the literal numbers checked
// afterwards are what pins HasArm itself.
TEST(BACnetParameterChoice, FactoriesBuildTheArmsOfTheirFamily) {
    ExpectFactory<BACnetEventParameterBase>(
        BACnetEventParameterBase::BACnetEventParameterFactory,
        [](const BACnetEventParameterBase& arm) { return arm.GetEventType(); }, "Invalid BACnetEventParameter type=[",
        BACnetEventType::kNone);
    ExpectFactory<BACnetFaultParameterBase>(
        BACnetFaultParameterBase::BACnetFaultParameterFactory,
        [](const BACnetFaultParameterBase& arm) { return arm.GetFaultType(); }, "Invalid BACnetFaultParameter type=[",
        BACnetFaultType::kNone);
    ExpectFactory<BACnetNotificationParametersBase>(
        BACnetNotificationParametersBase::BACnetNotificationParametersFactory,
        [](const BACnetNotificationParametersBase& arm) { return arm.GetEventType(); },
        "Invalid BACnetNotificationParameters type=[", 0xFF);
    // The numbers the families leave out.
    for (const unsigned type : {6U, 7U, 12U, 19U, 23U}) {
        EXPECT_FALSE(BACnetEventParameterBase::HasArm(static_cast<std::uint8_t>(type))) << type;
    }
    for (const unsigned type : {6U, 7U, 12U, 20U, 23U}) {
        EXPECT_FALSE(BACnetNotificationParametersBase::HasArm(static_cast<std::uint8_t>(type))) << type;
    }
    EXPECT_TRUE(BACnetNotificationParametersBase::HasArm(BACnetEventType::kChangeOfReliability));
    EXPECT_FALSE(BACnetFaultParameterBase::HasArm(8));

    StackLogCapture log;
    EXPECT_EQ(BACnetNotificationParametersBase::BACnetNotificationParametersFactory(6), nullptr);
    EXPECT_TRUE(
        log.Contains("PANIC: Not yet implemented. Please contact Brenvik if complexEventType Notification "
                     "Parameters are required."));
}

TEST(BACnetParameterChoice, EmptyAlternatives) {
    // F8 announces a context tag whose number is in the next octet, 0x14 = 20, with length 0. The
    // none arm is thus a bare two-octet tag, not an opening and closing pair; for faults, number 0
    // fits in the single octet 08.
    const auto event = DecodedWhole<BACnetEventParameter>("F8 14");
    EXPECT_EQ(event.GetChoice(), BACnetEventType::kNone);
    EXPECT_NE(dynamic_cast<const BACnetEventParameterNone*>(event.GetArm()), nullptr);
    EXPECT_EQ(event.GetEncodedLength(), 2);
    const auto fault = DecodedWhole<BACnetFaultParameter>("08");
    EXPECT_EQ(fault.GetChoice(), BACnetFaultType::kNone);
    EXPECT_NE(dynamic_cast<const BACnetFaultParameterNone*>(fault.GetArm()), nullptr);

    // Valid when made and after Reset; nothing in, nothing out; all alike.
    BACnetEventParameterNone none;
    const BACnetEventParameterNone other;
    EXPECT_TRUE(none.IsValid());
    none.Reset();
    EXPECT_TRUE(none.IsValid());
    EXPECT_TRUE(none.IsEqual(&other));
    const BACnetFaultParameterNone faultNone;
    // Neither arm has content to compare, so the result must come from their classes.
    EXPECT_FALSE(none.IsEqual(&faultNone));
    const std::uint8_t octet = 0x21;
    // The octet offered is left unread and no error is set, since it belongs to whatever follows
    // the arm.
    CodecResult result = DecodeValue(none, Octets{octet});
    EXPECT_EQ(result.octets, 0);
    EXPECT_FALSE(result.error.IsSet());
    EXPECT_TRUE(none.IsValid());
    EXPECT_EQ(EncodeValue(none).octets, 0);
    // Even an arm that reads and writes nothing insists on its arguments: no octets is a reject,
    // no output buffer an abort.
    ExpectDecodeRefused(none, {}, {kReject, 0, "Invalid parameters"});
    ExpectEncodeRefused(BACnetFaultParameterNone(), false, 1, {kAbort, 0, "Invalid parameters"});
}

TEST(BACnetParameterChoice, DecodeRefusals) {
    // Reason 0 goes with input whose first tag can't be read, such as a lone FE lacking its number
    // octet; reason 4 goes with a readable tag or content that doesn't fit. FE 14 FF 14 fails
    // although 20 is a known choice, because none must not come as an opening and closing pair.
    // The last two rows hold a complete arm, followed by a stray element or by no closing tag.
    ExpectDecodeRefusals<BACnetEventParameter>({
        {"", 0, "Invalid parameters"},
        {"FE", 0, "Failed to decode the choice tag"},
        {"FE 14 FF 14", 4, "Invalid context number=[20]"},
        {"F9 14 00", 4, "Did not receive an opening tag"},
        {"21 05", 4, "Did not receive an opening tag"},
        {"5F", 4, "Did not receive an opening tag"},
        {"FE 13 09 07 1A 04 40 2E 2F FF 13", 4, "Invalid context number=[19]"},
        {"6E 6F", 4, "Invalid context number=[6]"},
        {"7E 7F", 4, "Invalid context number=[7]"},
        {"CE CF", 4, "Invalid context number=[12]"},
        {"FE 17 FF 17", 4, "Invalid context number=[23]"},
        {kOutOfRangeWithoutDeadband, 4, "Failed to decode deadband"},
        {"5E 09 0A 1C 00 00 00 00 2C 42 C8 00 00 3C 3F 80 00 00 21 01 5F", 4, "Failed to decode the eventParameters"},
        {"5E 09 0A 1C 00 00 00 00 2C 42 C8 00 00 3C 3F 80 00 00", 4, "Failed to decode the eventParameters"},
    });
    ExpectDecodeRefusals<BACnetFaultParameter>({
        {"0E 0F", 4, "Invalid context number=[0]"},
        {"09 00", 4, "Did not receive an opening tag"},
        {"8E 8F", 4, "Invalid context number=[8]"},
    });
    // F8 14, which decodes as an event parameter, is refused here because a notification must
    // start with an opening tag.
    ExpectDecodeRefusals<BACnetNotificationParameters>({
        {"FE", 0, "Failed to decode an opening tag"},
        {"FE 14 FF 14", 4, "Invalid context number=[20]"},
        {"F8 14", 4, "Did not receive an opening tag"},
    });
    BACnetNotificationParameters complex;
    // Choice 6 is recorded as an abort, unlike 6E 6F in an event parameter, which is an ordinary
    // invalid context number.
    ExpectDecodeRefused(complex, FromHex("6E 6F"),
                        {kAbort, 0,
                         "PANIC: Not yet implemented. Please contact Brenvik Automation Systems if ComplexEventType "
                         "NotificationParameters are required"});

    // The deadband missing: the arm's field records why, the arm stays held
    // under its choice and the value is not valid.
    BACnetEventParameter parameter;
    CodecResult result;
    const std::string log = CaptureStackLog([&] { result = DecodeValue(parameter, kOutOfRangeWithoutDeadband); });
    EXPECT_TRUE(Contains(log, "Failed to decode deadband")) << log;
    EXPECT_TRUE(Contains(log, "Failed to decode the eventParameters")) << log;
    ExpectRecord(result.error, kReject, 4);
    EXPECT_EQ(parameter.GetChoice(), BACnetEventType::kOutOfRange);
    ASSERT_NE(parameter.GetArm(), nullptr);
    EXPECT_FALSE(parameter.GetArm()->IsValid());
    ExpectEncodeRefused(parameter, true, 32, {kAbort, 0, "Invalid BACnetEventParameter object"});

    BACnetEventParameter starved;
    // The octets are built before allocations start to fail, and the guard ends with the lambda,
    // so only the decode runs short. As the input is well formed, the abort with reason 9 can come
    // only from that.
    const Octets octets = FromHex(kOutOfRange);
    CaptureStackLog([&] {
        const FailNothrowAllocations failing;
        result = DecodeValue(starved, octets);
    });
    EXPECT_EQ(result.octets, 0);
    ExpectRecord(result.error, kAbort, 9);
}

TEST(BACnetParameterChoice, HoldingArms) {
    const auto outOfRange = DecodedWhole<BACnetEventParameter>(kOutOfRange);
    const BACnetEventParameter empty;
    const BACnetEventParameter otherEmpty;
    // Two values without an arm are equal; the mixed case is tried from both sides because either
    // operand's arm may be null.
    EXPECT_TRUE(empty.IsEqual(&otherEmpty));
    EXPECT_FALSE(empty.IsEqual(&outOfRange));
    EXPECT_FALSE(outOfRange.IsEqual(&empty));
    EXPECT_EQ(empty.GetEncodedLength(), 0);

    // An arm filled directly and handed over is written as decoded.
    auto* arm = new BACnetEventParameterOutOfRange();
    arm->TimeDelay().SetValue(10);
    arm->LowLimit().SetValue(0.0F);
    arm->HighLimit().SetValue(100.0F);
    arm->Deadband().SetValue(1.0F);
    // Runs after the last setter so that the arm's validity reflects all four fields before the
    // handover.
    arm->UpdateValidity();
    BACnetEventParameter built;
    // The value owns the arm from here on, so the test must not delete it.
    ASSERT_TRUE(built.SetParameterAndTakeControl(arm));
    EXPECT_EQ(built.GetChoice(), BACnetEventType::kOutOfRange);
    ExpectRoundTrip(built, kOutOfRange);
    EXPECT_TRUE(built.IsEqual(&outOfRange));

    // Handed a null arm, the value drops the arm it held.
    StackLogCapture log;
    EXPECT_FALSE(built.SetParameterAndTakeControl(nullptr));
    EXPECT_TRUE(log.Contains("event parameter is NULL"));
    EXPECT_EQ(built.GetArm(), nullptr);
    // 0 is also the number of change-of-bitstring, so only GetArm tells an empty value from that
    // choice.
    EXPECT_EQ(built.GetChoice(), 0);
    EXPECT_FALSE(built.IsValid());

    // An arm that stopped being valid is not written.
    BACnetFaultParameter fault;
    // Returning true means the arm was taken, not that it is valid: this one is fresh from the
    // factory with its list unfilled.
    ASSERT_TRUE(fault.SetParameterAndTakeControl(
        BACnetFaultParameterBase::BACnetFaultParameterFactory(BACnetFaultType::kFaultCharacterstring)));
    EXPECT_FALSE(fault.IsValid());
    BACnetNotificationParameters notification =
        DecodedWhole<BACnetNotificationParameters>("BE 09 64 1A 04 80 29 50 BF");
    // Resets the arm behind the back of a value that was valid when decoded, so encoding has to
    // ask the arm again.
    notification.GetArm()->Reset();
    const BACnetNotificationParameters emptyNotification;
    // 19 is the exact encoded length of kOutOfRange, so lack of space can't explain the later
    // refusals. A missing buffer aborts with reason 0, a buffer of size 0 with reason 4.
    ExpectEncodeRefusals({
        {"no buffer", &outOfRange, false, 19, {kAbort, 0, "Invalid parameters"}},
        {"no room", &outOfRange, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"empty", &empty, true, 19, {kAbort, 0, "Invalid BACnetEventParameter object"}},
        {"arm not valid when taken", &fault, true, 19, {kAbort, 0, "Invalid BACnetFaultParameter object"}},
        {"arm no longer valid", &notification, true, 19, {kAbort, 0, "NotificationParameters is not valid"}},
        {"empty notification",
         &emptyNotification,
         true,
         19,
         {kAbort, 0, "Invalid BACnetNotificationParameters object"}},
    });
    const std::unique_ptr<BACnetObjectBase> clone(empty.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsEqual(&empty));
    EXPECT_FALSE(clone->IsValid());
}

}  // namespace
}  // namespace ZyrBACnetStack
