/*
 * Checks the wire form and the in-memory rules of the two device-control requests and of the
 * password types beneath them. Hex strings serve as the reference: requests are decoded from them,
 * encoded back, and compared after copying and cloning. Tables of refused input pin the logged
 * text and recorded code, and most refused decodes consume no octets. Running through it is the
 * rule that a password is shown by its length alone, in rendered output as well as in logs.
 */
#include "stack/encoding/BACnetSecretText.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/parameters/BACnetDeviceCommunicationControlRequest.h"
#include "stack/parameters/BACnetPasswordCharSTRING.h"
#include "stack/parameters/BACnetReinitializeDeviceRequest.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RenderedElements.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// 60 minutes, disable-initiation, password "secret".
constexpr const char* kDisableInitiation = "09 3C 19 02 2D 07 00 73 65 63 72 65 74";
// Warmstart with password "abc".
constexpr const char* kWarmstart = "09 01 1C 00 61 62 63";

TEST(BACnetSecretText, WipesItsOctets) {
    // Forty characters exceed the inline buffer of the common standard libraries, so the octets
    // sit in a separate heap block.
    std::string text(40, 's');
    // Taken before the wipe, because afterwards the string is empty and no longer tells where its
    // octets were.
    const char* octets = text.data();
    BACnetSecretText::Wipe(text);
    EXPECT_TRUE(text.empty());
    // The string keeps its block, so the octets it held can be looked at.
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(octets[i], 0) << i;
    }
    const BACnetSecretText copy("abc");
    EXPECT_EQ(std::string(copy.Data(), copy.Size()), "abc");
    // An empty secret gives a null pointer and not a pointer to an empty text, which fits a host
    // being told of no password.
    EXPECT_EQ(BACnetSecretText("").Data(), nullptr);
}

TEST(BACnetPasswordCharSTRING, ShowsOnlyItsLength) {
    BACnetPasswordCharSTRING password;
    ASSERT_TRUE(password.SetValue("secret", 0));
    // The tag number shows in the first octet: 2D is context tag 2 with an extended length. The 7
    // that follows counts the character set octet and the six of "secret".
    password.SetContextTag(2);
    EXPECT_EQ(password.GetValueText(), "(6 octets)");
    EXPECT_EQ(EncodeValue(password).hex, "2D 07 00 73 65 63 72 65 74");
    // Too little room is refused before the text could reach a log line.
    CodecResult cramped;
    // The encoding takes nine octets, so five cannot hold it. The result must be 0 octets and
    // abort reason 4, not a partial password in the buffer.
    const std::string log = CaptureStackLog([&] { cramped = EncodeValue(password, 5); });
    EXPECT_EQ(cramped.octets, 0);
    ExpectRecord(cramped.error, kAbort, 4);
    EXPECT_TRUE(Contains(log, "Not enough space to encode the password"));
    EXPECT_FALSE(Contains(log, "secret"));
    // Copies are passwords too.
    BACnetPasswordCharSTRING copy;
    copy = password;
    EXPECT_TRUE(copy.IsEqual(&password));
    EXPECT_EQ(copy.GetValue(), "secret");
    // Cloned and read through the base class, so the length-only text has to come from the
    // object's real type. A clone that became an ordinary character string would print the
    // password.
    const std::unique_ptr<BACnetObjectBase> clone(password.Clone());
    EXPECT_EQ(clone->GetValueText(), "(6 octets)");
    password.Reset();
    EXPECT_EQ(password.GetLength(), 0u);
    EXPECT_FALSE(password.IsValid());
}

TEST(BACnetDeviceCommunicationControlRequest, Codec) {
    const auto request = DecodedWhole<BACnetDeviceCommunicationControlRequest>(kDisableInitiation);
    ExpectRoundTrip(request, kDisableInitiation);
    EXPECT_TRUE(request.HasTimeDuration());
    // 3C is 60. The leading 09 is context tag 0 with one octet, 19 is tag 1 with one octet.
    EXPECT_EQ(request.GetTimeDuration(), 60);
    EXPECT_EQ(request.GetEnableDisable(), 2);
    EXPECT_EQ(request.GetPassword(), "secret");
    // A request cut before its optional password is whole; every cut of one
    // without it is refused.
    ExpectEveryCutRefused<BACnetDeviceCommunicationControlRequest>(FromHex("09 3C 19 02"),
                                                                   BACnetObjectBase::kNoContextTag, kAnyKind);

    const auto enable = DecodedWhole<BACnetDeviceCommunicationControlRequest>("19 00");
    ExpectRoundTrip(enable, "19 00");
    EXPECT_FALSE(enable.HasTimeDuration());
    EXPECT_FALSE(enable.HasPassword());
    // An absent password reads as an empty string, so GetPassword alone cannot tell absent from
    // empty; HasPassword can.
    EXPECT_EQ(enable.GetPassword(), "");

    // 20 characters pass whatever their octets (80 of UTF-8, 40 of UCS-2),
    // and 65535 minutes are an Unsigned16.
    DecodedWhole<BACnetDeviceCommunicationControlRequest>("19 01 2D 51 00" + RepeatedHex("F0 9F 98 80", 20));
    // Length 0x29 is 41: the character set octet 4 and 20 characters of two octets. The
    // enableDisable value 1 is decoded here without complaint; refusing that deprecated value is
    // left to the processor.
    DecodedWhole<BACnetDeviceCommunicationControlRequest>("19 01 2D 29 04" + RepeatedHex("00 61", 20));
    DecodedWhole<BACnetDeviceCommunicationControlRequest>("0A FF FF 19 00");

    // Columns are the name, the hex, the octets consumed, the log text and the recorded code. The
    // 65536 row carries three octets, 01 00 00, which is a proper unsigned number; it has to be
    // refused and not cut to 16 bits, where it would become 0 minutes.
    ExpectDecodes<BACnetDeviceCommunicationControlRequest>({
        {"no octets", "", 0, "Decode - Invalid parameters", 0},
        {"a time duration cut short", "0A 01", 0,
         "Decode - Failed to decode optional timeDuration (present but malformed)", 4},
        {"65536 minutes", "0B 01 00 00 19 00", 0,
         "Decode - timeDuration=[65536] minutes is outside the Unsigned16 range", 6},
        {"no enableDisable", "09 3C", 0, "Decode - Failed to decode enableDisable", 5},
        {"enableDisable 3", "19 03", 0, "Decode - enableDisable value=[3] is outside the defined range", 8},
        {"a password cut short", "19 00 2D 07 00 73", 0,
         "Decode - Failed to decode optional password (present but malformed)", 0},
    });
    const struct {
        // A std::string, since the rows are put together at run time. Each length octet is 1 + 21
        // * the width of a character: 22 for one octet, 43 for two and 85 for four. The 21 in the
        // log is the same throughout, so the limit is seen to count characters in each encoding.
        std::string hex;
        const char* log;
    } tooLong[] = {
        {"19 00 2D 16 00" + RepeatedHex("61", 21),
         "Decode - password of [21] characters ([21] octets, encoding=[0]) exceeds the 20-character limit "
         "(cl. 16.1.1.1.3)"},
        {"19 00 2D 55 00" + RepeatedHex("F0 9F 98 80", 21), "password of [21] characters ([84] octets, encoding=[0])"},
        {"19 00 2D 2B 04" + RepeatedHex("00 61", 21), "password of [21] characters ([42] octets, encoding=[4])"},
        {"19 00 2D 55 03" + RepeatedHex("00 00 00 61", 21), "password of [21] characters ([84] octets, encoding=[3])"},
    };
    for (const auto& c : tooLong) {
        ExpectDecodeRejected<BACnetDeviceCommunicationControlRequest>(c.hex, 0, c.log);
    }

    const BACnetDeviceCommunicationControlRequest invalid;
    // The flag says whether a buffer is given and the number after it is its size. In the last
    // row, six octets leave two after "09 3C 19 02", too few for the nine of the password.
    ExpectEncodeRefusals({
        {"no buffer", &request, false, 16, {kAbort, 0, "Encode - Invalid parameters"}},
        {"no room", &request, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid",
         &invalid,
         true,
         16,
         {kAbort, 0, "Encode - Invalid BACnetDeviceCommunicationControlRequest object"}},
        {"password cut short", &request, true, 6, {kAbort, 4, "Failed to encode password"}},
    });
}

TEST(BACnetDeviceCommunicationControlRequest, CopiesKeepTheWholePassword) {
    // 20 characters of 4 octets: a copy made from it must not lose them.
    const auto request = DecodedWhole<BACnetDeviceCommunicationControlRequest>("0A FF FF 19 02 2D 51 00" +
                                                                               RepeatedHex("F0 9F 98 80", 20));
    BACnetDeviceCommunicationControlRequest copy;
    // Assignment and Clone are separate ways to copy, so both are checked with the longest
    // password.
    copy = request;
    ExpectSameAsOriginal(request, copy);
    EXPECT_EQ(copy.GetPassword().size(), 80u);
    EXPECT_EQ(copy.GetTimeDuration(), 65535);
    const std::unique_ptr<BACnetObjectBase> clone(request.Clone());
    // The clone is known only by its base class, so it is compared by what it encodes to.
    EXPECT_EQ(EncodeValue(*clone).hex, EncodeValue(request).hex);

    // Differs from "secret" in the last octet alone (75 instead of 74), so comparing lengths or a
    // prefix would not notice it.
    const auto other = DecodedWhole<BACnetDeviceCommunicationControlRequest>("09 3C 19 02 2D 07 00 73 65 63 72 65 75");
    const auto noPassword = DecodedWhole<BACnetDeviceCommunicationControlRequest>("09 3C 19 02");
    const auto noDuration = DecodedWhole<BACnetDeviceCommunicationControlRequest>("19 02 2D 07 00 73 65 63 72 65 74");
    const auto secret = DecodedWhole<BACnetDeviceCommunicationControlRequest>(kDisableInitiation);
    EXPECT_FALSE(secret.IsEqual(&other));
    EXPECT_FALSE(secret.IsEqual(&noPassword));
    // The comparison is made both ways round: a check that looked at the password only when the
    // left side has one would pass the line above and fail here.
    EXPECT_FALSE(noPassword.IsEqual(&secret));
    EXPECT_FALSE(secret.IsEqual(&noDuration));
}

TEST(BACnetDeviceCommunicationControlRequest, SettersAndRendering) {
    BACnetDeviceCommunicationControlRequest request;
    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_FALSE(request.SetEnableDisable(3)); }),
                         "invalid enableDisable value=[3]"));
    EXPECT_TRUE(request.SetEnableDisable(1));
    const std::string password(21, 'p');
    const auto* octets = reinterpret_cast<const std::uint8_t*>(password.data());
    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_FALSE(request.SetPassword(octets, 21, 0)); }),
                         "Invalid password length, must be between 1 and 20"));
    // Two ways of having no password: a text with length 0, and a null text with length 3. Both
    // get the same answer, and neither may read from the pointer.
    for (const std::uint8_t length : {std::uint8_t{0}, std::uint8_t{3}}) {
        const std::uint8_t* text = length == 0 ? octets : nullptr;
        EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_FALSE(request.SetPassword(text, length, 0)); }),
                             "Password does not exist"));
    }
    // The same 21-octet buffer is passed with length 20, so the length argument decides where the
    // password ends.
    EXPECT_TRUE(request.SetPassword(octets, 20, 0));
    EXPECT_EQ(request.GetPassword(), std::string(20, 'p'));

    // The password is rendered by its length alone.
    const auto secret = DecodedWhole<BACnetDeviceCommunicationControlRequest>(kDisableInitiation);
    // The enableDisable element is rendered without a name, hence the line that begins with "=".
    EXPECT_EQ(RenderedElements(secret), "TimeDuration=60\n=disableInitiation\nPassword=(6 octets)\n");
    // Optional parameters that are absent produce no line at all, not an empty one.
    EXPECT_EQ(RenderedElements(DecodedWhole<BACnetDeviceCommunicationControlRequest>("19 00")), "=enable\n");
    EXPECT_EQ(secret.GetName(), "DeviceCommunicationControlRequest");
    EXPECT_EQ(secret.GetServiceChoice(), 17u);
    EXPECT_EQ(secret.GetDatatype(), 129);
}

TEST(BACnetReinitializeDeviceRequest, Codec) {
    // Arguments are the state, whether there is a password, its text and its character set. With
    // false in second place the text is not encoded, as the next line shows.
    ExpectRoundTrip(BACnetReinitializeDeviceRequest(1, true, "abc", 0), kWarmstart);
    ExpectRoundTrip(BACnetReinitializeDeviceRequest(7, false, "", 0), "09 07");
    // A password of no octets is taken, with a notice.
    constexpr const char* kNotice = "FYI: Warning: Decoded a password that has zero length";
    const auto empty = DecodedWhole<BACnetReinitializeDeviceRequest>("09 00 19 00", kNotice);
    // Present but empty, unlike a request without the parameter. The processor later hands such a
    // password to the host as none.
    EXPECT_TRUE(empty.HasPassword());
    EXPECT_EQ(empty.GetPassword(), "");

    // The last row is a success: seven octets are consumed and the eighth is left over, so a
    // caller that expects the whole buffer to be used has to compare the count itself.
    ExpectDecodes<BACnetReinitializeDeviceRequest>({
        {"no octets", "", 0, "Invalid parameters", 0},
        {"state 8", "09 08", 0, "ReinitializedStateOfDevice out of range: 8", 6},
        {"no state", "19 00", 0, "Failed to decode ReinitializedStateOfDevice", 4},
        {"a password cut short", "09 01 1C 00 61", 0, "Failed to decode optional password (present but malformed)", 0},
        {"octets after the password are the caller's", "09 01 1C 00 61 62 63 00", 7, nullptr, kNoRecord},
    });
    const BACnetReinitializeDeviceRequest invalid;
    const BACnetReinitializeDeviceRequest warmstart(1, true, "abc", 0);
    // The four octets of the last row hold "09 01" and leave two, while the password needs five.
    ExpectEncodeRefusals({
        {"no buffer", &warmstart, false, 16, {kAbort, 0, "Invalid parameters"}},
        {"no room", &warmstart, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &invalid, true, 16, {kAbort, 0, "Invalid BACnetReinitializeDeviceRequest object"}},
        {"password cut short", &warmstart, true, 4, {kAbort, 4, "Failed to encode password"}},
    });
}

TEST(BACnetReinitializeDeviceRequest, SettersAndRendering) {
    // A constructor has no return value, so a state out of range shows as an object that is not
    // valid, plus one log line from each level that gave up.
    const std::string log =
        CaptureStackLog([] { EXPECT_FALSE(BACnetReinitializeDeviceRequest(8, false, "", 0).IsValid()); });
    EXPECT_TRUE(Contains(log, "invalid reinitialized state of device=[8]. Must be between 0 and 7 inclusively"));
    EXPECT_TRUE(Contains(log, "failed to set the reinitialized state of device"));
    EXPECT_TRUE(Contains(log, "unable to set a reinitialized device request"));

    // A refused password leaves a valid request without one.
    const struct {
        std::string password;
        std::uint8_t characterSet;
        const char* log;
    } refused[] = {
        {"", 0, "invalid password length"},
        {std::string(21, 'p'), 0, "invalid password length"},
        {"abc", 6, "Invalid character string encoding=[6]"},
    };
    // State 0 is acceptable, so the failure comes from the password alone. An empty text is
    // refused by the setter although the decoder takes one with a notice.
    for (const auto& c : refused) {
        BACnetReinitializeDeviceRequest request;
        const std::string text =
            CaptureStackLog([&] { EXPECT_FALSE(request.SetReinitializeDevice(0, true, c.password, c.characterSet)); });
        EXPECT_TRUE(Contains(text, c.log)) << text;
        EXPECT_TRUE(Contains(text, "Error: failed to set the password")) << text;
        // The state is kept when the password fails, so a false return does not imply an invalid
        // request.
        EXPECT_TRUE(request.IsValid());
        EXPECT_FALSE(request.HasPassword());
    }

    const BACnetReinitializeDeviceRequest warmstart(1, true, "abc", 0);
    EXPECT_EQ(warmstart.GetReinitializedStateOfDevice(), 1);
    EXPECT_EQ(warmstart.GetPassword(), "abc");
    BACnetReinitializeDeviceRequest copy;
    copy = warmstart;
    ExpectSameAsOriginal(warmstart, copy);
    // One character apart at equal length, so the contents have to be compared.
    const BACnetReinitializeDeviceRequest otherPassword(1, true, "abd", 0);
    const BACnetReinitializeDeviceRequest noPassword(1, false, "", 0);
    EXPECT_FALSE(warmstart.IsEqual(&otherPassword));
    EXPECT_FALSE(warmstart.IsEqual(&noPassword));

    EXPECT_EQ(RenderedElements(warmstart), "=warmstart\nPassword=(3 octets)\n");
    EXPECT_EQ(warmstart.GetName(), "ReinitializeDeviceRequest");
    EXPECT_EQ(warmstart.GetServiceChoice(), 20u);
    EXPECT_EQ(warmstart.GetDatatype(), 128);
}

}  // namespace
}  // namespace ZyrBACnetStack
