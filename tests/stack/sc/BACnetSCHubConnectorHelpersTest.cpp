#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetHostNPort.h"
#include "stack/sc/BACnetSCHubConnectorHelpers.h"
#include "stack/sc/BACnetSCMessages.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace BACnetSCHubConnectorHelpers;

std::string HostName(const BACnetHostNPort& hostAndPort) {
    const char* name = hostAndPort.GetHost().GetHostName();
    return name == nullptr ? std::string() : std::string(name, hostAndPort.GetHost().GetHostNameLength());
}

TEST(BACnetSCHubConnectorHelpers, ParseHubUriReadsHostAndPort) {
    struct Case {
        const char* uri;
        const char* host;
        std::uint16_t port;
    } cases[] = {
        {"wss://hub.example.com", "hub.example.com", 443},
        {"wss://hub.example.com:4443", "hub.example.com", 4443},
        {"wss://hub.example.com:4443/bacnet?x=1#f", "hub.example.com", 4443},
        {"wss://hub.example.com/path:99", "hub.example.com", 443},
        {"wss://[fe80::1]:47808", "fe80::1", 47808},
        {"wss://[2001:db8::7]/hub", "2001:db8::7", 443},
        {"hub.local:80", "hub.local", 80},
        {"wss://user:secret@hub.example.com:4443", "hub.example.com", 4443},
        {"wss://hub.example.com/who@where", "hub.example.com", 443},
        {"wss://10.0.0.1:1", "10.0.0.1", 1},
        {"wss://10.0.0.1:65535", "10.0.0.1", 65535},
        {"wss://10.0.0.1:04443", "10.0.0.1", 4443},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        BACnetHostNPort hostAndPort;
        ASSERT_TRUE(ParseHubUri(c.uri, hostAndPort));
        EXPECT_TRUE(hostAndPort.IsValid());
        EXPECT_EQ(hostAndPort.GetHost().GetChoice(), BACnetHostAddress::kName);
        EXPECT_EQ(HostName(hostAndPort), c.host);
        EXPECT_EQ(hostAndPort.GetPort(), c.port);
    }
}

TEST(BACnetSCHubConnectorHelpers, ParseHubUriRefusesWhatNamesNoHostOrNoPort) {
    const char* const refused[] = {
        "",
        "wss://",
        "wss://:4443",
        "wss://[fe80::1",
        "wss://[",
        "wss://[]:4443",
        "wss://user@",
        // A host name cannot hold an '@': it would read as another URI once written back.
        "wss://a@b@hub.example.com",
        "@@",
        // Ports that are not a number from 1 to 65535.
        "wss://hub.example.com:70000",
        "wss://hub.example.com:65536",
        "wss://hub.example.com:0",
        "wss://hub.example.com:abc",
        "wss://hub.example.com:",
        "wss://hub.example.com:/path",
        "wss://hub.example.com:44x3",
        "wss://hub.example.com: 4443",
        "wss://hub.example.com:-1",
        "wss://hub.example.com:+4443",
        "wss://[fe80::1]:99999",
    };
    for (const char* uri : refused) {
        SCOPED_TRACE(uri);
        BACnetHostNPort hostAndPort("before", 1);
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(ParseHubUri(uri, hostAndPort));
        // What the value held stays.
        EXPECT_EQ(HostName(hostAndPort), "before");
        EXPECT_EQ(hostAndPort.GetPort(), 1);
    }
}

TEST(BACnetSCHubConnectorHelpers, ExtractUriHostKeepsTheHostAsWritten) {
    struct Case {
        const char* uri;
        const char* host;
    } cases[] = {
        {"", ""},
        {"wss://hub.example.com:4443/x", "hub.example.com"},
        {"wss://[fe80::1]:4443", "[fe80::1]"},
        {"wss://[fe80::1", "[fe80"},
        {"wss://hub;vmac=1", "hub"},
        {"wss://user@hub:1", "user@hub"},
        {"wss://", "wss://"},
        {"hub.local?q", "hub.local"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(ExtractUriHost(c.uri), c.host);
    }
}

TEST(BACnetSCHubConnectorHelpers, NamesMapsAndTests) {
    EXPECT_STREQ(GetBvlcFunctionName(0), "BVLCResult");
    EXPECT_STREQ(GetBvlcFunctionName(5), "AdvertisementSolicitation");
    EXPECT_STREQ(GetBvlcFunctionName(12), "ProprietaryMessage");
    EXPECT_STREQ(GetBvlcFunctionName(13), "Unknown");
    EXPECT_STREQ(GetBvlcFunctionName(255), "Unknown");

    struct Mapping {
        std::uint32_t closeCode;
        std::uint32_t errorCode;
    } mappings[] = {
        {1000, 169}, {1001, 170}, {1002, 171}, {1003, 172}, {1004, 1004}, {1005, 1005}, {1006, 173},
        {1007, 174}, {1008, 175}, {1009, 176}, {1010, 177}, {1011, 178}, {1012, 1012}, {0, 0},
    };
    for (const Mapping& m : mappings) {
        EXPECT_EQ(MapWebSocketCloseCodeToErrorCode(m.closeCode), m.errorCode) << m.closeCode;
    }

    const std::uint8_t zeros[6] = {};
    const std::uint8_t one[6] = {0, 0, 0, 0, 0, 1};
    EXPECT_FALSE(HasNonZeroOctet(zeros, 6));
    EXPECT_TRUE(HasNonZeroOctet(one, 6));
    EXPECT_FALSE(HasNonZeroOctet(one, 5));
    EXPECT_FALSE(HasNonZeroOctet(nullptr, 6));
}

TEST(BACnetSCHubConnectorHelpers, HelloCapabilitiesComeFromTheFirstHelloOption) {
    BACnetSCConnectAccept accept;
    EXPECT_EQ(GetHelloCapabilities(accept.GetDestinationOptions()), 0);
    const std::uint8_t data[2] = {0x07, 0x08};
    accept.InsertDestinationOption(BACnetSCHeaderOption(0xA1, data, 1));  // type 1, not Hello
    accept.InsertDestinationOption(BACnetSCHeaderOption(0xA2, data, 2));  // Hello with two data octets
    accept.InsertDestinationOption(BACnetSCHeaderOption(0x22, data + 1, 1));
    EXPECT_EQ(GetHelloCapabilities(accept.GetDestinationOptions()), 0);
    EXPECT_TRUE(EnsureHelloOption(&accept, 0x01));
    EXPECT_EQ(accept.GetDestinationOptions().size(), 3u);

    BACnetSCConnectRequest request;
    EXPECT_TRUE(EnsureHelloOption(&request, 0x02));
    EXPECT_TRUE(EnsureHelloOption(&request, 0x03));
    EXPECT_EQ(request.GetDestinationOptions().size(), 1u);
    EXPECT_EQ(request.GetHelloCapabilities(), 0x02);
    EXPECT_TRUE(request.HasDestinationOptions());
}

struct StateChange {
    std::uint32_t device = 99;
    std::uint32_t port = 99;
    std::uint8_t machine = 0;
    std::uint8_t previous = 0;
    std::uint8_t next = 0;
    std::string uri;
    int calls = 0;
};
StateChange gReported;

void RecordStateChange(std::uint32_t device, std::uint32_t port, std::uint8_t machine, std::uint8_t previous,
                       std::uint8_t next, const char* uri, std::uint32_t uriLength) {
    gReported = {device, port, machine, previous, next, std::string(uri, uriLength), gReported.calls + 1};
}

TEST(BACnetSCHubConnectorHelpers, StateChangesGoToTheLogAndTheHost) {
    gReported = {};
    BACnetStackCallbackTable callbacks;
    const std::string uri = "wss://hub.example.com:4443";
    std::string log = ZyrTest::CaptureStackLog(
        [&] { EmitBACnetSCStateChange(&callbacks, 0, 0, 1, uri.data(), static_cast<std::uint32_t>(uri.size())); });
    EXPECT_TRUE(ZyrTest::Contains(log, "FYI: BACnetSC: event=state-change stateMachine=0 previousState=0 newState=1 "
                                       "deviceInstance=0 networkPortInstance=0 websocketUri=wss://hub.example.com:4443"))
        << log;
    EXPECT_EQ(gReported.calls, 0);

    callbacks.CallbackSCStateChange = &RecordStateChange;
    log = ZyrTest::CaptureStackLog([&] { EmitBACnetSCStateChange(&callbacks, 3, 2, 4, nullptr, 7); });
    EXPECT_TRUE(ZyrTest::Contains(log, "newState=4 deviceInstance=0 networkPortInstance=0 websocketUri=\n")) << log;
    ASSERT_EQ(gReported.calls, 1);
    EXPECT_EQ(gReported.device, 0u);
    EXPECT_EQ(gReported.port, 0u);
    EXPECT_EQ(gReported.machine, 3);
    EXPECT_EQ(gReported.previous, 2);
    EXPECT_EQ(gReported.next, 4);
    EXPECT_EQ(gReported.uri, "");

    // An unchanged state, or no table, reports nothing.
    log = ZyrTest::CaptureStackLog([&] {
        EmitBACnetSCStateChange(&callbacks, 1, 2, 2, uri.data(), static_cast<std::uint32_t>(uri.size()));
        EmitBACnetSCStateChange(nullptr, 1, 2, 3, uri.data(), static_cast<std::uint32_t>(uri.size()));
    });
    EXPECT_EQ(log, "");
    EXPECT_EQ(gReported.calls, 1);
}

}  // namespace
}  // namespace ZyrBACnetStack
