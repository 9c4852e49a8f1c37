/*
 * Drives BACnetInterface through the BACnetStack_ functions and directly, with one fake receive
 * callback standing in for the network. The global incoming is the shared state: a test fills it
 * before a tick, Receive hands its values to the stack and notes how it was called, and the test
 * then reads the notes. Registration acts on the object that Instance() returns, while the other
 * tests build stacks of their own, so a device added in one is not there in the next.
 */
#include "stack/app/BACnetInterface.h"

#include "stack/app/BACnetStackAPI.h"
#include "stack/db/BACnetDBDevice.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace ZyrBACnetStack {
namespace {

// What the fake receive callback hands the stack on its next call.
struct Incoming {
    std::uint16_t length = 0;
    std::uint8_t connectionStringLength = 0;
    std::uint32_t networkPortInstance = 4194303;
    std::uint16_t capacitySeen = 0;
    int calls = 0;
};
Incoming incoming;

std::uint16_t Receive(std::uint8_t* message, std::uint16_t capacity, std::uint8_t* connectionString,
                      std::uint8_t* connectionStringLength, std::uint8_t* /*matchString*/,
                      std::uint8_t* matchStringLength, std::uint8_t /*maxStringLength*/,
                      std::uint32_t* networkPortInstance) {
    ++incoming.calls;
    incoming.capacitySeen = capacity;
    // The same four octets are written whatever length is reported, so in the 1601 case it is the
    // returned length, not the content, that gets the message discarded.
    const ZyrTest::Octets npdu = ZyrTest::FromHex("01 00 10 08");
    std::copy(npdu.begin(), npdu.end(), message);
    std::fill_n(connectionString, incoming.connectionStringLength, 'w');
    *connectionStringLength = incoming.connectionStringLength;
    *matchStringLength = 0;
    *networkPortInstance = incoming.networkPortInstance;
    return incoming.length;
}

TEST(BACnetStackAPI, VersionAndRegistration) {
    EXPECT_EQ(BACnetStack_GetAPIMajorVersion(), 6u);
    EXPECT_EQ(BACnetStack_GetAPIMinorVersion(), 0u);
    EXPECT_EQ(BACnetStack_GetAPIPatchVersion(), 23u);

    BACnetStackCallbackTable* callbacks = BACnetInterface::Instance().GetCallbacks();
    BACnetStack_RegisterCallbackReceiveMessageForPort(&Receive);
    EXPECT_EQ(callbacks->CallbackReceiveMessageForPort, &Receive);
    EXPECT_EQ(callbacks->CallbackSendMessageForPort, nullptr);
    // Instance() outlives this test, so the callback is taken out again; otherwise the tick below
    // would call Receive.
    BACnetStack_RegisterCallbackReceiveMessageForPort(nullptr);
    EXPECT_EQ(callbacks->CallbackReceiveMessageForPort, nullptr);
    // A tick with nothing registered still runs.
    BACnetStack_Tick();
}

TEST(BACnetInterface, OnlyOneDeviceOfAValidInstance) {
    BACnetInterface stack;
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(stack.AddDevice(4194303));
    EXPECT_TRUE(stack.AddDevice(4194302));
    // 5 is a valid instance number, so this refusal comes from the device already held; the next
    // check shows that the first one stays.
    EXPECT_FALSE(stack.AddDevice(5));
    EXPECT_EQ(stack.GetDatabase()->GetMainDevice()->GetDeviceInstance(), 4194302u);
    EXPECT_TRUE(log.Contains("Invalid Instance number.  Must be 22-bits (max value of 4194302)."));
    EXPECT_TRUE(log.Contains("device already exists."));
}

TEST(BACnetInterface, TickTakesOneMessage) {
    struct Case {
        const char* what;
        std::uint16_t length;
        bool device;
        std::uint8_t connectionStringLength;
        std::uint32_t port;
        // What Tick() returns: true once a message of acceptable length was taken, even if it is
        // then dropped for want of a device or a connection string.
        bool worked;
        const char* log;  // null: nothing logged
    } cases[] = {
        {"nothing received", 0, true, 4, 7, false, nullptr},
        {"over-long message", 1601, true, 4, 7, false,
         "CallbackReceiveMessageForPort returned an out-of-range length; discarding the message"},
        {"no device yet", 4, false, 4, 7, true, "FYI: No devices have been added, so no reason to process the message"},
        {"no connection string", 4, true, 0, 7, true, "FYI: No connection string"},
        // The data-link layer gets the Network Port the host named.
        {"a port no data link serves", 4, true, 4, 7, true, "networkPortInstance=[7] does not match any claimed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto stack = std::make_unique<BACnetInterface>();
        if (c.device) {
            ASSERT_TRUE(stack->AddDevice(1));
        }
        stack->GetCallbacks()->CallbackReceiveMessageForPort = &Receive;
        // The values are positional and follow the member order of Incoming; the two zeros reset
        // capacitySeen and calls for each case.
        incoming = Incoming{c.length, c.connectionStringLength, c.port, 0, 0};
        ZyrTest::StackLogCapture log;
        EXPECT_EQ(stack->Tick(), c.worked);
        EXPECT_EQ(incoming.calls, 1);
        // The stack offers room for 1600 octets, so the 1601 of the over-long case is out of range
        // by one.
        EXPECT_EQ(incoming.capacitySeen, 1600);
        if (c.log == nullptr) {
            EXPECT_EQ(log.Text(), "");
        } else {
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        }
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
