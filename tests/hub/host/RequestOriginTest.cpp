#include "hub/host/RequestOrigin.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "stack/api/BACnetStackConstants.h"
#include "tests/support/FakeHostTransport.h"
#include "tests/support/FakeStackApi.h"

namespace ZyrTest {
namespace {

namespace Constants = ZyrBACnetStack::BACnetStackConstants;

// Only a request straight from a peer on its own connection has the peer's
// identity; every other route, a connection the transport no longer knows
// and a call outside the processing of a message have none.
TEST(RequestOrigin, TheIdentityOfThePeerARequestCameStraightFrom) {
    const std::string peer = "wss://0.0.0.0:4443/|client=3";
    const std::string hub = "wss://remote.example:4443/";
    FakeStackApi stack;
    FakeHostTransport transport;
    const ZyrSc::ScPeerIdentity device{"CN=device,O=Zyr Test", "CN=ca,O=Zyr Test", {1, 2, 3}};
    transport.identities[peer] = device;
    transport.identities[hub] = {"CN=remote-hub,O=Zyr Test", "CN=ca,O=Zyr Test", {4, 5, 6}};
    const ZyrSc::RequestOrigin origin(stack, transport);
    struct Case {
        const char* what;
        std::optional<FakeStackApi::Origin> origin;
        std::optional<ZyrSc::ScPeerIdentity> identity;
    } cases[] = {
        {"straight from a peer", FakeStackApi::Origin{peer, 2, Constants::kRequestFromPeer}, device},
        {"routed by a peer", FakeStackApi::Origin{peer, 2, Constants::kRequestRouted}, std::nullopt},
        {"from a remote hub", FakeStackApi::Origin{hub, 2, Constants::kRequestFromRemoteHub}, std::nullopt},
        {"another route", FakeStackApi::Origin{peer, 2, Constants::kRequestOther}, std::nullopt},
        {"a closed connection", FakeStackApi::Origin{peer + "0", 2, Constants::kRequestFromPeer}, std::nullopt},
        {"no request", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stack.origin = c.origin;
        EXPECT_EQ(origin.PeerIdentity(), c.identity);
    }
}

}  // namespace
}  // namespace ZyrTest
