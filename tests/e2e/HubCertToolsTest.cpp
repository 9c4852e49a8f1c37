/*
 * Runs the built hub program's one-shot certificate commands as separate processes on a test bed's
 * folder, then checks the files they leave and, where the set is complete, starts the hub on it.
 * Each test first empties the bed's certificate folder, while the bed's CA and device certificates
 * stay usable for signing and connecting. The commands and the long-running hub share no state but
 * that folder. A success is therefore shown by a device joining over TLS, a refusal by comparing
 * the folder before and after.
 */
#include <gtest/gtest.h>

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "hub/certs/CertReading.h"
#include "tests/support/HubProcess.h"
#include "tests/support/HubTestBed.h"
#include "tests/support/ScTestDevice.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCa.h"
#include "tests/support/TestHttpExchange.h"

namespace ZyrTest {
namespace {

namespace fs = std::filesystem;

const std::string kHub = ZYR_BINARY_DIR "/hub/bacnet-sc-hub";
// Relative to the certificate folder and written with forward slashes, because it serves both as a
// path on disk and as the prefix of entry names in the response zips.
const std::string kPortFolder = "cert1/device-" + std::to_string(HubTestBed::kDevice) + "/port-2";

// The exit code stays empty when the program could not be started. An empty optional equals no
// number, so a check against 0 or 1 then fails too.
struct CommandRun {
    std::optional<int> exitCode;
    std::string output;
    std::string error;
};

// One one-shot command of the hub program on the bed's folder.
CommandRun Command(HubTestBed& bed, const std::vector<std::string>& command) {
    // A process apart from bed.process, which stays free to run the hub itself before, during or
    // after the command.
    HubProcess process;
    HubProcessOptions options;
    options.folder = bed.folder.Path().string();
    CommandRun run;
    if (process.Start(kHub, bed.Arguments(command), options)) {
        // The exit is awaited before the output is read, so that the texts compared are those of a
        // finished command.
        run.exitCode = process.WaitForExit();
        run.output = process.Output();
        run.error = process.Error();
    }
    return run;
}

// Creates the missing parent folders, as the tests remove the certificate folder first. Binary
// mode keeps the PEM bytes unchanged, and the temporary stream is closed at the end of the
// statement, so the file is complete on return.
void Put(const fs::path& path, const std::string& contents) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

// Maps each path below the folder to its contents, with "/" for a directory, so that an added
// empty folder shows as a difference too. Times and permissions are not compared, and a missing
// folder throws.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        entries[fs::relative(entry.path(), folder).generic_string()] =
            entry.is_directory() ? "/" : ReadWholeFile(entry.path().string());
    }
    return entries;
}

// From nothing to a running hub: the request, the CA's response, the import,
// and a device of the same CA connects to the hub's new certificate.
TEST(HubCertToolsTest, AHubWithoutCertificatesGetsThemFromACa) {
    HubTestBed bed(kHub);
    fs::remove_all(bed.certDir);
    const CommandRun generated = Command(bed, {"--generate-csr"});
    ASSERT_EQ(generated.exitCode, 0) << generated.output << generated.error;
    EXPECT_NE(generated.output.find("Made a new private key and certificate signing request for this hub"),
              std::string::npos)
        << generated.output;

    // The answer is signed by bed.ca, which also issued the certificate the device joins with
    // below.
    TestCa ca(bed.pki, kPortFolder);
    const std::string response = ca.Answer(bed.certDir + "/hub-cari-request.zip", bed.ca);
    const CommandRun imported = Command(bed, {"--import-cari", response});
    ASSERT_EQ(imported.exitCode, 0) << imported.output << imported.error;
    EXPECT_NE(imported.output.find("Restart the hub to use it."), std::string::npos) << imported.output;

    ASSERT_TRUE(bed.StartListening()) << bed.process.Output() << bed.process.Error();
    ScTestDevice device{{0x02, 0, 0, 0, 0, 0x0A}, BvlcSc::Uuid{0xA1}};
    ASSERT_TRUE(device.Join(bed, bed.deviceCert)) << bed.process.Output() << bed.process.Error();
    // The get1 call hands over a reference of its own, which the smart pointer releases.
    const ZyrSc::OpenSslPtr<X509> presented(SSL_get1_peer_certificate(device.Peer().Stream()->Ssl()));
    ASSERT_TRUE(presented && ca.issued != nullptr);
    EXPECT_EQ(X509_cmp(presented.get(), ca.issued->cert.get()), 0) << "the imported certificate";
    EXPECT_EQ(bed.Quit(), 0);
}

// The set-up guide of a hub without certificates shows the command that
// makes its key and request; typed as shown, from any folder, it works on
// that hub's folder and device.
TEST(HubCertToolsTest, TheSetUpGuidesCommandWorksAsShown) {
    HubTestBed bed(kHub);
    fs::remove_all(bed.certDir);
    ASSERT_TRUE(bed.Start());
    // Without certificates there is no BACnet/SC listener to wait for, so the HTTP server's line
    // marks the hub as ready.
    ASSERT_TRUE(bed.process.WaitForOutput("HTTP server: listening"));
    TestHttpTarget target;
    target.port = bed.httpPort;
    const auto info = ExchangeHttp(target, HttpRequestText("GET", "/api/setup/info"));
    ASSERT_EQ(info.status, 200) << info.error;
    const std::string key = "\"generateCsr\":\"";
    const std::size_t at = info.body.find(key);
    ASSERT_NE(at, std::string::npos) << info.body;
    // Takes the raw text up to the next quote, without undoing JSON escapes. In
    // {"generateCsr":"abc"} the key is found at 1 and is 15 long, so the value starts at 16, the
    // closing quote is at 19, and the length is 19 - 1 - 15 = 3.
    const std::string command =
        info.body.substr(at + key.size(), info.body.find('"', at + key.size()) - at - key.size());
    EXPECT_EQ(command, fs::canonical(kHub).string() + " --sc-cert-dir " +
                           fs::absolute(bed.certDir).lexically_normal().string() + " --deviceID " +
                           std::to_string(HubTestBed::kDevice) + " --generate-csr");

    // An unrelated working folder: a relative path in the command would miss the hub's certificate
    // folder from here.
    TempDir elsewhere;
    HubProcess shell;
    HubProcessOptions options;
    options.folder = elsewhere.Path().string();
    ASSERT_TRUE(shell.Start("/bin/sh", {"-c", command}, options));
    EXPECT_EQ(shell.WaitForExit(), 0) << shell.Output() << shell.Error();
    EXPECT_TRUE(fs::exists(fs::path(bed.certDir) / kPortFolder / "csr-hub.pem"));
    EXPECT_TRUE(fs::exists(fs::path(bed.certDir) / "hub-cari-request.zip"));
    EXPECT_EQ(bed.Quit(), 69) << "it ran without a certificate, so without its listener";
}

// A response the hub must not take ends the command with 1 and an error
// naming the zip and the rule, and the certificate folder stays as it was.
TEST(HubCertToolsTest, ARefusedResponseEndsWithOneAndChangesNothing) {
    HubTestBed bed(kHub);
    fs::remove_all(bed.certDir);
    ASSERT_EQ(Command(bed, {"--generate-csr"}).exitCode, 0);
    TestCa ca(bed.pki, kPortFolder);
    // Signed by the right CA but made for another key, so the first case can be refused only for
    // the key.
    const TestCertificate& stranger = bed.pki.MakeLeaf("stranger", bed.ca);
    const std::string notZip = bed.folder.Write("response.zip", "not a zip");
    struct Case {
        std::string zip;
        std::string rule;
    };
    const Case cases[] = {
        {ca.Pack({{kPortFolder + "/opr-hub.pem", stranger.CertPem()}, {"cert1/issuer/iss-1.pem", bed.ca.CertPem()}}),
         "none of the 1 certificate(s) in the zip is for this hub's key - the response is for another request"},
        {ca.Pack({{kPortFolder + "/csr-hub.pem", "request"}}),
         "the zip has no certificate (no opr-*.pem) - is it a CARI response, not the request?"},
        {notZip, "not a zip file (a CARI file is a .zip with a cert1/ folder in it)"},
    };
    // Taken once for all cases, so a change left by one refusal also fails the cases after it.
    const auto before = Snapshot(bed.certDir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const CommandRun run = Command(bed, {"--import-cari", c.zip});
        EXPECT_EQ(run.exitCode, 1);
        // Compares the whole error output, so an additional line fails as well.
        EXPECT_EQ(run.error, "Error: " + c.zip + ": " + c.rule + "\n");
        EXPECT_EQ(Snapshot(bed.certDir), before);
    }
}

// Folders of older releases are copied into the CARI layout; the old files
// stay as they were, and the hub starts on the copies.
TEST(HubCertToolsTest, MigratedFoldersStartTheHub) {
    struct Case {
        const char* opr;
        const char* key;
        const char* issuer;
    };
    const Case cases[] = {{"operational-certificate.pem", "private-key.pem", "issuer-certificate.pem"},
                          {"hub.crt", "hub.key", "ca.crt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opr);
        // A new bed for each naming, so that copies made from one set of names cannot start the
        // hub in the next case.
        HubTestBed bed(kHub);
        fs::remove_all(bed.certDir);
        const fs::path certs(bed.certDir);
        Put(certs / c.opr, bed.hubCert.CertPem());
        Put(certs / c.key, bed.hubCert.KeyPem());
        Put(certs / c.issuer, bed.ca.CertPem());
        const auto old = Snapshot(certs);

        const CommandRun run = Command(bed, {"--migrate-certs"});
        ASSERT_EQ(run.exitCode, 0) << run.output << run.error;
        // Goes through the old names only, because the migration adds its copies to the same
        // folder and a comparison of whole snapshots would differ.
        for (const auto& [name, contents] : old) {
            EXPECT_EQ(ReadWholeFile((certs / name).string()), contents) << name;
        }
        ASSERT_TRUE(bed.StartListening()) << bed.process.Output() << bed.process.Error();
        // The old files are still there, so a successful start alone would not tell which set the
        // hub loaded.
        EXPECT_NE(bed.process.Output().find("certificates: CARI (cert1/) layout"), std::string::npos);
        ScTestDevice device{{0x02, 0, 0, 0, 0, 0x0B}, BvlcSc::Uuid{0xB1}};
        EXPECT_TRUE(device.Join(bed, bed.deviceCert)) << bed.process.Output() << bed.process.Error();
        EXPECT_EQ(bed.Quit(), 0);
    }
}

}  // namespace
}  // namespace ZyrTest
