/*
 * Checks the encoding of the file access choices: what a read asks for (a start and a count) and
 * what is transferred (stream data or a list of records). An outer object writes context tag 0 for
 * stream or 1 for record access around an inner arm, and the arm's own octets do not say which
 * kind it is. The tests therefore cover the outer choice and the arms separately, along with
 * setters that refuse bad values and element names that depend on the access method.
 */
#include "stack/encoding/RenderableElementList.h"
#include "stack/parameters/BACnetFileAccessMethodData.h"
#include "stack/parameters/BACnetFileAccessMethodParameters.h"
#include "stack/parameters/BACnetFileAccessParameters.h"
#include "stack/parameters/BACnetFileRecordAccessData.h"
#include "stack/parameters/BACnetFileStreamAccessData.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/Present.h"
#include "tests/stack/support/RenderedElements.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Stream access from 0 for 100 octets.
constexpr const char* kStreamRead = "0E 31 00 21 64 0F";
// Record access from record 5 for 10 records.
constexpr const char* kRecordRead = "1E 31 05 21 0A 1F";
// Stream data AB CD at 0.
constexpr const char* kStreamData = "0E 31 00 62 AB CD 0F";
// Records 01 and an empty one from record 3.
constexpr const char* kRecordData = "1E 31 03 21 02 61 01 60 1F";

const Octets kTwoOctets = {0xAB, 0xCD};

TEST(BACnetFileAccessMethodParameters, Codec) {
    BACnetFileAccessMethodParameters stream;
    // The arguments are access method, start and count; 0 selects the stream arm and 1 the record
    // arm.
    ASSERT_TRUE(stream.SetReadFileAccessMethodParameters(0, 0, 100));
    ExpectRoundTrip(stream, kStreamRead);
    BACnetFileAccessMethodParameters record;
    ASSERT_TRUE(record.SetReadFileAccessMethodParameters(1, 5, 10));
    ExpectRoundTrip(record, kRecordRead);
    ExpectEveryCutRefused<BACnetFileAccessMethodParameters>(FromHex(kRecordRead), BACnetObjectBase::kNoContextTag,
                                                            kAnyKind);

    // Only the record arm is in use, and it knows it is the record arm.
    EXPECT_EQ(record.GetStreamAccessMethod(), nullptr);
    EXPECT_EQ(Present(record.GetRecordAccessMethod()).GetFileStart(), 5);
    EXPECT_EQ(Present(record.GetRecordAccessMethod()).GetRequestedCount(), 10u);
    const auto decoded = DecodedWhole<BACnetFileAccessMethodParameters>(kRecordRead);
    // The inner octets 31 05 21 0A would fit either arm. Only the outer tag 1 tells, so decoding
    // has to hand the choice on to the arm.
    EXPECT_EQ(Present(decoded.GetRecordAccessMethod()).GetAccessMethod(), 1);
    EXPECT_EQ(ElementNames(Present(decoded.GetRecordAccessMethod())),
              (std::vector<std::string>{"FileStartRecord", "RequestedRecordCount"}));
    EXPECT_EQ(ElementNames(Present(stream.GetStreamAccessMethod())),
              (std::vector<std::string>{"FileStartPosition", "RequestedOctetCount"}));
    EXPECT_EQ(ElementNames(record), (std::vector<std::string>{"RecordAccess"}));
    EXPECT_FALSE(decoded.IsEqual(&stream));

    // The numbers in a row are the octets consumed and the recorded code. In the last row 6 of 7
    // octets are consumed: decoding stops at the closing tag and leaves the rest to the caller.
    ExpectDecodes<BACnetFileAccessMethodParameters>({
        {"no octets", "", 0, "Invalid parameters", 0},
        {"choice [2]", "2E 31 00 21 64 2F", 0, "Invalid AccessMethod Choice=[2]", 4},
        {"an application tag 0", "00", 0, "Failed to decode stream access", 4},
        {"a context-tagged start", "0E 09 00 21 64 0F", 0, "Failed to decode stream access", 4},
        {"octets after the choice are the caller's", "0E 31 00 21 64 0F 00", 6, nullptr, kNoRecord},
    });

    const BACnetFileAccessMethodParameters empty;
    // The stream request needs 6 octets. Room 0 is refused before the arm is tried, while room 3
    // fails inside the arm, hence the different messages.
    ExpectEncodeRefusals({
        {"not valid", &empty, true, 16, {kAbort, 0, "Invalid BACnetFileAccessMethodParameters object"}},
        {"no room", &stream, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"cut short", &stream, true, 3, {kAbort, 4, "Failed to encode the streamAccess"}},
    });
    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_EQ(empty.GetEncodedLength(), 0); }), "Object is invalid"));
}

TEST(BACnetFileAccessMethodParameters, Setters) {
    BACnetFileAccessMethodParameters parameters;
    ASSERT_TRUE(parameters.SetReadFileAccessMethodParameters(0, 1, 2));
    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_FALSE(parameters.SetReadFileAccessMethodParameters(2, 5, 10)); }),
                         "invalid accessMethod=[2]"));
    // Nothing changed.
    EXPECT_EQ(EncodeValue(parameters).hex, "0E 31 01 21 02 0F");

    BACnetFileAccessParameters arm;
    ASSERT_TRUE(arm.SetFileAccessParameters(1, -3, 7));
    // Pass 0 tries the setter for all members and pass 1 the one for the access method alone; both
    // must refuse 2 with the same message and keep the earlier values.
    for (int i = 0; i < 2; ++i) {
        const std::string log = CaptureStackLog(
            [&] { EXPECT_FALSE(i == 0 ? arm.SetFileAccessParameters(2, 0, 0) : arm.SetFileAccessMethod(2)); });
        EXPECT_TRUE(Contains(log, "Invalid accessMethod=[2], must be streamAccess (0) or recordAccess (1)"));
    }
    EXPECT_EQ(arm.GetAccessMethod(), 1);
    EXPECT_EQ(arm.GetFileStart(), -3);
    // FD is -3 as a one-octet signed integer. There are no brackets, since the arm writes only its
    // own members.
    EXPECT_EQ(EncodeValue(arm).hex, "31 FD 21 07");
    // A decoded arm is a stream arm until its choice says otherwise.
    BACnetFileAccessParameters stream;
    ASSERT_TRUE(stream.SetFileAccessParameters(0, -3, 7));
    ExpectRoundTrip(stream, "31 FD 21 07");
    // The two arms encode to the same octets but differ in access method, and IsEqual has to tell
    // them apart.
    EXPECT_FALSE(stream.IsEqual(&arm));
}

TEST(BACnetFileAccessMethodData, Codec) {
    BACnetFileAccessMethodData stream;
    ASSERT_TRUE(stream.SetFileStreamAccessData(0, kTwoOctets.data(), 2));
    ExpectRoundTrip(stream, kStreamData);
    BACnetFileAccessMethodData record;
    // Setting the start record selects the record arm; the records are then added one at a time.
    ASSERT_TRUE(record.SetFileRecordAccessData(3));
    const std::uint8_t one = 0x01;
    ASSERT_TRUE(record.InsertFileRecordAccessData(&one, 1));
    // An empty record needs a pointer that is not null together with length 0. It still counts as
    // a record and is encoded as 60.
    ASSERT_TRUE(record.InsertFileRecordAccessData(&one, 0));
    ExpectRoundTrip(record, kRecordData);
    ExpectEveryCutRefused<BACnetFileAccessMethodData>(FromHex(kRecordData), BACnetObjectBase::kNoContextTag, kAnyKind);
    ExpectEveryCutRefused<BACnetFileAccessMethodData>(FromHex(kStreamData), BACnetObjectBase::kNoContextTag, kAnyKind);
    EXPECT_EQ(record.GetFileStreamAccessData(), nullptr);
    EXPECT_EQ(Present(record.GetFileRecordAccessData()).GetReturnedRecordCount(), 2u);
    EXPECT_EQ(Present(stream.GetFileStreamAccessData()).GetFileDataLength(), 2u);

    // A count of 0 reads nothing after it; a count above 0 needs records.
    const auto none = DecodedWhole<BACnetFileAccessMethodData>("1E 31 03 21 00 1F");
    EXPECT_EQ(Present(none.GetFileRecordAccessData()).GetNumberOfRecords(), 0u);
    ExpectDecodes<BACnetFileAccessMethodData>({
        {"count 3 and no records", "1E 31 03 21 03 1F", 0, "returnedRecordCount=3 but failed to decode fileRecordData",
         0},
        {"choice [2]", "2E 31 00 60 2F", 0, "Invalid AccessMethod Choice=[2]", 4},
        {"a record that is no octet string", "1E 31 03 21 01 21 01 1F", 0, "Failed to decode record access", 4},
    });
    // The count is taken from the wire as it stands.
    const auto more = DecodedWhole<BACnetFileAccessMethodData>("1E 31 03 21 02 61 01 61 02 61 03 1F");
    // GetNumberOfRecords counts the records held, GetReturnedRecordCount gives the number from the
    // wire. Decoding accepts 2 declared and 3 present, so a caller that needs them to agree must
    // compare them.
    EXPECT_EQ(Present(more.GetFileRecordAccessData()).GetNumberOfRecords(), 3u);
    EXPECT_EQ(Present(more.GetFileRecordAccessData()).GetReturnedRecordCount(), 2u);
    // Records are indexed from 0: index 2 is the third one, 61 03, and index 3 is past the end and
    // gives null.
    EXPECT_EQ(Present(Present(Present(more.GetFileRecordAccessData()).GetRecord(2)).GetValue()), 0x03);
    EXPECT_EQ(Present(more.GetFileRecordAccessData()).GetRecord(3), nullptr);

    BACnetFileAccessMethodData noData;
    // Null data with length 2 is refused by the arm and then by the outer object, so both messages
    // are logged.
    const std::string log = CaptureStackLog([&] { EXPECT_FALSE(noData.SetFileStreamAccessData(0, nullptr, 2)); });
    EXPECT_TRUE(Contains(log, "failed to set the FileData"));
    EXPECT_TRUE(Contains(log, "Failed to set the StreamAccessData"));
    EXPECT_FALSE(noData.IsValid());
    ExpectEncodeRefused(noData, true, 16, {kAbort, 0, "Invalid BACnetFileAccessMethodData object"});
}

TEST(BACnetFileRecordAccessData, CountFollowsTheRecords) {
    BACnetFileRecordAccessData arm;
    EXPECT_FALSE(arm.IsValid());
    EXPECT_EQ(arm.GetReturnedRecordCount(), 0u);
    // The start record alone makes the arm valid; the count begins at 0 and grows with each
    // inserted record.
    ASSERT_TRUE(arm.SetFileStartRecord(9));
    // Without records the encoding ends after the count.
    EXPECT_EQ(EncodeValue(arm).hex, "31 09 21 00");
    const std::uint8_t data[] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(arm.InsertFileRecordData(data, 3));
    }
    EXPECT_EQ(arm.GetReturnedRecordCount(), 3u);
    ExpectRoundTrip(arm, "31 09 21 03 63 01 02 03 63 01 02 03 63 01 02 03");
    EXPECT_EQ(ElementNames(arm),
              (std::vector<std::string>{"FileStartRecord", "ReturnedRecordCount", "FileRecordData"}));
    EXPECT_EQ(arm.GetName(), "FileRecordAccess");

    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_FALSE(arm.InsertFileRecordData(nullptr, 0)); }),
                         "FileRecordData is NULL"));
    // A refused insert makes the whole arm not valid, although three good records went in before
    // it. This differs from the access method setters, which keep the old state.
    EXPECT_FALSE(arm.IsValid());
}

TEST(BACnetFileStreamAccessData, Codec) {
    BACnetFileStreamAccessData arm;
    // A start of -1 is accepted at this level and encoded as FF; whether it is allowed is decided
    // by the service that uses the data.
    ASSERT_TRUE(arm.SetFileStreamAccessData(-1, kTwoOctets.data(), 2));
    ExpectRoundTrip(arm, "31 FF 62 AB CD");
    ExpectEveryCutRefused<BACnetFileStreamAccessData>(FromHex("31 FF 62 AB CD"), BACnetObjectBase::kNoContextTag,
                                                      kAnyKind);
    ExpectDecodes<BACnetFileStreamAccessData>({
        {"no octets", "", 0, "Invalid parameters", 0},
        {"no octet string for the data", "31 FF 21 05", 0, "Failed to decode fileData", 4},
        {"no start", "62 AB CD", 0, "Failed to decode fileStartPosition", 4},
    });
    EXPECT_EQ(ElementNames(arm), (std::vector<std::string>{"FileStartPosition", "FileData"}));
    BACnetFileStreamAccessData empty;
    // Null is accepted here because the length is 0, unlike for a record. The data is then written
    // as an empty octet string, 60.
    ASSERT_TRUE(empty.SetFileStreamAccessData(0, nullptr, 0));
    EXPECT_EQ(empty.GetFileData(), nullptr);
    EXPECT_EQ(EncodeValue(empty).hex, "31 00 60");
}

}  // namespace
}  // namespace ZyrBACnetStack
