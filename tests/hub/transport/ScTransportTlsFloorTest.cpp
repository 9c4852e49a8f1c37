/*
 * Checks which TLS partners the transport accepts, both when it dials out and when it listens.
 * Dial starts a test hub with a chosen range of TLS versions, lets the transport connect to it and
 * reduces the reported statuses to one yes or no. WriteCrls writes the revocation lists, and has
 * to run before the Dial or Listen that is to be judged by them. The listener test reads the
 * reason for a refusal from the bed's events instead.
 */
#include "stack/api/BACnetStackConstants.h"
#include "tests/support/ScTestHubServer.h"
#include "tests/support/ScTransportTestBed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
constexpr std::uint8_t kConnected = ZyrBACnetStack::BACnetStackConstants::kWebSocketConnected;
constexpr std::uint8_t kError = ZyrBACnetStack::BACnetStackConstants::kWebSocketError;

// What the transport's TLS asks of the other side whichever way the
// connection goes: TLS 1.3, and a certificate whose issuer's revocation list
// is installed once a list is in use.
struct TlsFloor : ::testing::Test {
    // Has to stay the first member: the initialisers of the two certificates below use its PKI,
    // and members are initialised in the order they are declared.
    ScTransportTestBed bed;
    const TestCertificate& remoteCert = bed.pki.MakeLeaf("remote-hub", bed.ca);
    const TestCertificate& strangerCa = bed.pki.MakeRoot("stranger-ca");

    // Dials a test hub with these TLS versions and tells whether the
    // connection came up (connected) or failed (error).
    bool Dial(int minVersion, int maxVersion) {
        ScTestHubServerOptions options;
        options.tls = {bed.ca.certPath.string(), remoteCert.certPath.string(), remoteCert.keyPath.string(), {}};
        options.tls.requirePeerCert = true;
        options.tls.minVersion = minVersion;
        options.tls.maxVersion = maxVersion;
        ScTestHubServer remote(options, bed.Pump());
        EXPECT_TRUE(bed.transport.Connect(remote.Uri()));
        const bool accepted = remote.Accept();
        // Only this dial's connection counts: an earlier one may close meanwhile.
        std::vector<ZyrSc::ScWebSocketStatus> statuses;
        // Ends at the first status for this hub's URI, or after five seconds without one. Statuses
        // for other URIs are taken from the bed too and dropped.
        bed.ServiceUntil(
            [&] {
                for (auto& status : bed.TakeStatuses()) {
                    if (status.connection == remote.Uri()) {
                        statuses.push_back(status);
                    }
                }
                return !statuses.empty();
            },
            5s);
        EXPECT_EQ(statuses.size(), 1u);
        // An EXPECT_ does not end the function, so the emptiness test guards the index when the
        // wait ran out.
        EXPECT_TRUE(!statuses.empty() && (statuses[0].status == kConnected || statuses[0].status == kError));
        const bool up = !statuses.empty() && statuses[0].status == kConnected;
        // Both ends have to agree. A connection that one side counts as up and the other as failed
        // fails the test even if the caller gets the result it expected.
        EXPECT_EQ(up, accepted) << remote.Error();
        return up;
    }
    // A revocation list file of the given issuers, each revoking nothing.
    void WriteCrls(const std::vector<const TestCertificate*>& issuers) {
        std::string text;
        for (const TestCertificate* issuer : issuers) {
            // The PEM blocks are simply appended, so one file carries a list for each issuer
            // given.
            text += bed.pki.CrlPem(*issuer, {});
        }
        bed.pki.WriteFile("crl.pem", text);
    }
};

TEST_F(TlsFloor, ConnectorRefusesAHubThatOffersOnlyTls12) {
    struct Case {
        const char* what;
        int minVersion;
        int maxVersion;
        bool up;
    } cases[] = {
        {"TLS 1.2 only", TLS1_2_VERSION, TLS1_2_VERSION, false},
        {"TLS 1.2 or 1.3: 1.3 is agreed", TLS1_2_VERSION, TLS1_3_VERSION, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Dial(c.minVersion, c.maxVersion), c.up);
    }
}

TEST_F(TlsFloor, ConnectorRefusesAHubWhenTheCrlFileHoldsOnlyAnotherIssuersList) {
    struct Case {
        const char* what;
        std::vector<const TestCertificate*> issuers;
        bool up;
    } cases[] = {
        {"only another issuer's list", {&strangerCa}, false},
        {"the hub's issuer's list as well", {&strangerCa, &bed.ca}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The hub's certificate comes from bed.ca. With strangerCa's list alone there is no list
        // to check it against, and it is refused although nothing revokes it; adding bed.ca's
        // empty list lets the same certificate pass.
        WriteCrls(c.issuers);
        EXPECT_EQ(Dial(TLS1_3_VERSION, TLS1_3_VERSION), c.up);
    }
}

TEST_F(TlsFloor, ListenerRefusesAPeerWhenTheCrlFileHoldsOnlyAnotherIssuersList) {
    WriteCrls({&strangerCa});
    ASSERT_TRUE(bed.Listen());
    const std::uint64_t cursor = bed.LastEventSequence();
    EXPECT_FALSE(bed.Peer()->Connect());
    bed.ServiceFor(20ms);
    EXPECT_EQ(bed.OpenConnections(), 0u);
    const auto events = bed.events.After(cursor);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, "tls-refused");
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // leaves the rest of the detail free.
    EXPECT_EQ(events.back().detail.rfind("unable to get certificate CRL", 0), 0u) << events.back().detail;

    WriteCrls({&strangerCa, &bed.ca});
    // The listener is opened afresh after the file has changed, so this says nothing about a list
    // that changes under an open listener.
    bed.transport.CloseListener();
    ASSERT_TRUE(bed.Listen());
    EXPECT_TRUE(bed.ConnectedPeer()) << "with the peer's issuer's list too, the peer is accepted";
}

}  // namespace
}  // namespace ZyrTest
