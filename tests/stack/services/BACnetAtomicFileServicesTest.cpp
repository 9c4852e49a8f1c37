#include "stack/encoding/RenderableElementList.h"
#include "stack/parameters/BACnetAtomicReadFileACK.h"
#include "stack/parameters/BACnetAtomicReadFileRequest.h"
#include "stack/parameters/BACnetAtomicWriteFileACK.h"
#include "stack/parameters/BACnetAtomicWriteFileRequest.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/Present.h"
#include "tests/stack/support/RenderedElements.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// File 1, stream access from 0 for 1024 octets.
constexpr const char* kReadStream = "C4 02 80 00 01 0E 31 00 22 04 00 0F";
// End of file, the octets 41 42 from 0.
constexpr const char* kReadAckStream = "11 0E 31 00 62 41 42 0F";
// Not the end, records 41 42 and an empty one from record 2.
constexpr const char* kReadAckRecord = "10 1E 31 02 21 02 62 41 42 60 1F";
// File 1, append AB.
constexpr const char* kWriteStream = "C4 02 80 00 01 0E 31 FF 61 AB 0F";
// File 2, the record 01 02 at record 0.
constexpr const char* kWriteRecord = "C4 02 80 00 02 1E 31 00 21 01 62 01 02 1F";

TEST(BACnetAtomicReadFileRequest, Codec) {
    const BACnetAtomicReadFileRequest request(1, 0, 0, 1024);
    ExpectRoundTrip(request, kReadStream);
    ExpectRoundTrip(BACnetAtomicReadFileRequest(3, 1, -1, 0), "C4 02 80 00 03 1E 31 FF 21 00 1F");
    ExpectEveryCutRefused<BACnetAtomicReadFileRequest>(FromHex(kReadStream), BACnetObjectBase::kNoContextTag, kAnyKind);
    EXPECT_EQ(request.GetFileIdentifier().GetObjectInstance(), 1u);
    EXPECT_EQ(Present(request.GetAccessMethod().GetStreamAccessMethod()).GetRequestedCount(), 1024u);
    // The object type is the processor's to check.
    DecodedWhole<BACnetAtomicReadFileRequest>("C4 00 00 00 01 0E 31 00 21 01 0F");
    ExpectDecodes<BACnetAtomicReadFileRequest>({
        {"no octets", "", 0, "Invalid parameters", 0},
        {"no access method", "C4 02 80 00 01", 0, "Failed to decode accessMethod", 0},
        {"a context-tagged file", "0C 02 80 00 01 0E 31 00 21 01 0F", 0, "Failed to decode fileIdentifier", 4},
    });

    std::string log = CaptureStackLog([] { EXPECT_FALSE(BACnetAtomicReadFileRequest(4194304, 0, 0, 1).IsValid()); });
    EXPECT_TRUE(Contains(log, "failed to set the value for the fileIdentifier"));
    EXPECT_TRUE(Contains(log, "failed to set the fileIdentifier"));
    EXPECT_TRUE(Contains(log, "Failed to set AtomicReadFileRequest"));
    std::unique_ptr<BACnetAtomicReadFileRequest> badMethod;
    log = CaptureStackLog([&] { badMethod = std::make_unique<BACnetAtomicReadFileRequest>(1, 2, 0, 1); });
    EXPECT_FALSE(badMethod->IsValid());
    EXPECT_TRUE(Contains(log, "failed to set the accessMethod"));
    EXPECT_TRUE(Contains(log, "Failed to set AtomicReadFileRequest"));
    ExpectEncodeRefusals({
        {"not valid", badMethod.get(), true, 32, {kAbort, 0, "Invalid BACnetAtomicReadFileRequest object"}},
        {"no room", &request, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"access method cut short", &request, true, 8, {kAbort, 4, "Failed to encode accessMethod"}},
    });
    EXPECT_EQ(ElementNames(request), (std::vector<std::string>{"FileIdentifier", "AccessMethod"}));
    EXPECT_EQ(request.GetName(), "AtomicReadFileRequest");
    EXPECT_EQ(request.GetServiceChoice(), 6u);
}

TEST(BACnetAtomicReadFileACK, Codec) {
    const std::uint8_t data[] = {0x41, 0x42};
    const BACnetAtomicReadFileACK stream(true, 0, data, 2);
    ExpectRoundTrip(stream, kReadAckStream);
    EXPECT_TRUE(stream.IsEndOfFile());
    BACnetAtomicReadFileACK record(false, 2);
    ASSERT_TRUE(record.InsertFileRecordAccessData(data, 2));
    ASSERT_TRUE(record.InsertFileRecordAccessData(data, 0));
    ExpectRoundTrip(record, kReadAckRecord);
    ExpectEveryCutRefused<BACnetAtomicReadFileACK>(FromHex(kReadAckRecord), BACnetObjectBase::kNoContextTag, kAnyKind);
    EXPECT_FALSE(record.IsEqual(&stream));
    ExpectDecodes<BACnetAtomicReadFileACK>({
        {"no octets", "", 0, "Invalid parameters", 0},
        {"no end of file", "0E 31 00 62 41 42 0F", 0, "Failed to decode endOfFile", 4},
    });

    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_FALSE(record.InsertFileRecordAccessData(nullptr, 0)); }),
                         "Failed to insert a RecordAccessData"));
    std::unique_ptr<BACnetAtomicReadFileACK> noData;
    const std::string log =
        CaptureStackLog([&] { noData = std::make_unique<BACnetAtomicReadFileACK>(true, 0, nullptr, 2); });
    EXPECT_FALSE(noData->IsValid());
    EXPECT_TRUE(Contains(log, "Failed to set the StreamAccessData"));
    ExpectEncodeRefused(*noData, true, 32, {kAbort, 0, "Invalid BACnetAtomicReadFileACK object"});
    EXPECT_EQ(ElementNames(stream), (std::vector<std::string>{"EndOfFile", "AccessMethod"}));
    EXPECT_EQ(stream.GetName(), "AtomicReadFileAck");
}

TEST(BACnetAtomicWriteFileRequest, Codec) {
    const std::uint8_t data[] = {0xAB, 0x01, 0x02};
    const BACnetAtomicWriteFileRequest stream(1, -1, data, 1);
    ExpectRoundTrip(stream, kWriteStream);
    BACnetAtomicWriteFileRequest record(2, 0);
    ASSERT_TRUE(record.InsertFileRecordAccessData(data + 1, 2));
    ExpectRoundTrip(record, kWriteRecord);
    // Cut anywhere, the data octet string too, it is a Reject.
    ExpectEveryCutRefused<BACnetAtomicWriteFileRequest>(FromHex(kWriteRecord), BACnetObjectBase::kNoContextTag);
    EXPECT_EQ(Present(stream.GetAccessMethod().GetFileStreamAccessData()).GetFileStartPosition(), -1);
    // A count that does not match the records is the processor's to refuse.
    const auto mismatch = DecodedWhole<BACnetAtomicWriteFileRequest>("C4 02 80 00 02 1E 31 00 21 03 62 01 02 1F");
    EXPECT_EQ(Present(mismatch.GetAccessMethod().GetFileRecordAccessData()).GetNumberOfRecords(), 1u);
    ExpectDecodes<BACnetAtomicWriteFileRequest>({
        {"no octets", "", 0, "Invalid parameters", 0},
        {"no access method", "C4 02 80 00 01", 0, "Failed to decode accessMethod", 0},
    });

    std::string log = CaptureStackLog([] { EXPECT_FALSE(BACnetAtomicWriteFileRequest(4194304, 0).IsValid()); });
    EXPECT_TRUE(Contains(log, "failed to set the value for the fileIdentifier"));
    EXPECT_TRUE(Contains(log, "Failed to set the fileIdentifier"));
    std::unique_ptr<BACnetAtomicWriteFileRequest> noData;
    log = CaptureStackLog([&] { noData = std::make_unique<BACnetAtomicWriteFileRequest>(1, 0, nullptr, 1); });
    EXPECT_FALSE(noData->IsValid());
    EXPECT_TRUE(Contains(log, "Failed to set the StreamAccessData"));
    ExpectEncodeRefused(*noData, true, 32, {kAbort, 0, "Invalid BACnetAtomicWriteFileRequest object"});
    EXPECT_EQ(ElementNames(stream), (std::vector<std::string>{"FileIdentifier", "AccessMethod"}));
    EXPECT_EQ(stream.GetName(), "AtomicWriteFileRequest");
    EXPECT_EQ(stream.GetServiceChoice(), 7u);
}

TEST(BACnetAtomicWriteFileACK, Codec) {
    ExpectRoundTrip(BACnetAtomicWriteFileACK(0, 5), "09 05");
    ExpectRoundTrip(BACnetAtomicWriteFileACK(1, 7), "19 07");
    const auto decoded = DecodedWhole<BACnetAtomicWriteFileACK>("1A 01 00");
    EXPECT_EQ(decoded.GetAccessMethod(), 1);
    EXPECT_EQ(decoded.GetFileStart(), 256);
    ExpectDecodes<BACnetAtomicWriteFileACK>({
        {"no octets", "", 0, "Invalid parameters", 0},
        {"application-tagged", "31 05", 0, "Invalid context tag in AtomicWriteFileACK: tag=[-1]", 4},
        {"context tag 2", "29 05", 0, "Invalid context tag in AtomicWriteFileACK: tag=[2]", 4},
        {"cut short", "0A 01", 0, "Failed to decode fileStart", 4},
    });
    std::unique_ptr<BACnetAtomicWriteFileACK> badMethod;
    const std::string log = CaptureStackLog([&] { badMethod = std::make_unique<BACnetAtomicWriteFileACK>(2, 0); });
    EXPECT_FALSE(badMethod->IsValid());
    EXPECT_TRUE(Contains(log, "Invalid fileAccessMethod"));
    ExpectEncodeRefused(*badMethod, true, 8, {kAbort, 0, "Invalid BACnetAtomicWriteFileACK object"});
    const BACnetAtomicWriteFileACK stream(0, 5);
    const BACnetAtomicWriteFileACK recordAt5(1, 5);
    EXPECT_FALSE(stream.IsEqual(&recordAt5));
    BACnetAtomicWriteFileACK copy;
    copy = recordAt5;
    ExpectSameAsOriginal(recordAt5, copy);
    EXPECT_EQ(ElementNames(recordAt5), (std::vector<std::string>{"FileStartRecord"}));
    EXPECT_EQ(ElementNames(stream), (std::vector<std::string>{"FileStartPosition"}));
    EXPECT_EQ(stream.GetName(), "AtomicWriteFileAck");
    EXPECT_EQ(stream.GetServiceChoice(), 7u);
}

}  // namespace
}  // namespace ZyrBACnetStack
