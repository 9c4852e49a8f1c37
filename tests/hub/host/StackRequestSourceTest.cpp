#include "hub/host/StackRequestSource.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "stack/api/BACnetStackConstants.h"
#include "tests/support/FakeHostTransport.h"
#include "tests/support/FakeStackApi.h"

namespace ZyrTest {
namespace {

namespace Constants = ZyrBACnetStack::BACnetStackConstants;

// Only a request straight from a peer names a peer that may prove the
// password; wrong passwords count against the identity of whatever
// connection carried them, and the log lines are summarised by its address.
TEST(StackRequestSource, ThePeerARequestCameStraightFromAndWhatItsPasswordsCountAgainst) {
    const std::string peer = "wss://0.0.0.0:4443/|client=3";
    const std::string hub = "wss://remote.example:4443/";
    FakeStackApi stack;
    FakeHostTransport transport;
    // A subject with a line end in it, as a peer's certificate may hold.
    transport.identities[peer] = {"CN=dev\nice,O=Zyr Test", "CN=ca,O=Zyr Test", {0xAB, 0x01}};
    transport.peers[peer] = {peer, "192.0.2.7:50000", "", "02:00:00:00:00:0d", "", true, 0};
    transport.identities[hub] = {"CN=remote-hub,O=Zyr Test", "CN=ca,O=Zyr Test", {0xCD}};
    const ZyrSc::StackRequestSource source(stack, transport);
    const std::string peerKey = "ab01" + std::string(60, '0');
    const std::string hubKey = "cd" + std::string(62, '0');
    struct Case {
        const char* what;
        std::optional<FakeStackApi::Origin> origin;
        bool direct;
        std::string passwordKey;
        std::string logSource;
    } cases[] = {
        {"straight from a peer", FakeStackApi::Origin{peer, 2, Constants::kRequestFromPeer}, true, peerKey,
         "192.0.2.7:50000"},
        {"routed by a peer", FakeStackApi::Origin{peer, 2, Constants::kRequestRouted}, false, peerKey,
         "192.0.2.7:50000"},
        {"from a remote hub", FakeStackApi::Origin{hub, 2, Constants::kRequestFromRemoteHub}, false, hubKey, hub},
        {"a closed connection", FakeStackApi::Origin{peer + "0", 2, Constants::kRequestFromPeer}, false, "unidentified",
         peer + "0"},
        {"no request", std::nullopt, false, "unidentified", "BACnet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stack.origin = c.origin;
        const std::optional<ZyrSc::ManagementPeer> direct = source.DirectPeer();
        ASSERT_EQ(direct.has_value(), c.direct);
        if (direct) {
            EXPECT_EQ(direct->connection, peer);
            EXPECT_EQ(direct->writer.key, peerKey);
            EXPECT_EQ(direct->writer.description,
                      "VMAC 02:00:00:00:00:0d, address 192.0.2.7:50000, certificate \"CN=dev\\x0aice,O=Zyr Test\"");
        }
        EXPECT_EQ(source.PasswordKey(), c.passwordKey);
        EXPECT_EQ(source.LogSource(), c.logSource);
    }
}

}  // namespace
}  // namespace ZyrTest
