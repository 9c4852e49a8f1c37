// Where a received request came from, as a callback the stack makes for it
// asks: straight from a hub-function peer, forwarded by a router, or from a
// remote hub through the hub connector; and nothing outside the processing
// of a received message.
#include "stack/api/BACnetStackAPI.h"
#include "stack/api/BACnetStackConstants.h"
#include "tests/stack/sc/ScHubTestBed.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace BACnetStackConstants;
using Bed = ZyrTest::ScHubTestBed;
using Host = ZyrTest::ScFakeHost;
using ZyrTest::FromHex;

const std::string kPrimary = "wss://primary.example:4443";
const std::string kOwnVmac = "02 00 00 00 00 55";  // as the hub connector's node
const std::string kRemoteVmac = "0A 0B 0C 0D 0E 0F";
const std::string kRemoteUuid = "B0 B1 B2 B3 B4 B5 B6 B7 B8 B9 BA BB BC BD BE BF";
// ReadProperty of the Device object's Object_Name, which the host answers.
const std::string kReadName = "00 05 01 0C 0C 02 00 00 01 19 4D";

// What one call of GetRequestOrigin answered.
struct Answer {
    bool given = false;
    std::string connection;
    std::uint32_t networkPort = 0;
    std::uint8_t route = 0;

    bool operator==(const Answer&) const = default;
};

// The stack under test and what its callbacks saw of the request origin.
struct Seen {
    static inline BACnetInterface* stack = nullptr;
    static inline std::vector<Answer> inNameRead;
    static inline std::vector<bool> shortBuffer;  // a capacity one below the connection string
    static inline std::vector<bool> inClock;

    static Answer Ask(std::uint8_t capacity = kMaxStringLength) {
        std::array<std::uint8_t, kMaxStringLength> connection{};
        std::uint8_t length = 0;
        std::uint32_t port = 0;
        std::uint8_t route = 0;
        Answer answer;
        answer.given = stack->GetRequestOrigin(connection.data(), &length, capacity, &port, &route);
        if (answer.given) {
            answer.connection.assign(reinterpret_cast<const char*>(connection.data()), length);
            answer.networkPort = port;
            answer.route = route;
        }
        return answer;
    }

    static bool Name(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t, char* text, std::uint32_t* length,
                     std::uint32_t, std::uint8_t* characterSet, bool, std::uint32_t, std::uint32_t*) {
        const Answer answer = Ask();
        inNameRead.push_back(answer);
        if (answer.given) {
            shortBuffer.push_back(Ask(static_cast<std::uint8_t>(answer.connection.size() - 1)).given);
        }
        text[0] = 'H';
        *length = 1;
        *characterSet = 0;
        return true;
    }
    static std::uint64_t Clock() {
        inClock.push_back(Ask().given);
        return Host::now;
    }

    static void Watch(BACnetInterface& under) {
        stack = &under;
        inNameRead.clear();
        shortBuffer.clear();
        under.GetCallbacks()->CallbackGetPropertyCharString = &Name;
    }
};

// Brings the hub connector of `bed` (hub function off) up on kPrimary.
void ConnectToPrimary(Bed& bed) {
    const ZyrTest::Octets vmac = FromHex(kOwnVmac);
    const auto* primary = reinterpret_cast<const std::uint8_t*>(kPrimary.data());
    const auto length = static_cast<std::uint16_t>(kPrimary.size());
    ASSERT_TRUE(bed.stack.SetBACnetSCHubConnector(1, Bed::kPort, vmac.data(), 6, primary, length, nullptr, 0));
    bed.stack.Tick();  // waiting for the primary hub
    bed.stack.Tick();  // dialling it
    ASSERT_TRUE(bed.stack.SetBACnetSCWebSocketStatus(primary, length, kWebSocketConnected, 0));
    bed.stack.Tick();
    bed.Deliver(FromHex("07 02 00 00 22 00 01 00 " + kRemoteVmac + " " + kRemoteUuid + " 06 40 05 D9"), kPrimary);
    ASSERT_EQ(bed.Link().GetHubConnector().GetHubConnectionStatus(), 1);
}

TEST(BACnetRequestOrigin, ACallbackForARequestLearnsItsConnectionPortAndRoute) {
    const std::string requester = "02 00 00 00 00 99";
    const std::string peer = Bed::Client(1);
    struct Case {
        const char* what;
        bool hubConnector;  // received through the hub connector, else from hub-function peer 1
        std::string frame;
        Answer answer;
    } cases[] = {
        {"straight from a peer",
         false,
         "01 04 00 41 " + std::string(Bed::kHubVmac) + " 01 04 " + kReadName,
         {true, peer, Bed::kPort, kRequestFromPeer}},
        // SNET 7, SADR 63: a router's, for a device behind it.
        {"routed by a peer",
         false,
         "01 04 00 43 " + std::string(Bed::kHubVmac) + " 01 0C 00 07 01 63 " + kReadName,
         {true, peer, Bed::kPort, kRequestRouted}},
        {"from a remote hub",
         true,
         "01 0C 00 44 " + requester + " " + kOwnVmac + " 01 04 " + kReadName,
         {true, kPrimary, Bed::kPort, kRequestFromRemoteHub}},
        {"routed through a remote hub",
         true,
         "01 0C 00 45 " + requester + " " + kOwnVmac + " 01 0C 00 07 01 63 " + kReadName,
         {true, kPrimary, Bed::kPort, kRequestRouted}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bed bed(c.hubConnector ? 0 : 8);
        if (c.hubConnector) {
            ConnectToPrimary(bed);
        } else {
            bed.Connect(1);
        }
        Seen::Watch(bed.stack);
        EXPECT_FALSE(Seen::Ask().given) << "before the message";
        bed.Deliver(FromHex(c.frame), c.hubConnector ? kPrimary : peer);
        EXPECT_EQ(Seen::inNameRead, std::vector<Answer>{c.answer});
        EXPECT_EQ(Seen::shortBuffer, std::vector<bool>{false}) << "a connection string that does not fit";
        EXPECT_FALSE(Seen::Ask().given) << "after the message";
    }
}

// The tick's own duties, and a received message that is not processed
// locally, leave the callbacks without an origin.
TEST(BACnetRequestOrigin, NothingOutsideTheProcessingOfAReceivedMessage) {
    Bed bed;
    bed.Connect(1);
    bed.Connect(2);
    Seen::Watch(bed.stack);
    bed.stack.GetCallbacks()->CallbackGetSystemTime = &Seen::Clock;
    Seen::inClock.clear();
    bed.stack.Tick();
    bed.Deliver(FromHex("01 04 00 51 " + Bed::PeerVmac(2) + " 01 04 " + kReadName), Bed::Client(1));
    EXPECT_EQ(Host::SentTo(Bed::Client(2)).size(), 1u) << "relayed to peer 2";
    EXPECT_TRUE(Seen::inNameRead.empty());
    ASSERT_FALSE(Seen::inClock.empty());
    EXPECT_EQ(Seen::inClock, std::vector<bool>(Seen::inClock.size(), false));

    std::uint8_t connection[4] = {9, 9, 9, 9};
    std::uint8_t length = 9;
    std::uint32_t port = 9;
    std::uint8_t route = 9;
    EXPECT_FALSE(BACnetStack_GetRequestOrigin(connection, &length, 4, &port, &route));
    EXPECT_EQ(connection[0], 9);
    EXPECT_EQ(length, 9);
    EXPECT_EQ(port, 9u);
    EXPECT_EQ(route, 9);
}

// Whose frame the stack works on, as its log lines and callbacks ask.
struct FrameSeen {
    static inline BACnetInterface* stack = nullptr;
    static inline std::vector<std::string> inLines;  // the connection each line saw; "-" for none
    static inline std::vector<bool> requestInLines;  // whether the line saw a request origin
    static inline std::vector<bool> inClock;

    static std::string Ask() {
        std::array<std::uint8_t, kMaxStringLength> connection{};
        std::uint8_t length = 0;
        std::uint32_t port = 0;
        if (!stack->GetReceivedFrameOrigin(connection.data(), &length, kMaxStringLength, &port) || port != Bed::kPort) {
            return "-";
        }
        return std::string(reinterpret_cast<const char*>(connection.data()), length);
    }
    static void Line(void*, std::uint8_t, const char*, std::uint32_t) {
        inLines.push_back(Ask());
        std::uint8_t connection[kMaxStringLength];
        std::uint8_t length = 0;
        std::uint32_t port = 0;
        std::uint8_t route = 0;
        requestInLines.push_back(stack->GetRequestOrigin(connection, &length, kMaxStringLength, &port, &route));
    }
    static std::uint64_t Clock() {
        inClock.push_back(Ask() != "-");
        return Host::now;
    }
};

// The connection whose frame the stack works on is known from the moment
// it takes the frame: the lines about a request it cannot decode, which
// come before the request has an origin, name it; the tick's own duties
// and the time after the frame do not.
TEST(BACnetReceivedFrameOrigin, KnownForAllAFrameCausesAndNothingElse) {
    Bed bed;
    bed.Connect(1);
    bed.stack.GetCallbacks()->CallbackGetSystemTime = &FrameSeen::Clock;
    FrameSeen::stack = &bed.stack;
    FrameSeen::inLines.clear();
    FrameSeen::requestInLines.clear();
    FrameSeen::inClock.clear();
    BACnetStack_SetLogLineSink(&FrameSeen::Line, nullptr);
    // WriteProperty of a REAL to Analog Input 1's Out_Of_Service, a BOOLEAN.
    const std::string wrongType = "00 05 01 0F 0C 00 00 00 01 19 51 3E 44 3F 80 00 00 3F";
    bed.Deliver(FromHex("01 04 00 41 " + std::string(Bed::kHubVmac) + " 01 04 " + wrongType), Bed::Client(1));
    BACnetStack_SetLogLineSink(nullptr, nullptr);
    EXPECT_EQ(FrameSeen::Ask(), "-") << "after the frame";
    ASSERT_FALSE(FrameSeen::inLines.empty());
    EXPECT_EQ(FrameSeen::inLines, std::vector<std::string>(FrameSeen::inLines.size(), Bed::Client(1)));
    EXPECT_FALSE(FrameSeen::requestInLines.front()) << "the decoding comes before the request's origin";
    FrameSeen::inClock.clear();
    bed.stack.Tick();  // the tick's duties alone
    ASSERT_FALSE(FrameSeen::inClock.empty());
    EXPECT_EQ(FrameSeen::inClock, std::vector<bool>(FrameSeen::inClock.size(), false));
}

}  // namespace
}  // namespace ZyrBACnetStack
