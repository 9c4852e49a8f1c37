#include "stack/api/BACnetStackConstants.h"
#include "tests/support/ScTestHubServer.h"
#include "tests/support/ScTransportTestBed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;

// The issuers the system trusts for the web (OpenSSL's default file, which
// SSL_CERT_FILE names) hold one of the test's own while it runs.
class SystemTrustStore {
public:
    explicit SystemTrustStore(const TestCertificate& issuer) {
        if (const char* old = std::getenv(kName)) {
            old_ = old;
        }
        Set(issuer.certPath.string().c_str());
    }
    ~SystemTrustStore() { Set(old_ ? old_->c_str() : nullptr); }
    SystemTrustStore(const SystemTrustStore&) = delete;
    SystemTrustStore& operator=(const SystemTrustStore&) = delete;

private:
    static constexpr const char* kName = "SSL_CERT_FILE";
    static void Set(const char* value) {
#if defined(_WIN32)
        _putenv_s(kName, value != nullptr ? value : "");
#else
        if (value != nullptr) {
            ::setenv(kName, value, 1);
        } else {
            ::unsetenv(kName);
        }
#endif
    }
    std::optional<std::string> old_;
};

// A certificate that a public issuer of the system's trust store signed is
// no BACnet/SC certificate of this site: only the configured issuer makes a
// peer a device, with the connections served on the listener's thread or
// on I/O threads.
TEST(SystemTrust, APeerCertifiedOnlyByAnIssuerTheSystemTrustsIsRefused) {
    for (const std::uint32_t ioThreads : {1u, 2u}) {
        SCOPED_TRACE(ioThreads);
        ScTransportTestBed bed(ioThreads);
        const TestCertificate& publicCa = bed.pki.MakeRoot("public-ca");
        const TestCertificate& outsider = bed.pki.MakeLeaf("outsider", publicCa);
        const SystemTrustStore store(publicCa);
        ASSERT_TRUE(bed.Listen());

        const std::uint64_t cursor = bed.LastEventSequence();
        auto options = bed.PeerOptions(bed.deviceCert);
        options.tls.certFile = outsider.certPath.string();
        options.tls.keyFile = outsider.keyPath.string();
        EXPECT_FALSE(bed.Peer(options)->Connect());
        bed.ServiceFor(20ms);
        EXPECT_EQ(bed.OpenConnections(), 0u);
        const auto kinds = bed.EventKindsAfter(cursor);
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), "tls-refused"), kinds.end());

        EXPECT_TRUE(bed.ConnectedPeer()) << "a device of the configured issuer still connects";
    }
}

TEST(SystemTrust, ARemoteHubCertifiedOnlyByAnIssuerTheSystemTrustsIsNotJoined) {
    ScTransportTestBed bed;
    const TestCertificate& publicCa = bed.pki.MakeRoot("public-ca");
    const TestCertificate& outsider = bed.pki.MakeLeaf("outsider-hub", publicCa);
    const SystemTrustStore store(publicCa);
    ScTestHubServerOptions options;
    options.tls = {bed.ca.certPath.string(), outsider.certPath.string(), outsider.keyPath.string(), {}};
    options.tls.requirePeerCert = true;
    options.timeout = 2s;
    ScTestHubServer remote(options, bed.Pump());

    ASSERT_TRUE(bed.transport.Connect(remote.Uri()));
    EXPECT_FALSE(remote.Accept()) << "the WebSocket upgrade is not reached";
    bool connected = false;
    bed.ServiceUntil(
        [&] {
            for (const auto& status : bed.TakeStatuses()) {
                connected = connected || status.status == ZyrBACnetStack::BACnetStackConstants::kWebSocketConnected;
            }
            return connected;
        },
        1s);
    EXPECT_FALSE(connected);
}

}  // namespace
}  // namespace ZyrTest
