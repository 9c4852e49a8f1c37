// The requests the stack's own code sends, as they leave on an MS/TP line:
// what each sender builds from its arguments, and what it refuses.
#include "stack/app/BACnetStackSentConfirmedRequests.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/interface/BACnetInterface.h"
#include "tests/stack/support/FailNothrowAllocations.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;

struct Line {
    static inline std::vector<std::string> sent;
    static std::uint64_t Now() { return 1000; }
    static std::uint16_t Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t*, std::uint8_t,
                              std::uint32_t, bool) {
        sent.push_back(Hex(message, length));
        return length;
    }
};

struct Senders : ::testing::Test {
    BACnetInterface stack;
    const Octets station = FromHex("05");
    const BACnetClientPeer peer{station.data(), 1, 3, 0, nullptr, 0};

    void SetUp() override {
        Line::sent.clear();
        ASSERT_TRUE(stack.AddDevice(1));
        ASSERT_TRUE(stack.AddNetworkPortObjectWithNetworkNumber(
            1, 3, BACnetNetworkType::kMstp, BACnetProtocolLevel::kBacnetApplication, 0, 0, 4194303));
        stack.GetCallbacks()->CallbackSendMessageForPort = &Line::Send;
        stack.GetCallbacks()->CallbackGetSystemTime = &Line::Now;
    }
    // What one send put on the line, with the invoke id shown as "ID".
    std::string Sent(const std::function<bool(std::uint8_t*)>& send) {
        Line::sent.clear();
        std::uint8_t id = 0;
        if (!send(&id)) {
            return "refused";
        }
        EXPECT_EQ(Line::sent.size(), 1u);
        std::string frame = Line::sent.empty() ? "" : Line::sent.front();
        const std::string invoke = ZyrTest::Hex(Octets{id});
        if (frame.size() > 14 && frame.substr(12, 2) == invoke) {
            frame.replace(12, 2, "ID");
        }
        return frame;
    }
};

// Over MS/TP a device of Max_APDU_Length_Accepted 1476 announces 480, and
// 16 segments of an answer.
TEST_F(Senders, ReadRequestsFromPackedRecords) {
    const Octets name = FromHex("00 08 00 01 00 00 00 4D 00 00 00 00 00 00 00");
    const Octets both = FromHex(
        "00 08 00 01 00 00 00 4D 00 00 00 00 00 00 00 "
        "01 08 00 01 00 00 00 4C 00 00 00 03 00 00 00");
    EXPECT_EQ(Sent([&](std::uint8_t* id) { return stack.SendReadProperty(id, 12, peer, 1, name.data(), 15); }),
              "01 04 02 43 ID 0C 0C 02 00 00 01 19 4D");
    EXPECT_EQ(Sent([&](std::uint8_t* id) { return stack.SendReadProperty(id, 14, peer, 2, both.data(), 30); }),
              "01 04 02 43 ID 0E 0C 02 00 00 01 1E 09 4D 09 4C 19 03 1F")
        << "one specification for the object";
    ZyrTest::StackLogCapture log;
    EXPECT_EQ(Sent([&](std::uint8_t* id) { return stack.SendReadProperty(id, 12, peer, 2, both.data(), 30); }),
              "refused");
    EXPECT_EQ(Sent([&](std::uint8_t* id) { return stack.SendReadProperty(id, 14, peer, 2, both.data(), 29); }),
              "refused");
    EXPECT_EQ(Sent([&](std::uint8_t* id) { return stack.SendReadProperty(id, 15, peer, 1, name.data(), 15); }),
              "refused");
    EXPECT_TRUE(log.Contains("ReadProperty (serviceType=12) requires exactly one property element"));
    EXPECT_TRUE(log.Contains("Failed to extract the read property properties from the propertyArrays"));
    EXPECT_TRUE(log.Contains("Unsupported serviceType for SendReadProperty"));
}

TEST_F(Senders, AWriteFromItsPackedRecordAndCompactValue) {
    // Present_Value of Analog Value 1, REAL 21.5 at priority 8.
    const Octets write = FromHex("02 02 00 01 00 00 00 55 00 00 00 00 00 00 00 04 08 04 00 32 31 2E 35");
    EXPECT_EQ(Sent([&](std::uint8_t* id) {
                  return stack.SendWriteProperty(id, 15, peer, 1, write.data(),
                                                 static_cast<std::uint32_t>(write.size()), false, 0);
              }),
              "01 04 02 43 ID 0F 0C 00 80 00 01 19 55 3E 44 41 AC 00 00 3F 49 08");
    ZyrTest::StackLogCapture log;
    Octets unknownDatatype = write;
    unknownDatatype[15] = 13;
    EXPECT_EQ(Sent([&](std::uint8_t* id) {
                  return stack.SendWriteProperty(id, 15, peer, 1, unknownDatatype.data(), 23, false, 0);
              }),
              "refused");
    EXPECT_EQ(
        Sent([&](std::uint8_t* id) { return stack.SendWriteProperty(id, 15, peer, 1, write.data(), 22, false, 0); }),
        "refused")
        << "the value runs past the end";
    EXPECT_TRUE(log.Contains("Failed to extract the write property properties from the propertyArrays"));
}

// Each record one write access specification, in order; a record of a
// datatype no record carries (13) makes the request fail.
TEST_F(Senders, AWritePropertyMultipleFromItsRecords) {
    const Octets writes = FromHex(
        "02 02 00 01 00 00 00 55 00 00 00 00 00 00 00 04 08 04 00 32 31 2E 35 "
        "00 02 00 02 00 00 00 4D 00 00 00 00 00 00 00 07 00 02 00 41 56");
    EXPECT_EQ(Sent([&](std::uint8_t* id) {
                  return stack.SendWriteProperty(id, 16, peer, 2, writes.data(),
                                                 static_cast<std::uint32_t>(writes.size()), false, 0);
              }),
              "01 04 02 43 ID 10 0C 00 80 00 01 1E 09 55 2E 44 41 AC 00 00 2F 39 08 1F "
              "0C 00 80 00 02 1E 09 4D 2E 73 00 41 56 2F 1F");
    Octets unknownDatatype = writes;
    unknownDatatype[23 + 15] = 13;
    ZyrTest::StackLogCapture log;
    EXPECT_EQ(Sent([&](std::uint8_t* id) {
                  return stack.SendWriteProperty(id, 16, peer, 2, unknownDatatype.data(),
                                                 static_cast<std::uint32_t>(unknownDatatype.size()), false, 0);
              }),
              "refused");
    EXPECT_EQ(BACnetInterface::CreateWritePropertyMultiple(unknownDatatype.data(), 2,
                                                           static_cast<std::uint32_t>(unknownDatatype.size())),
              nullptr);
    EXPECT_EQ(Sent([&](std::uint8_t* id) {
                  return stack.SendWriteProperty(id, 16, peer, 3, writes.data(),
                                                 static_cast<std::uint32_t>(writes.size()), false, 0);
              }),
              "refused");
    EXPECT_TRUE(log.Contains("Failed to extract the write property properties from the propertyArrays"));
    EXPECT_TRUE(log.Contains("propertyArraysCount exceeds the supplied propertyArraysLength"));
}

TEST_F(Senders, WhoIsWithAndWithoutLimits) {
    const struct {
        std::uint32_t low, high;
        std::string frame;
    } cases[] = {
        {0, 4194303, "01 00 10 08"},
        {0, 4194302, "01 00 10 08 09 00 1B 3F FF FE"},
        {100, 105, "01 00 10 08 09 64 19 69"},
    };
    for (const auto& c : cases) {
        Line::sent.clear();
        ASSERT_TRUE(stack.SendWhoIsWithLimits(c.low, c.high, peer, false));
        EXPECT_EQ(Line::sent, std::vector<std::string>{c.frame});
    }
}

// Record access takes its data as records, each a two-octet length and its
// octets; a password is sent only when there is one, of at most 20 characters.
TEST_F(Senders, FileAndReinitializeRequests) {
    const Octets oneRecord = FromHex("00 01 41");
    const Octets cutShort = FromHex("00 02 41");
    EXPECT_EQ(Sent([&](std::uint8_t* id) { return stack.SendAtomicWriteFile(id, 1, 1, 0, oneRecord.data(), 3, peer); }),
              "01 04 02 43 ID 07 C4 02 80 00 01 1E 31 00 21 01 61 41 1F");
    EXPECT_EQ(Sent([&](std::uint8_t* id) { return stack.SendAtomicReadFile(id, 1, 0, 0, 100, peer); }),
              "01 04 02 43 ID 06 C4 02 80 00 01 0E 31 00 21 64 0F");
    EXPECT_EQ(Sent([&](std::uint8_t* id) { return stack.SendReinitializeDevice(id, 1, nullptr, 0, peer, 0); }),
              "01 04 02 43 ID 14 09 01");
    EXPECT_EQ(Sent([&](std::uint8_t* id) { return stack.SendReinitializeDevice(id, 1, "pw", 2, peer, 0); }),
              "01 04 02 43 ID 14 09 01 1B 00 70 77");
    ZyrTest::StackLogCapture log;
    EXPECT_EQ(Sent([&](std::uint8_t* id) { return stack.SendAtomicWriteFile(id, 1, 1, 0, cutShort.data(), 3, peer); }),
              "refused");
    EXPECT_EQ(Sent([&](std::uint8_t* id) { return stack.SendAtomicReadFile(id, 1, 2, 0, 100, peer); }), "refused");
    EXPECT_EQ(Sent([&](std::uint8_t* id) {
                  return stack.SendReinitializeDevice(id, 1, "123456789012345678901", 21, peer, 0);
              }),
              "refused");
    EXPECT_TRUE(log.Contains("malformed record-access fileData buffer"));
    EXPECT_TRUE(log.Contains("invalid fileAccessMethod"));
    EXPECT_TRUE(log.Contains("invalid password length"));
}

// Memory that runs out at any step of a request leaves no transaction
// without its frame on the line, nor a frame without its transaction.
TEST_F(Senders, ARequestIsSentAndTrackedOrNeither) {
    const Octets both = FromHex(
        "00 08 00 01 00 00 00 4D 00 00 00 00 00 00 00 "
        "01 08 00 01 00 00 00 4C 00 00 00 03 00 00 00");
    bool sent = false;
    for (std::size_t succeed = 0; !sent; ++succeed) {
        SCOPED_TRACE(succeed);
        ASSERT_LT(succeed, 100u);
        Line::sent.clear();
        stack.GetDatabase()->GetSentConfirmedRequests()->Clear();
        ZyrTest::StackLogCapture log;
        ZyrTest::FailNothrowAllocations failing(succeed);
        sent = stack.SendReadProperty(nullptr, 14, peer, 2, both.data(), 30);
        EXPECT_EQ(Line::sent.size(), sent ? 1u : 0u);
        EXPECT_EQ(stack.GetDatabase()->GetSentConfirmedRequests()->GetRequestCount(), sent ? 1u : 0u);
    }
}

TEST_F(Senders, EveryRequestNeedsASendCallbackAConnectionAndAPort) {
    const Octets name = FromHex("00 08 00 01 00 00 00 4D 00 00 00 00 00 00 00");
    const BACnetClientPeer noConnection{nullptr, 0, 3, 0, nullptr, 0};
    const BACnetClientPeer noPort{station.data(), 1, 9, 0, nullptr, 0};
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(stack.SendReadProperty(nullptr, 12, noConnection, 1, name.data(), 15));
    EXPECT_FALSE(stack.SendReadProperty(nullptr, 12, noPort, 1, name.data(), 15));
    stack.GetCallbacks()->CallbackSendMessageForPort = nullptr;
    EXPECT_FALSE(stack.SendWhoIsWithLimits(0, 4194303, peer, false));
    EXPECT_TRUE(Line::sent.empty());
    EXPECT_TRUE(log.Contains("ConnectionString does not exist"));
    EXPECT_TRUE(log.Contains("Failed to resolve a data link for networkPortInstance=[9]"));
    EXPECT_TRUE(log.Contains("CallbackSendMessageForPort does not exist"));
}

}  // namespace
}  // namespace ZyrBACnetStack
