#include "tests/support/HubTestBed.h"

#include <filesystem>
#include <fstream>

#include "tests/support/ScTransportTestBed.h"

namespace ZyrTest {
namespace {

void Put(const std::filesystem::path& path, const std::string& contents) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

std::string PortFolder() {
    std::string folder = "cert1/device-";
    folder.append(std::to_string(HubTestBed::kDevice)).append("/port-2");
    return folder;
}

}  // namespace

HubTestBed::HubTestBed(std::string program)
    : ca(pki.MakeRoot("ca")),
      hubCert(pki.MakeLeaf("hub", ca)),
      deviceCert(pki.MakeLeaf("device", ca)),
      device2Cert(pki.MakeLeaf("device2", ca)),
      certDir((folder.Path() / "certs").string()),
      port(FreeTcpPort()),
      httpPort(FreeTcpPort()),
      program_(std::move(program)),
      trusted_(&ca) {
    WriteCertificates(hubCert, ca);
}

void HubTestBed::WriteCertificates(const TestCertificate& hub, const TestCertificate& issuer) const {
    const std::filesystem::path certs(certDir);
    std::filesystem::create_directories(certs / PortFolder() / "hub");
    Put(certs / PortFolder() / "opr-hub.pem", hub.CertPem());
    Put(certs / PortFolder() / "key-hub.pem", hub.KeyPem());
    Put(certs / "cert1/issuer/iss-1.pem", issuer.CertPem());
}

void HubTestBed::UseCertificatesOf(const HubTestBed& other) {
    WriteCertificates(other.hubCert, other.ca);
    trusted_ = &other.ca;
}

std::string HubTestBed::OperationalCertificatePath() const {
    return (std::filesystem::path(certDir) / PortFolder() / "opr-hub.pem").string();
}

std::string HubTestBed::PrivateKeyPath() const {
    return (std::filesystem::path(certDir) / PortFolder() / "key-hub.pem").string();
}

void HubTestBed::EncryptPrivateKey(const std::string& password) const {
    Put(PrivateKeyPath(), hubCert.KeyPem(password));
}

std::vector<std::string> HubTestBed::Arguments(const std::vector<std::string>& extra) const {
    std::vector<std::string> arguments{
        "--sc-cert-dir",         certDir, "--sc-port", std::to_string(port), "--no-update-check", "--http-port",
        std::to_string(httpPort)};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

std::string HubTestBed::CrlPath() const {
    return (std::filesystem::path(certDir) / "issuer-crl.pem").string();
}

bool HubTestBed::Start(const std::vector<std::string>& extra, HubProcessOptions options) {
    if (options.folder.empty()) {
        options.folder = folder.Path().string();
    }
    return process.Start(program_, Arguments(extra), options);
}

bool HubTestBed::StartListening(const std::vector<std::string>& extra, HubProcessOptions options) {
    return Start(extra, std::move(options)) && process.WaitForOutput(kReadyLine) &&
           process.WaitForOutput("BACnet/SC: listening for WebSocket/TLS connections");
}

std::optional<int> HubTestBed::Quit() {
    process.Type("q");
    return process.WaitForExit();
}

ScTestPeerOptions HubTestBed::PeerOptions(const TestCertificate& own) const {
    ScTestPeerOptions options;
    options.port = port;
    options.tls = {trusted_->certPath.string(), own.certPath.string(), own.keyPath.string(), {}};
    return options;
}

std::unique_ptr<ScTestPeer> HubTestBed::ConnectedPeer(const TestCertificate& own, const std::string& from) {
    ScTestPeerOptions options = PeerOptions(own);
    options.from = from;
    auto peer = std::make_unique<ScTestPeer>(options);
    return peer->Connect() ? std::move(peer) : nullptr;
}

}  // namespace ZyrTest
