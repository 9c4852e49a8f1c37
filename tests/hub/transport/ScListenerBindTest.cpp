/*
 * Starts the transport's listener from URIs with different hosts and checks which address it
 * really holds. The first test asks the operating system through ProcessListensOn, and the second
 * dials from a separate network namespace and looks for the transport's "tcp" event. Each listener
 * gets its port from a test bed, whose pump keeps the transport running while curl waits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/SocketAddress.h"
#include "tests/support/OtherComputer.h"
#include "tests/support/ScTransportTestBed.h"

// The BACnet/SC listener binds exactly the host of its URI.
namespace ZyrTest {
namespace {

// An IPv6 host must come with its brackets, as its colons would otherwise run into the port.
std::string UriOf(const std::string& host, std::uint16_t port) {
    return "wss://" + host + ":" + std::to_string(port) + "/";
}

TEST(ScListenerBind, TheListenerBindsTheHostOfItsUriAndRefusesANameThatIsNoAddress) {
    ScTransportTestBed bed;
    const std::string ipv6 = UriOf("[::1]", bed.port);
    ASSERT_TRUE(bed.transport.StartListening(ipv6));
    EXPECT_TRUE(ZyrPlatform::ProcessListensOn("::1", bed.port));
    // The empty address stands for a listener on every address, which would also accept on ::1, so
    // connecting alone could not tell the two apart.
    EXPECT_FALSE(ZyrPlatform::ProcessListensOn("", bed.port));
    EXPECT_FALSE(ZyrPlatform::ProcessListensOn("127.0.0.1", bed.port));
    // The same port is used again below, so this listener has to go first.
    bed.transport.StopListening(ipv6);

    const std::string named = UriOf("localhost", bed.port);
    EXPECT_FALSE(bed.transport.StartListening(named));
    EXPECT_FALSE(bed.transport.IsListening());
    EXPECT_EQ(bed.transport.ListenerStatus().failure,
              "cannot listen on " + named + ": \"localhost\" is not an IP address (0.0.0.0 listens on every address)");
    EXPECT_FALSE(ZyrPlatform::ProcessListensOn("127.0.0.1", bed.port));
}

// From another computer a listener on 127.0.0.1 takes no TCP connection;
// one on every address does (and then refuses the TLS without a certificate).
TEST(ScListenerBind, AListenerOnLoopbackIsNotReachableFromAnotherComputer) {
    OtherComputer other;
    if (!other.Ready()) {
        GTEST_SKIP() << "needs root and ip(8) for a network namespace";
    }
    for (const std::string host : {"127.0.0.1", "0.0.0.0"}) {
        SCOPED_TRACE(host);
        ScTransportTestBed bed;
        ASSERT_TRUE(bed.transport.StartListening(UriOf(host, bed.port)));
        // Taken before the dial, so that events from starting the listener are not searched.
        const std::uint64_t cursor = bed.LastEventSequence();
        const std::string url = "https://" + other.HubAddress() + ":" + std::to_string(bed.port);
        // curl's exit code: 7 is "could not connect".
        const std::string exit = other.Curl({"-k", "-o", "/dev/null", "-w", "%{exitcode}", url}, bed.Pump());
        const std::vector<std::string> kinds = bed.EventKindsAfter(cursor);
        const bool tcp = std::find(kinds.begin(), kinds.end(), "tcp") != kinds.end();
        if (host == "127.0.0.1") {
            EXPECT_EQ(exit, "7");
            EXPECT_FALSE(tcp);
        } else {
            EXPECT_NE(exit, "7");
            EXPECT_TRUE(tcp);
        }
    }
}

}  // namespace
}  // namespace ZyrTest
