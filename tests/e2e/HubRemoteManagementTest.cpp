#include <gtest/gtest.h>

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <chrono>
#include <string>

#include "hub/certs/PemText.h"
#include "hub/certs/SigningRequest.h"
#include "tests/support/HubTestBed.h"
#include "tests/support/ScTestDevice.h"

// The built hub with a dcc-password, managed over BACnet/SC by its
// administrator while a site device, with a certificate as valid as the
// administrator's but without the password, tries to take the hub off the
// network, change whom it trusts, replace its pending key, guess the
// password and forge log lines. Each attempt is refused or harmless, the
// hub keeps serving, and the administrator's own changes go through.
namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using namespace Apdu;

const std::string kHub = ZYR_BINARY_DIR "/hub/bacnet-sc-hub";
constexpr std::uint32_t kDevice = HubTestBed::kDevice;
constexpr const char* kPassword = "s3cret";

// Error classes and codes, properties and values of the standard.
constexpr std::uint32_t kObjectClass = 1;
constexpr std::uint32_t kPropertyClass = 2;
constexpr std::uint32_t kSecurityClass = 4;
constexpr std::uint32_t kFileAccessDenied = 5;
constexpr std::uint32_t kPasswordFailure = 26;
constexpr std::uint32_t kWriteAccessDenied = 40;
constexpr std::uint16_t kObjectFile = 10;
constexpr std::uint32_t kPropertyFileSize = 42;
constexpr std::uint32_t kPropertyOutOfService = 81;
constexpr std::uint32_t kPropertyCommand = 417;
constexpr std::uint32_t kPropertyScPrimaryHubUri = 4194325;
constexpr std::uint32_t kEnable = 0;
constexpr std::uint32_t kActivateChanges = 7;
constexpr std::uint32_t kDiscardChanges = 1;
constexpr std::uint32_t kRestartPort = 7;
constexpr std::uint32_t kGenerateCsrFile = 9;
constexpr std::uint32_t kFileOperational = 1;
constexpr std::uint32_t kFileSigningRequest = 2;
constexpr std::uint32_t kFileIssuer2 = 4;
constexpr std::uint32_t kNetworkPort = 2;

using Answer = std::optional<std::pair<std::uint32_t, std::uint32_t>>;
const Answer kAccepted = std::make_pair(0u, 0u);

// A device on the hub that asks the hub's own device.
class Asker {
public:
    Asker(BvlcSc::Vmac vmac, std::uint8_t uuidSeed) : device_(vmac, BvlcSc::Uuid{uuidSeed}) {}

    bool Join(HubTestBed& bed, const TestCertificate& certificate) { return device_.Join(bed, certificate); }
    ScTestDevice& Device() { return device_; }
    std::uint8_t NextInvokeId() { return ++invokeId_; }

    // (0, 0) for a Simple-ACK or a Complex-ACK, the error class and code for
    // an Error, nothing for anything else.
    Answer Ask(const Octets& request) {
        const auto answer = device_.Ask(request);
        if (!answer) {
            return std::nullopt;
        }
        if (answer->pduType == kSimpleAckPdu || answer->pduType == kComplexAckPdu) {
            return kAccepted;
        }
        return answer->pduType == kErrorPdu ? ParseError(answer->body) : std::nullopt;
    }
    Answer Write(std::uint16_t type, std::uint32_t instance, std::uint32_t property, const Octets& value) {
        return Ask(WriteProperty(NextInvokeId(), type, instance, property, value));
    }
    Answer Command(std::uint32_t command) {
        return Write(kObjectNetworkPort, kNetworkPort, kPropertyCommand, Enumerated(command));
    }
    Answer LogIn(const std::string& password) {
        return Ask(DeviceCommunicationControl(NextInvokeId(), kEnable, std::nullopt, password));
    }
    // File_Size 0, then the whole text at position 0.
    Answer WriteFile(std::uint32_t file, const std::string& contents) {
        const Answer emptied = Write(kObjectFile, file, kPropertyFileSize, Unsigned(0));
        return emptied != kAccepted ? emptied : Ask(AtomicWriteFile(NextInvokeId(), file, 0, contents));
    }
    std::optional<std::string> ReadFile(std::uint32_t file) {
        const auto answer = device_.Ask(AtomicReadFile(NextInvokeId(), file, 0, 1400));
        if (!answer || answer->pduType != kComplexAckPdu) {
            return std::nullopt;
        }
        return ParseAtomicReadFileAck(answer->body);
    }
    std::optional<bool> OutOfService() {
        const auto answer =
            device_.Ask(ReadProperty(NextInvokeId(), kObjectNetworkPort, kNetworkPort, kPropertyOutOfService));
        const auto value = answer && answer->pduType == kComplexAckPdu ? ParseReadPropertyAck(answer->body)
                                                                        : std::nullopt;
        if (!value || value->size() != 1) {
            return std::nullopt;
        }
        return value->front() == 0x11;
    }
    // The hub still answers: its device's name is read.
    bool IsServed() {
        const auto answer = device_.Ask(ReadProperty(NextInvokeId(), kObjectDevice, kDevice, kPropertyObjectName));
        return answer && answer->pduType == kComplexAckPdu;
    }

private:
    ScTestDevice device_;
    std::uint8_t invokeId_ = 0;
};

// The first certificate a connection to the hub is shown.
std::string PresentedCertificate(ScTestPeer& peer) {
    X509* presented = SSL_get0_peer_certificate(peer.Stream()->Ssl());
    return presented != nullptr ? ZyrSc::CertificatePem(presented) : std::string();
}

struct RemoteManagement : ::testing::Test {
    HubTestBed bed{kHub};
    Asker administrator{{0x02, 0, 0, 0, 0, 0xAD}, 0xAD};
    Asker siteDevice{{0x02, 0, 0, 0, 0, 0x5D}, 0x5D};

    void SetUp() override {
        const std::string config = bed.folder.Write("hub.conf", std::string("dcc-password = ") + kPassword + "\n");
        ASSERT_TRUE(bed.StartListening({"--config", config}));
        ASSERT_TRUE(administrator.Join(bed, bed.deviceCert));
        ASSERT_TRUE(siteDevice.Join(bed, bed.device2Cert));
    }
    void TearDown() override { EXPECT_EQ(bed.Quit(), 0); }
};

TEST_F(RemoteManagement, ASiteDeviceWithoutThePasswordCannotTakeTheHubOffOrChangeWhomItTrusts) {
    // The administrator has a change staged that the site device must not
    // be able to throw away or add to.
    ASSERT_EQ(administrator.LogIn(kPassword), kAccepted);
    ASSERT_EQ(administrator.WriteFile(kFileIssuer2, bed.ca.CertPem()), kAccepted);
    const std::optional<std::string> request = administrator.ReadFile(kFileSigningRequest);

    // Out of service: refused from everyone, the administrator too.
    for (Asker* asker : {&siteDevice, &administrator}) {
        EXPECT_EQ(asker->Write(kObjectNetworkPort, kNetworkPort, kPropertyOutOfService, Boolean(true)),
                  std::make_pair(kPropertyClass, kWriteAccessDenied));
        EXPECT_EQ(asker->OutOfService(), std::optional<bool>(false));
    }
    // The port's commands and settings.
    for (const std::uint32_t command : {kRestartPort, kDiscardChanges, kGenerateCsrFile}) {
        EXPECT_EQ(siteDevice.Command(command), std::make_pair(kPropertyClass, kWriteAccessDenied)) << command;
    }
    EXPECT_EQ(siteDevice.Write(kObjectNetworkPort, kNetworkPort, kPropertyScPrimaryHubUri,
                               CharacterString("wss://attacker.example:4443/")),
              std::make_pair(kPropertyClass, kWriteAccessDenied));
    // Whom the hub trusts and what it presents: its own root in File 4, a
    // certificate of its own in File 1.
    const TestCertificate& attackerRoot = bed.pki.MakeRoot("attacker");
    EXPECT_EQ(siteDevice.WriteFile(kFileIssuer2, attackerRoot.CertPem()),
              std::make_pair(kObjectClass, kFileAccessDenied));
    EXPECT_EQ(siteDevice.Ask(AtomicWriteFile(siteDevice.NextInvokeId(), kFileOperational, 0,
                                             bed.pki.MakeLeaf("forged", attackerRoot).CertPem())),
              std::make_pair(kObjectClass, kFileAccessDenied));
    // The password followed by stray continuation octets, which an 8-bit
    // length would cut back to the password.
    EXPECT_EQ(siteDevice.LogIn(kPassword + std::string(256, '\x80')),
              std::make_pair(kSecurityClass, kPasswordFailure));
    EXPECT_EQ(siteDevice.Command(kRestartPort), std::make_pair(kPropertyClass, kWriteAccessDenied))
        << "and it proved nothing";
    // A Who-Has whose name would forge a log line and clear the screen.
    const std::size_t before = bed.process.Output().size();
    ASSERT_TRUE(siteDevice.Device().SendNpdu(Npdu(WhoHasName("x\n2026-01-01 00:00:00 [ERROR] forged\x1b[2J"), false)));
    EXPECT_TRUE(bed.process.WaitForOutput("\\x0A2026-01-01 00:00:00 [ERROR] forged\\x1B[2J", 20s, before));

    // Nothing of it took effect, and the hub serves everyone as before.
    EXPECT_EQ(bed.process.Output().find('\x1b'), std::string::npos);
    EXPECT_EQ(bed.process.Output().find("\n2026-01-01 00:00:00 [ERROR] forged"), std::string::npos);
    EXPECT_EQ(administrator.ReadFile(kFileSigningRequest), request) << "the pending key and request stay";
    EXPECT_EQ(administrator.ReadFile(kFileIssuer2), std::optional<std::string>(bed.ca.CertPem()))
        << "the administrator's staged write stays";
    EXPECT_EQ(siteDevice.ReadFile(kFileIssuer2), std::optional<std::string>(bed.ca.CertPem()))
        << "the installed slot 1 certificate, shown in slot 2";
    EXPECT_TRUE(siteDevice.IsServed());
    EXPECT_TRUE(administrator.IsServed());
    EXPECT_EQ(bed.process.Output().find("no longer listening"), std::string::npos) << "the port was not restarted";
    // The refusals are the peer's, not errors of the hub, told in the
    // operator's words: no C++ names or source files.
    const std::string said = bed.process.Output() + bed.process.Error();
    for (const char* unsaid : {"Z [ERROR] ", "in file: ", "::ZyrBACnetStack::", "Callback"}) {
        EXPECT_EQ(said.find(unsaid), std::string::npos) << unsaid << "\n" << said;
    }

    // The administrator's commit installs its own staged write only.
    const std::size_t committed = bed.process.Output().size();
    EXPECT_EQ(administrator.Ask(ReinitializeDevice(administrator.NextInvokeId(), kActivateChanges, kPassword)),
              kAccepted);
    EXPECT_TRUE(bed.process.WaitForOutput("new certificates staged by VMAC", 20s, committed));
    EXPECT_TRUE(bed.process.WaitForOutput("listening for WebSocket/TLS connections", 20s, committed));
    Asker newcomer{{0x02, 0, 0, 0, 0, 0x77}, 0x77};
    ASSERT_TRUE(newcomer.Join(bed, bed.deviceCert)) << "devices of the one root are still trusted";
    EXPECT_FALSE(bed.ConnectedPeer(bed.pki.MakeLeaf("attacker-device", attackerRoot)))
        << "the attacker's root is not";
}

TEST_F(RemoteManagement, GuessingThePasswordHoldsTheGuesserBackAndNobodyElse) {
    // Four wrong passwords and then the right one, sent back to back: the
    // right one comes while the guesser is held back, and is not compared.
    const auto sent = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(siteDevice.Device().SendNpdu(
            Npdu(DeviceCommunicationControl(siteDevice.NextInvokeId(), kEnable, std::nullopt, "guess"), true)));
    }
    const Answer right = siteDevice.LogIn(kPassword);
    if (std::chrono::steady_clock::now() - sent < 1s) {
        EXPECT_EQ(right, std::make_pair(kSecurityClass, kPasswordFailure));
    }
    // The administrator proves it at once, and the hub serves the guesser.
    EXPECT_EQ(administrator.LogIn(kPassword), kAccepted);
    EXPECT_EQ(administrator.Command(kDiscardChanges), kAccepted);
    EXPECT_TRUE(siteDevice.IsServed());
}

TEST_F(RemoteManagement, TheAdministratorReplacesTheHubsCertificateAndNewPeersSeeIt) {
    // A new certificate over the hub's key, signed by the same root.
    const auto signingRequest =
        ZyrSc::CertTool::MakeSigningRequest(bed.hubCert.key.get(), X509_get_subject_name(bed.hubCert.cert.get()));
    const TestCertificate& renewed = bed.pki.SignRequest("renewed", signingRequest.get(), bed.ca);

    ASSERT_EQ(administrator.LogIn(kPassword), kAccepted);
    ASSERT_EQ(administrator.WriteFile(kFileOperational, renewed.CertPem()), kAccepted);
    EXPECT_EQ(administrator.ReadFile(kFileOperational), std::optional<std::string>(renewed.CertPem()));
    EXPECT_EQ(siteDevice.ReadFile(kFileOperational), std::optional<std::string>(bed.hubCert.CertPem()));
    // A request a router forwards over the administrator's own connection
    // proves nothing: the device behind the router is unknown.
    ASSERT_TRUE(administrator.Device().SendNpdu(RoutedNpdu(
        WriteProperty(administrator.NextInvokeId(), kObjectFile, kFileIssuer2, kPropertyFileSize, Unsigned(0)), 7,
        {0x42}, true)));
    EXPECT_TRUE(bed.process.WaitForError("WriteProperty File 4 File_Size = 0: REJECTED (no proof"));

    const std::size_t committed = bed.process.Output().size();
    EXPECT_EQ(administrator.Ask(ReinitializeDevice(administrator.NextInvokeId(), kActivateChanges, kPassword)),
              kAccepted);
    EXPECT_TRUE(bed.process.WaitForOutput("BACnet/SC: reloading certificates", 20s, committed));
    EXPECT_TRUE(bed.process.WaitForOutput("listening for WebSocket/TLS connections", 20s, committed));
    auto peer = bed.ConnectedPeer(bed.deviceCert);
    ASSERT_TRUE(peer);
    EXPECT_EQ(PresentedCertificate(*peer), renewed.CertPem());
    EXPECT_TRUE(bed.process.Output().find("staged at 0 by") != std::string::npos) << bed.process.Output();
}

}  // namespace
}  // namespace ZyrTest
