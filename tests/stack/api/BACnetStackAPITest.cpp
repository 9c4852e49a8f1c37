// A host's view of the stack: this source includes nothing of the stack but
// the public API, so it fails to build when an API header needs more.
#include "stack/api/BACnetStackAPI.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace ZyrBACnetStack::BACnetStackConstants;

// What the receive callback hands the stack, and what it was offered.
struct Offer {
    std::uint16_t length = 0;
    std::uint16_t capacity = 0;
    std::uint8_t maxStringLength = 0;
    std::uint32_t presetPort = 0;
};
Offer offer;

std::uint16_t Receive(std::uint8_t* /*message*/, std::uint16_t capacity, std::uint8_t* /*connectionString*/,
                      std::uint8_t* connectionStringLength, std::uint8_t* /*matchString*/,
                      std::uint8_t* matchStringLength, std::uint8_t maxStringLength,
                      std::uint32_t* networkPortInstance) {
    offer.capacity = capacity;
    offer.maxStringLength = maxStringLength;
    offer.presetPort = *networkPortInstance;
    *connectionStringLength = 0;
    *matchStringLength = 0;
    return offer.length;
}

TEST(BACnetStackAPI, TickTellsWhetherItDidWork) {
    // Nothing to receive and no duty with work: the host may wait.
    EXPECT_FALSE(BACnetStack_Tick());

    BACnetStack_RegisterCallbackReceiveMessageForPort(&Receive);
    struct Case {
        const char* what;
        std::uint16_t length;
        bool worked;
    } cases[] = {
        {"no message", 0, false},
        // Taken, and dropped for want of a device: work all the same.
        {"a message", 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        offer = Offer{c.length, 0, 0, 0};
        EXPECT_EQ(BACnetStack_Tick(), c.worked);
        EXPECT_EQ(offer.capacity, kReceiveBufferLength);
        EXPECT_EQ(offer.maxStringLength, kMaxStringLength);
        EXPECT_EQ(offer.presetPort, kNoInstance);
    }
    BACnetStack_RegisterCallbackReceiveMessageForPort(nullptr);
    EXPECT_FALSE(BACnetStack_Tick());
}

int timeReads = 0;
std::uint64_t SystemTime() {
    ++timeReads;
    return 1'000'000;
}

// What a host drains after its tick: the next message, as a tick takes it,
// without the duties (none of them reads the clock).
TEST(BACnetStackAPI, ProcessReceivedTakesAMessageAndRunsNoDuty) {
    BACnetStack_RegisterCallbackGetSystemTime(&SystemTime);
    BACnetStack_RegisterCallbackReceiveMessageForPort(&Receive);
    offer = Offer{4, 0, 0, 0};
    timeReads = 0;
    EXPECT_TRUE(BACnetStack_Tick());
    EXPECT_GT(timeReads, 0) << "the tick's duties go by the clock";

    timeReads = 0;
    offer = Offer{4, 0, 0, 0};
    EXPECT_TRUE(BACnetStack_ProcessReceived());
    EXPECT_EQ(offer.capacity, kReceiveBufferLength);
    EXPECT_EQ(offer.presetPort, kNoInstance);
    offer.length = 0;
    EXPECT_FALSE(BACnetStack_ProcessReceived());
    EXPECT_EQ(timeReads, 0);

    BACnetStack_RegisterCallbackReceiveMessageForPort(nullptr);
    BACnetStack_RegisterCallbackGetSystemTime(nullptr);
    EXPECT_FALSE(BACnetStack_ProcessReceived());
}

// The API headers include standard headers and each other, nothing else of
// the tree.
TEST(BACnetStackAPI, HeadersIncludeOnlyStandardHeadersAndEachOther) {
    const std::filesystem::path folder = std::filesystem::path(ZYR_SOURCE_DIR) / "stack" / "api";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            if (line.starts_with("#include") && !line.starts_with("#include <")) {
                EXPECT_TRUE(line.starts_with("#include \"stack/api/")) << entry.path() << ": " << line;
            }
        }
    }
    EXPECT_GE(files, 4);
}

}  // namespace
