/*
 * Tests how a CARI response is judged and installed. CheckCariResponse compares a zip with the
 * signing request in the folder and fills ResponseFiles; ImportCari goes on to the private key and
 * writes the certificate and issuers into the folder. The tests build zips from named entries, run
 * them on a ResponseBed whose request already exists, and compare exact messages, the chosen
 * entries or the whole folder before and after. Cases that share a bed depend on its state, so
 * changes made for one are undone before the next or follow a set order.
 */
#include "hub/certs/CariResponse.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hub/certs/CertReading.h"
#include "hub/certs/PublicDemoCa.h"
#include "hub/certs/ZipWriter.h"
#include "platform/Clock.h"
#include "tests/support/CertToolBed.h"

namespace ZyrTest {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// These serve both as entry names in the zip and as paths of the installed files under the bed's
// folder.
constexpr const char* kOpr = "cert1/device-7/port-2/opr-hub.pem";
constexpr const char* kIssuer1 = "cert1/issuer/iss-1.pem";
constexpr const char* kIssuer2 = "cert1/issuer/iss-2.pem";

std::string Zip(const Entries& entries) {
    ZyrSc::ZipArchive archive;
    for (const auto& [name, bytes] : entries) {
        ZyrSc::ZipAddFile(archive, name, bytes);
    }
    return ZyrSc::ZipWriter(archive, {});
}

// The same certificate in binary form, for showing that a response need not be PEM. The buffer is
// allocated by i2d_X509, so it is copied and then freed.
std::string Der(const TestCertificate& certificate) {
    unsigned char* der = nullptr;
    const int length = i2d_X509(certificate.cert.get(), &der);
    std::string text(reinterpret_cast<const char*>(der), static_cast<std::size_t>(length));
    OPENSSL_free(der);
    return text;
}

// A folder after --generate-csr, its certificate signed by the root "ca".
struct ResponseBed : CertToolBed {
    // GenerateCsr must run before SignRequest, which signs the request it leaves in the folder.
    // The base class is built before both, so the CA is ready.
    ResponseBed() : made(GenerateCsr()), hub(SignRequest(ca)) {}

    // Gives "passed" or the error as one string, so that a table of cases needs a single
    // comparison. The demo CA list can be replaced, which lets a test declare a root of its own to
    // be a public one.
    std::string Check(const std::string& zip, ZyrSc::CertTool::ResponseFiles& response,
                      ZyrSc::CertTool::FingerprintList demoCas = ZyrSc::CertTool::PublicDemoCaFingerprints()) {
        std::string error;
        return ZyrSc::CertTool::CheckCariResponse(Paths(), zip, response, error, ZyrPlatform::ProcessClock(), demoCas)
                   ? std::string("passed")
                   : error;
    }
    std::string Check(const std::string& zip) {
        ZyrSc::CertTool::ResponseFiles response;
        return Check(zip, response);
    }
    bool Import(const std::string& zip) {
        // The zip is stored as a file as well as passed in memory, because ImportCari takes both
        // the path, which its messages name, and the content. Old output is cleared so that what
        // is compared afterwards belongs to this run.
        const std::string path = folder.Write("response.zip", zip);
        out.Clear();
        return ZyrSc::CertTool::ImportCari(services, certDir, kDevice, path, zip);
    }

    // Members are initialised in the order they are declared here, whatever the constructor's list
    // says. Moving hub above made would sign a request before it exists.
    bool made;
    const TestCertificate& hub;
};

TEST(CariResponseTest, AResponseForTheRequestIsInstalledWithItsIssuerInBothSlots) {
    ResponseBed bed;
    ASSERT_TRUE(bed.made);
    const std::string zipPath = bed.PathOf("response.zip");
    // The zip carries one issuer, yet both issuer slots are expected to hold it afterwards.
    ASSERT_TRUE(bed.Import(Zip({{kOpr, bed.hub.CertPem()}, {kIssuer1, bed.ca.CertPem()}}))) << bed.Errors();
    EXPECT_EQ(bed.Errors(), "");
    EXPECT_EQ(bed.Output(), "Installed the hub's certificate from " + zipPath +
                                " (cert1/device-7/port-2/opr-hub.pem):\n"
                                "  subject      CN=Test Hub\n"
                                "  issued by    CN=ca,O=Zyr Test\n"
                                "  expires      " +
                                ZyrSc::CertTool::NotAfterDate(bed.hub.cert.get()) + "\n  SHA-256      " +
                                ZyrSc::CertTool::ColonFingerprint(bed.hub.cert.get()) +
                                "\n"
                                "  cert1/device-7/port-2/opr-hub.pem\n  cert1/issuer/iss-1.pem\n"
                                "  cert1/issuer/iss-2.pem\nRestart the hub to use it.\n");
    EXPECT_EQ(bed.Read(kOpr), bed.hub.CertPem());
    EXPECT_EQ(bed.Read(kIssuer1), bed.ca.CertPem());
    EXPECT_EQ(bed.Read(kIssuer2), bed.ca.CertPem());
    // The commit's own file must be gone once the installation is complete.
    EXPECT_FALSE(bed.Exists("certificate-commit.txt"));
    // A SHA-256 digest is 32 octets: 64 hex digits and 31 colons make 95 characters.
    EXPECT_EQ(ZyrSc::CertTool::ColonFingerprint(bed.hub.cert.get()).size(), 95u);
}

// The check's rules in its order, each with its message.
TEST(CariResponseTest, TheCheckRefusesWhatIsNotTheHubsCertificateFromASafeIssuer) {
    ResponseBed bed;
    ASSERT_TRUE(bed.made);
    TestCertificateOptions expired;
    // Valid from 48 to 24 hours ago. It is signed for the hub's own request, so the key matches
    // and the date alone is wrong.
    expired.notBefore = -std::chrono::hours(48);
    expired.notAfter = -std::chrono::hours(24);
    const TestCertificate& old = bed.SignRequest(bed.ca, expired);
    const TestCertificate& other = bed.pki.MakeRoot("other");
    const TestCertificate& third = bed.pki.MakeRoot("third");
    // Signed by the right CA but for a key of its own, so only the key comparison can refuse it.
    const TestCertificate& stranger = bed.pki.MakeLeaf("stranger", bed.ca);
    const std::string good = bed.hub.CertPem();
    const std::string ca = bed.ca.CertPem();
    // The string must stay alive as long as the demo array, whose view points into it.
    const std::string otherFingerprint = ZyrSc::CertTool::CertificateFingerprint(other.cert.get());
    const std::string_view demo[] = {otherFingerprint};
    struct Case {
        const char* what;
        Entries entries;
        std::string error;
        ZyrSc::CertTool::FingerprintList demoCas = {};
    };
    // Most zips are right but for one thing. An issuer counts by its place and the start of its
    // name: iss-3.txt in cert1/issuer is read and found damaged, while readme.txt there and an
    // iss-1.pem at the top level are passed over. A demo CA is refused even with the real signer
    // beside it, and three issuers are too many although one of them signed.
    const Case cases[] = {
        {"not a zip", {}, "not a zip file (a CARI file is a .zip with a cert1/ folder in it)"},
        {"no certificate",
         {{"cert1/device-7/port-2/csr-hub.pem", "x"}, {kIssuer1, ca}},
         "the zip has no certificate (no opr-*.pem) - is it a CARI response, not the request?"},
        {"another key's",
         {{kOpr, stranger.CertPem()}, {kIssuer1, ca}},
         "none of the 1 certificate(s) in the zip is for this hub's key - the response is for another request"},
        {"expired",
         {{kOpr, old.CertPem()}, {kIssuer1, ca}},
         "the hub's certificate in the zip expired on " + ZyrSc::CertTool::NotAfterDate(old.cert.get())},
        {"a damaged issuer",
         {{kOpr, good}, {kIssuer1, ca}, {"cert1/issuer/iss-3.txt", "junk"}},
         "\"cert1/issuer/iss-3.txt\" in the zip is not a certificate"},
        {"no issuer",
         {{kOpr, good}, {"cert1/issuer/readme.txt", "junk"}, {"iss-1.pem", ca}},
         "the zip has no issuer certificate (cert1/issuer/iss-*.pem)"},
        {"a demo CA beside the signer",
         {{kOpr, good}, {kIssuer1, ca}, {kIssuer2, other.CertPem()}},
         std::string("refused: the zip's issuer certificate is not safe to trust - ") +
             ZyrSc::CertTool::kPublicDemoCaSentence,
         demo},
        {"no signer",
         {{kOpr, good}, {kIssuer1, other.CertPem()}},
         "no issuer certificate in the zip signed the hub's certificate (issued by \"CN=ca,O=Zyr Test\")"},
        {"three issuers",
         {{kOpr, good}, {kIssuer1, other.CertPem()}, {kIssuer2, third.CertPem()}, {"cert1/issuer/iss-3.pem", ca}},
         "the zip has 3 issuer certificates; the hub holds at most 2 (Issuer_Certificate_Files)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZyrSc::CertTool::ResponseFiles files;
        // A case without entries stands for text that is no archive and is checked as "PK".
        EXPECT_EQ(bed.Check(c.entries.empty() ? std::string("PK") : Zip(c.entries), files, c.demoCas), c.error);
    }

    // From here the zip is a good one and the hub's request changes: first it is damaged, then it
    // is removed. The last check runs with the request still missing, which is what shows that the
    // archive is looked at before it.
    const std::string response = Zip({{kOpr, good}, {kIssuer1, ca}});
    bed.Put("cert1/device-7/port-2/csr-hub.pem", "junk");
    EXPECT_EQ(bed.Check(response),
              "could not read the hub's certificate signing request \"" + bed.Paths().signingRequest + "\"");
    std::filesystem::remove(bed.Paths().signingRequest);
    EXPECT_EQ(bed.Check(response),
              "the hub has no certificate signing request to match the response against - run --generate-csr first");
    EXPECT_EQ(bed.Check("PK\x03\x04"), "not a zip file (a CARI file is a .zip with a cert1/ folder in it)")
        << "a damaged archive is told first";
}

TEST(CariResponseTest, TheCheckTakesTheHubsCertificateWhereverItIs) {
    ResponseBed bed;
    ASSERT_TRUE(bed.made);
    TestCertificateOptions later;
    // Valid only from 24 hours from now. Unlike an expired certificate it is accepted.
    later.notBefore = std::chrono::hours(24);
    const TestCertificate& notYet = bed.SignRequest(bed.ca, later);
    const TestCertificate& other = bed.pki.MakeRoot("other");
    const TestCertificate& stranger = bed.pki.MakeLeaf("stranger", bed.ca);
    struct Case {
        const char* what;
        Entries entries;
        std::string entry;
        std::string certificate;
        // The expected issuers in the order they are to be installed, the signer first, which may
        // differ from their order in the zip.
        std::vector<std::string> issuers;
    };
    // The certificate is found by its key, not by its folder: one for another key and a damaged
    // opr-x.pem are passed over until the hub's own turns up. DER comes back as PEM. In the last
    // case the zip lists other before ca, and the result is ca, then other.
    const Case cases[] = {
        {"as DER", {{kOpr, Der(bed.hub)}, {kIssuer1, bed.ca.CertPem()}}, kOpr, bed.hub.CertPem(), {bed.ca.CertPem()}},
        {"in another folder",
         {{"cert1/device-9/port-1/opr-dev.pem", bed.hub.CertPem()}, {kIssuer1, bed.ca.CertPem()}},
         "cert1/device-9/port-1/opr-dev.pem",
         bed.hub.CertPem(),
         {bed.ca.CertPem()}},
        {"after another key's",
         {{kOpr, stranger.CertPem()},
          {"cert1/a/opr-x.pem", "junk"},
          {"cert1/b/opr-hub.pem", bed.hub.CertPem()},
          {kIssuer1, bed.ca.CertPem()}},
         "cert1/b/opr-hub.pem",
         bed.hub.CertPem(),
         {bed.ca.CertPem()}},
        {"not yet valid",
         {{kOpr, notYet.CertPem()}, {kIssuer1, bed.ca.CertPem()}},
         kOpr,
         notYet.CertPem(),
         {bed.ca.CertPem()}},
        {"the signer second",
         {{kOpr, bed.hub.CertPem()}, {kIssuer1, other.CertPem()}, {kIssuer2, bed.ca.CertPem()}},
         kOpr,
         bed.hub.CertPem(),
         {bed.ca.CertPem(), other.CertPem()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZyrSc::CertTool::ResponseFiles files;
        // An assertion, because the fields compared below mean something only after a pass.
        ASSERT_EQ(bed.Check(Zip(c.entries), files), "passed");
        EXPECT_EQ(files.certificateEntry, c.entry);
        EXPECT_EQ(files.certificatePem, c.certificate);
        EXPECT_EQ(files.issuerPems, c.issuers);
        EXPECT_EQ(files.subject, "CN=Test Hub");
    }
}

// A response that fails any check, or whose certificate is not for the
// hub's key, changes nothing in the folder; neither does a commit that fails.
TEST(CariResponseTest, AFailedImportLeavesTheFolderAsItWas) {
    ResponseBed bed;
    ASSERT_TRUE(bed.made);
    // A good response is installed first, so that the folder holds a certificate and issuers that
    // a failed import could spoil.
    ASSERT_TRUE(bed.Import(Zip({{kOpr, bed.hub.CertPem()}, {kIssuer1, bed.ca.CertPem()}})));
    const TestCertificate& other = bed.pki.MakeRoot("other");
    // The hub's request signed by another root: a usable renewal, which leaves the refused CA or
    // the failing write as the sole reason to stop.
    const TestCertificate& renewed = bed.SignRequest(other);
    const TestCertificate& stranger = bed.pki.MakeLeaf("stranger", bed.ca);
    TestCertificateOptions expired;
    expired.notBefore = -std::chrono::hours(48);
    expired.notAfter = -std::chrono::hours(24);
    const TestCertificate& old = bed.SignRequest(bed.ca, expired);
    const std::string zipPath = bed.PathOf("response.zip");
    const std::string otherFingerprint = ZyrSc::CertTool::CertificateFingerprint(other.cert.get());
    const std::string_view demo[] = {otherFingerprint};
    struct Case {
        const char* what;
        std::string zip;
        // Changes the bed for this case alone; null when the zip is enough.
        std::function<void()> prepare;
        std::string error;
    };
    // The last three zips pass the check against the request. They stop later: at a private key
    // that is not the request's, at a locked key with no console to ask for its password, and at a
    // write that fails. The locked key's message names the key file, not the zip.
    const Case cases[] = {
        {"another request's", Zip({{kOpr, stranger.CertPem()}, {kIssuer1, bed.ca.CertPem()}}), nullptr,
         "Error: " + zipPath +
             ": none of the 1 certificate(s) in the zip is for this hub's key - the response is for another request\n"},
        {"an expired certificate", Zip({{kOpr, old.CertPem()}, {kIssuer1, bed.ca.CertPem()}}), nullptr,
         "Error: " + zipPath + ": the hub's certificate in the zip expired on " +
             ZyrSc::CertTool::NotAfterDate(old.cert.get()) + "\n"},
        {"a refused CA", Zip({{kOpr, renewed.CertPem()}, {kIssuer1, other.CertPem()}}),
         [&] { bed.services.demoCas = demo; },
         "Error: " + zipPath + ": refused: the zip's issuer certificate is not safe to trust - " +
             ZyrSc::CertTool::kPublicDemoCaSentence + "\n"},
        {"not a CARI response", Zip({{"cert1/device-7/port-2/csr-hub.pem", "x"}}), nullptr,
         "Error: " + zipPath +
             ": the zip has no certificate (no opr-*.pem) - is it a CARI response, not the request?\n"},
        {"a request not for the key", Zip({{kOpr, bed.hub.CertPem()}, {kIssuer1, bed.ca.CertPem()}}),
         [&] { bed.Put("cert1/device-7/port-2/key-hub.pem", stranger.KeyPem()); },
         "Error: " + zipPath + ": the hub's certificate in the zip is for the certificate signing request \"" +
             bed.Paths().signingRequest + "\", but not for the private key \"" + bed.Paths().privateKey +
             "\" - the request is not the key's; run --generate-csr again and send the new request\n"},
        {"a key that stays locked", Zip({{kOpr, bed.hub.CertPem()}, {kIssuer1, bed.ca.CertPem()}}),
         [&] { bed.Put("cert1/device-7/port-2/key-hub.pem", stranger.KeyPem("pw")); },
         "Error: private key \"" + bed.Paths().privateKey +
             "\" is password protected and there is no console to ask on. Put its password in the config file as "
             "sc-key-password.\n"},
        {"a failed write", Zip({{kOpr, renewed.CertPem()}, {kIssuer1, other.CertPem()}, {kIssuer2, bed.ca.CertPem()}}),
         nullptr, ""},
    };
    // Kept from before the loop, since two cases overwrite the key file.
    const std::string key = bed.Read("cert1/device-7/port-2/key-hub.pem");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back the key, the demo CA list and the file writes before each case, so that none
        // inherits the changes of the one before.
        bed.Put("cert1/device-7/port-2/key-hub.pem", key);
        bed.services.demoCas = ZyrSc::CertTool::PublicDemoCaFingerprints();
        if (c.prepare) {
            c.prepare();
        }
        bed.files.Reset();
        // An empty expected error marks the failing-write case. The write made to fail is the
        // temporary file of the second issuer slot.
        if (c.error.empty()) {
            bed.files.failWritesTo = {bed.Paths().issuerCertificate2 + ".tmp"};
        }
        // Written before the snapshot because Import writes the same file itself; otherwise the
        // zip would show up as a change to the folder.
        bed.folder.Write("response.zip", c.zip);
        const auto before = bed.Snapshot();
        EXPECT_FALSE(bed.Import(c.zip));
        if (!c.error.empty()) {
            EXPECT_EQ(bed.Errors(), c.error);
        } else {
            // rfind from position 0 finds the text only at the very start, so this checks how the
            // message begins and leaves the path open.
            EXPECT_EQ(bed.Errors().rfind("Error: could not write \"", 0), 0u) << bed.Errors();
        }
        EXPECT_EQ(bed.Snapshot(), before);
    }
}

// A renewal's request is for the pending key: its certificate is installed,
// and the hub's start puts the pending key in the key's place.
TEST(CariResponseTest, ACertificateForThePendingKeyIsInstalled) {
    ResponseBed bed;
    ASSERT_TRUE(bed.made);
    // The generated key must be copied to the pending place before the next line overwrites it.
    // After that the request matches the pending key and no longer the current one.
    bed.Put("key-hub-pending.pem", bed.Read("cert1/device-7/port-2/key-hub.pem"));
    bed.Put("cert1/device-7/port-2/key-hub.pem", bed.pki.MakeLeaf("current", bed.ca).KeyPem());
    EXPECT_TRUE(bed.Import(Zip({{kOpr, bed.hub.CertPem()}, {kIssuer1, bed.ca.CertPem()}}))) << bed.Errors();
    EXPECT_EQ(bed.Read(kOpr), bed.hub.CertPem());
}

}  // namespace
}  // namespace ZyrTest
