#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/HubProcess.h"
#include "tests/support/ScTestPeer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPki.h"

namespace ZyrTest {

// The built hub program on temporary certificates and a free port: a test
// PKI (root "ca", the hub's certificate "hub", devices "device" and
// "device2"), the hub's certificate folder in the CARI layout inside a
// working folder of its own, and test peers that dial the hub.
class HubTestBed {
public:
    static constexpr std::uint32_t kDevice = 260001;  // the hub's default device instance
    static constexpr const char* kReadyLine = "ready. Vendor ID";

    explicit HubTestBed(std::string program);

    TestPki pki;
    const TestCertificate& ca;
    const TestCertificate& hubCert;
    const TestCertificate& deviceCert;
    const TestCertificate& device2Cert;
    TempDir folder;       // the hub's working folder
    std::string certDir;  // <folder>/certs
    std::uint16_t port;
    std::uint16_t httpPort;  // of the status page and the health documents
    HubProcess process;

    // The hub's CARI files.
    std::string OperationalCertificatePath() const;
    std::string PrivateKeyPath() const;
    std::string CrlPath() const;
    // The hub's key written again, encrypted with `password`.
    void EncryptPrivateKey(const std::string& password) const;

    // The arguments Start gives the hub, then `extra`.
    std::vector<std::string> Arguments(const std::vector<std::string>& extra = {}) const;

    // Starts the hub in its folder with the certificate folder, the port,
    // no update check, the HTTP port and the extra arguments.
    bool Start(const std::vector<std::string>& extra = {}, HubProcessOptions options = {});
    // Start, then wait for the device's ready line and the listener.
    bool StartListening(const std::vector<std::string>& extra = {}, HubProcessOptions options = {});
    // Options under which the program runs without the leak checker's
    // suppressions: at a clean stop it has freed what it allocated.
    static HubProcessOptions WithoutLeakSuppressions() {
        HubProcessOptions options;
        options.environment = {"LSAN_OPTIONS="};
        return options;
    }
    // Presses q and waits for the end; the exit status.
    std::optional<int> Quit();

    // This hub takes the other bed's hub certificate and issuer, so that the
    // two hubs, and the other bed's devices, trust each other.
    void UseCertificatesOf(const HubTestBed& other);

    ScTestPeerOptions PeerOptions(const TestCertificate& own) const;
    // A peer through TLS and the WebSocket upgrade, from the address `from`
    // (empty: the system's choice).
    std::unique_ptr<ScTestPeer> ConnectedPeer(const TestCertificate& own, const std::string& from = {});

private:
    void WriteCertificates(const TestCertificate& hub, const TestCertificate& issuer) const;

    std::string program_;
    const TestCertificate* trusted_;  // the issuer a peer checks the hub's certificate against
};

}  // namespace ZyrTest
