/*
 * Checks how the transport reads certificate, key and revocation files and what it tells the
 * operator about them. The first fixture loads CRL files straight into an OpenSSL context without
 * a listener; the second uses the whole test bed, with a listener and devices that really attempt
 * the handshake. Most tests write or replace files under the configured paths, then call Listen or
 * ReloadCertificates, since changed contents take effect when the listener is opened again. They
 * then compare the captured log, the events and the open connections. The tests at the end cover
 * text helpers, the verification callback and the device checks made in the handshake.
 */
#include "hub/transport/ScCertificateChecks.h"
#include "platform/fake/FakeFileOwnership.h"
#include "tests/support/ScTransportTestBed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Everything `log` was given while `work` ran.
template <class Work>
std::string Logged(FakeLogSink& log, Work&& work) {
    // The sink is emptied first, so lines written during set-up cannot satisfy a check. Earlier
    // output is lost with it: a caller that needs it must read it before, and calls must not be
    // nested.
    log.Clear();
    work();
    return log.Text();
}

// Members are initialised in the order they are declared, and the order matters here: the leaf
// needs its issuer, both come from pki, and certificates is built last from the four objects above
// it.
struct RevocationList : ::testing::Test {
    TestPki pki;
    const TestCertificate& ca = pki.MakeRoot("ca");
    const TestCertificate& device = pki.MakeLeaf("device", ca);
    ZyrSc::OpenSslPtr<SSL_CTX> context{SSL_CTX_new(TLS_server_method())};
    FakeLogSink logSink;
    FixedKeyPassword keyPassword;
    ZyrPlatform::FakeClock clock;
    ZyrPlatform::FakeFileOwnership ownership;
    ZyrSc::ScCertificates certificates{logSink, keyPassword, clock, ownership};

    // Logged returns just the text, so the result of the load leaves the lambda through ok. A
    // caller that passes text gets the lines of this one load, replacing what the string held.
    bool Load(const std::string& path, std::string* text = nullptr) {
        bool ok = false;
        const std::string logged =
            Logged(logSink, [&] { ok = certificates.LoadRevocationList(context.get(), path, "listener"); });
        if (text != nullptr) {
            *text = logged;
        }
        return ok;
    }
    // Asks OpenSSL itself whether peers will be checked against a CRL, by reading the flag from
    // the verification parameters of the context's store. The get0 calls and
    // SSL_CTX_get_cert_store lend their pointers, so nothing is freed here.
    bool CrlCheckOn() const {
        return (X509_VERIFY_PARAM_get_flags(X509_STORE_get0_param(SSL_CTX_get_cert_store(context.get()))) &
                X509_V_FLAG_CRL_CHECK) != 0;
    }
};

// An absent file and an empty path both mean that no CRL is in use, and loading succeeds. Whatever
// exists but cannot be used must fail instead; treating it as absent would silently switch the
// revocation check off.
TEST_F(RevocationList, OnlyAMissingFileMeansNoRevocationCheck) {
    EXPECT_TRUE(Load(pki.PathOf("absent.pem").string()));
    EXPECT_TRUE(Load(""));
    // Has to come before the cases below, because they load files with CRLs into the same context.
    EXPECT_FALSE(CrlCheckOn());

    const std::string good = pki.CrlPem(ca, {&device});
    std::string damaged = pki.CrlPem(ca, {});
    damaged[damaged.size() / 2] = '*';  // a body that is no longer base64
    // A certificate is valid PEM but no CRL, so it gets the same message as garbage. In the last
    // case the first CRL is good and the second is not: the whole file is refused rather than half
    // of it used.
    struct Case {
        const char* name;
        std::string contents;
        const char* line;
    } refused[] = {
        {"garbage", "not a CRL at all\n", "exists but holds no PEM CRL"},
        {"certificate instead of a CRL", device.CertPem(), "exists but holds no PEM CRL"},
        {"second CRL damaged", good + damaged, "holds a CRL that cannot be parsed"},
    };
    for (const auto& c : refused) {
        std::string log;
        EXPECT_FALSE(Load(pki.WriteFile(std::string(c.name) + ".pem", c.contents).string(), &log)) << c.name;
        EXPECT_NE(log.find(c.line), std::string::npos) << c.name << ": " << log;
    }
    std::string log;
    EXPECT_FALSE(Load(pki.Folder().string(), &log)) << "a folder exists but cannot be read as a file";
}

TEST_F(RevocationList, EveryCrlOfTheFileIsLoadedAndAnExpiredOneWarns) {
    const auto& other = pki.MakeRoot("other");
    // The text counts whole days, so the extra hour keeps the result steady while the test runs: 7
    // days and 1 hour gives "7 day(s) from now", and exactly 7 days could already have dropped to
    // 6. In the same way 25 hours in the past gives "1 day(s) ago".
    const std::string file =
        pki.WriteFile("two.pem", pki.CrlPem(ca, {&device}, 7 * 24h + 1h) + pki.CrlPem(other, {}, -24h - 1h, -48h))
            .string();
    std::string log;
    // An expired CRL still loads and switches the check on. It costs a warning here, and its
    // effect is felt later, when the issuer's certificates are refused.
    ASSERT_TRUE(Load(file, &log));
    EXPECT_TRUE(CrlCheckOn());
    EXPECT_NE(log.find("[INFO] SC revocation (listener): CRL from \"ca\", 1 certificate(s) revoked, next update 7 "
                       "day(s) from now"),
              std::string::npos)
        << log;
    EXPECT_NE(
        log.find("[WARNING] SC revocation (listener): CRL from \"other\", 0 certificate(s) revoked, next update 1 "
                 "day(s) ago - EXPIRED: every certificate from this issuer is refused until a new CRL is "
                 "installed"),
        std::string::npos)
        << log;
    // One object for each CRL in the file: a loader that stopped after the first would leave 1.
    EXPECT_EQ(sk_X509_OBJECT_num(X509_STORE_get0_objects(SSL_CTX_get_cert_store(context.get()))), 2);
}

struct Certificates : ::testing::Test {
    ScTransportTestBed bed;
    template <class Work>
    std::string Captured(Work&& work) {
        return Logged(bed.log, std::forward<Work>(work));
    }
};

TEST_F(Certificates, RevokedOrUnderExpiredCrlClientIsRefused) {
    const auto& spare = bed.pki.MakeLeaf("spare", bed.ca);
    struct Case {
        const char* name;
        std::string crl;
        const char* error;
    } cases[] = {
        {"revoked", bed.pki.CrlPem(bed.ca, {&bed.deviceCert}), "certificate revoked"},
        {"expired CRL", bed.pki.CrlPem(bed.ca, {&spare}, -1h, -2h), "CRL has expired"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bed.pki.WriteFile("crl.pem", c.crl);
        // The CRL is read when the listener opens, so it must be closed and opened again to pick
        // up the new file. In the first round there is no listener yet and nothing to close.
        bed.transport.CloseListener();
        ASSERT_TRUE(bed.Listen());
        // Both rounds share one event ring. The cursor marks its end, so the refusal of the first
        // round cannot pass for that of the second.
        const std::uint64_t cursor = bed.LastEventSequence();
        auto peer = bed.Peer();
        EXPECT_FALSE(peer->Connect());
        bed.ServiceFor(20ms);
        EXPECT_EQ(bed.OpenConnections(), 0u);
        const auto events = bed.events.After(cursor);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().kind, "tls-refused");
        EXPECT_EQ(events.back().subject, "device");
        // The event's detail begins with OpenSSL's own error text and may go on after it, hence
        // the comparison of the start alone.
        EXPECT_EQ(events.back().detail.rfind(c.error, 0), 0u) << events.back().detail;
    }
    bed.pki.WriteFile("crl.pem", bed.pki.CrlPem(bed.ca, {&spare}));
    bed.transport.CloseListener();
    ASSERT_TRUE(bed.Listen());
    EXPECT_TRUE(bed.ConnectedPeer()) << "a certificate the CRL does not name is accepted";
}

TEST_F(Certificates, DamagedCrlKeepsTheListenerDown) {
    // The PEM markers are right but the body is no CRL. The listener stays closed instead of
    // opening without a revocation check.
    bed.pki.WriteFile("crl.pem", "-----BEGIN X509 CRL-----\nAAAA\n-----END X509 CRL-----\n");
    const std::string log = Captured([&] { EXPECT_FALSE(bed.Listen()); });
    EXPECT_FALSE(bed.transport.IsListening());
    EXPECT_NE(log.find("BACnet/SC: cannot listen on " + bed.uri + ": the TLS set-up refused the certificate files"),
              std::string::npos)
        << log;
}

// Missing files are listed in order with how to get them; a file that is
// there but cannot be read is told with why, not as missing.
TEST_F(Certificates, MissingAndUnreadableFilesAreToldApart) {
    const std::string none = bed.pki.PathOf("none.pem").string();
    const std::string loop = bed.pki.PathOf("loop.pem").string();
    // A link that points to itself exists as a directory entry but fails to open with ELOOP.
    // Unlike removed read permission, this also works when the tests run as root.
    std::filesystem::create_symlink(loop, loop);
    // The paths are given in the order CA, certificate, key, CRL, while the message lists the
    // certificate before the CA. The empty CA path is reported as missing; the empty CRL path is
    // not, since a CRL is optional.
    bed.transport.Configure({"", none, loop, ""}, "hub.bsc.bacnet.org");
    const std::string told = "certificate file(s) missing: cert=\"" + none +
                             "\", ca=\"\". Get the hub certificate: --generate-csr, have your Certificate Authority "
                             "sign hub-cari-request.zip, then --import-cari <response.zip>; cannot read key=\"" +
                             loop + "\" (too many levels of symbolic links)";
    EXPECT_EQ(bed.transport.UnreadableCertificateFiles(), told);
    const std::string log = Captured([&] { EXPECT_FALSE(bed.Listen()); });
    EXPECT_NE(log.find("BACnet/SC: cannot start listening on " + bed.uri + ": " + told), std::string::npos) << log;
}

TEST_F(Certificates, MismatchedKeyRefusesAndDiagnosticsRepeatEveryThirtySeconds) {
    auto files = bed.Files();
    // The key is valid in itself but belongs to the device's certificate, so each file can be read
    // and only the comparison of the pair fails.
    files.key = bed.deviceCert.keyPath.string();
    bed.transport.Configure(files, "hub.bsc.bacnet.org");
    const std::string mismatch = "cert diagnostics: private key \"" + files.key +
                                 "\" DOES NOT MATCH the public key in \"" + files.certificate + "\"";
    std::string log = Captured([&] {
        EXPECT_FALSE(bed.transport.CheckCertificateFiles());
        // These 100 checks span 100 ms, well inside the thirty seconds. Each still returns false,
        // but the diagnostics appear once: the limit applies to the lines, not to the result.
        for (int i = 0; i < 100; ++i) {
            bed.Advance(1ms);
            EXPECT_FALSE(bed.transport.CheckCertificateFiles());
        }
    });
    EXPECT_EQ(Count(log, mismatch), 1u) << log;
    log = Captured([&] {
        // With the thirty seconds over, Listen writes the diagnostics again. That matters because
        // its own message refers to the "DOES NOT MATCH" line above it.
        bed.Advance(30s);
        EXPECT_FALSE(bed.Listen());
    });
    EXPECT_EQ(Count(log, mismatch), 1u) << log;
    EXPECT_NE(log.find("certificate/private key mismatch (see the \"DOES NOT MATCH\" line above)"), std::string::npos);
}

TEST_F(Certificates, DiagnosticsWarnAboutExpiryAndListAlternativeNames) {
    struct Case {
        std::chrono::hours notAfter;
        bool warns;
    } cases[] = {{29 * 24h, true}, {30 * 24h + 1h, false}};
    for (const auto& c : cases) {
        TestCertificateOptions options;
        options.notAfter = c.notAfter;
        options.subjectAltNames = {"DNS:hub.example", "IP:127.0.0.1"};
        // The hours make the names distinct, "hub-696" and "hub-721", so the two leaves do not
        // share files.
        const auto& hub = bed.pki.MakeLeaf("hub-" + std::to_string(c.notAfter.count()), bed.ca, options);
        ZyrSc::ScTransport transport(bed.Services());
        transport.Configure({bed.ca.certPath.string(), hub.certPath.string(), hub.keyPath.string(), ""}, "x");
        const std::string log = Captured([&] { EXPECT_TRUE(transport.CheckCertificateFiles()); });
        const bool warned = log.find("[WARNING] cert diagnostics: operational certificate") != std::string::npos;
        EXPECT_EQ(warned, c.warns) << log;
        EXPECT_EQ(log.find(" - EXPIRING SOON OR ALREADY EXPIRED (notAfter)") != std::string::npos, c.warns);
        // OpenSSL prints an address entry as "IP Address:", although the option that created it is
        // written "IP:".
        EXPECT_NE(log.find("SAN entries: DNS:hub.example, IP Address:127.0.0.1"), std::string::npos) << log;
    }
}

TEST_F(Certificates, NamesFromCertificateFilesAreEscapedInDiagnostics) {
    TestCertificateOptions options;
    // The line feed would start a new log line that looks like one of the hub's own. It has to
    // come out as the four characters \x0a, which keeps the whole name inside its quotes.
    options.commonName = "hub\n2026-01-01 00:00:00 [OK] forged";
    const auto& hub = bed.pki.MakeLeaf("forged-hub", bed.ca, options);
    ZyrSc::ScTransport transport(bed.Services());
    transport.Configure({bed.ca.certPath.string(), hub.certPath.string(), hub.keyPath.string(), ""}, "x");
    const std::string log = Captured([&] { transport.CheckCertificateFiles(); });
    EXPECT_NE(log.find("subject CN=\"hub\\x0a2026-01-01 00:00:00 [OK] forged\""), std::string::npos) << log;
    EXPECT_EQ(log.find("\n2026-01-01 00:00:00 [OK] forged"), std::string::npos) << log;
}

TEST_F(Certificates, EncryptedKeyWorksOnlyWithItsPassword) {
    auto files = bed.Files();
    files.key = bed.pki.WriteEncryptedKey("hub-key-locked.pem", bed.hubCert, "pa55").string();
    bed.transport.Configure(files, "hub.bsc.bacnet.org");

    std::string log = Captured([&] {
        // A locked key is no proof of a mismatch, so the check passes and merely logs that the key
        // could not be parsed. Listen and Connect do need the key and refuse.
        EXPECT_TRUE(bed.transport.CheckCertificateFiles());
        EXPECT_FALSE(bed.Listen());
        EXPECT_FALSE(bed.transport.Connect("wss://127.0.0.1:1/"));
    });
    EXPECT_NE(log.find("could not parse \"" + files.key + "\" as a PEM private key"), std::string::npos) << log;
    // Locked, the key makes no TLS context at all: one would ask the console for its password.
    const std::string locked = "the private key \"" + files.key +
                               "\" is password protected and was not unlocked at start-up (see the \"certificates:\" "
                               "line above). Restart the hub and give the key's password at its prompt, or set "
                               "sc-key-password in the config file and restart it.";
    EXPECT_NE(log.find("[WARNING] BACnet/SC: cannot start listening on " + bed.uri + ": " + locked), std::string::npos)
        << log;
    EXPECT_NE(log.find("[ERROR] BACnet/SC: cannot dial the hub wss://127.0.0.1:1/: " + locked), std::string::npos)
        << log;
    // This text would mean that building the TLS context had been tried. Its absence shows that
    // both calls stopped before that step.
    EXPECT_EQ(log.find("TLS set-up refused"), std::string::npos) << log;
    EXPECT_TRUE(bed.transport.ListenerStatus().certificateFailure);

    bed.keyPassword.text = "pa55";
    // The earlier Listen failed, yet the reload opens the listener: the transport remembers that
    // one was wanted and tries again, now with the password at hand.
    bed.transport.ReloadCertificates();
    EXPECT_TRUE(bed.transport.IsListening());
    EXPECT_TRUE(bed.ConnectedPeer());
}

TEST_F(Certificates, ReloadRestartsTheListenerWithTheNewFiles) {
    ASSERT_TRUE(bed.Listen());
    auto before = bed.ConnectedPeer();
    ASSERT_TRUE(before);

    // The CA moves on: a new root signs the hub and the devices from now on.
    const auto& newCa = bed.pki.MakeRoot("new-ca");
    const auto& newHub = bed.pki.MakeLeaf("new-hub", newCa);
    const auto& newDevice = bed.pki.MakeLeaf("new-device", newCa);
    // The configured paths stay the same and just the contents change, so the reload must read the
    // files anew. All three are replaced before it runs; a new certificate beside the old key
    // would be refused as a mismatch.
    std::filesystem::copy_file(newCa.certPath, bed.ca.certPath, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(newHub.certPath, bed.hubCert.certPath,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(newHub.keyPath, bed.hubCert.keyPath, std::filesystem::copy_options::overwrite_existing);

    const std::string log = Captured([&] { bed.transport.ReloadCertificates(); });
    EXPECT_NE(log.find("BACnet/SC: reloading certificates - restarting the listener on " + bed.uri), std::string::npos);
    EXPECT_TRUE(bed.transport.IsListening());
    // The device connected under the old files does not survive the reload: its connection is
    // closed along with the old listener.
    EXPECT_TRUE(before->WaitForClose());
    EXPECT_EQ(bed.TakeStatuses().size(), 1u);

    auto old = bed.Peer();
    EXPECT_FALSE(old->Connect()) << "a device of the old CA no longer gets in";
    auto options = bed.PeerOptions(newDevice);
    // Trust has to change on both sides. The new root signs the hub's certificate as well, so a
    // device that still trusted the old CA would itself end the handshake.
    options.tls.caFile = newCa.certPath.string();
    auto fresh = bed.Peer(options);
    EXPECT_TRUE(fresh->Connect()) << fresh->Error();
    EXPECT_TRUE(bed.ServiceUntil([&] { return bed.OpenConnections() == 1; }));
}

// A listener that opens with a certificate devices will refuse says so at
// once, and each device that then refuses it in the handshake is logged
// (a few lines from one address, then a count of the rest) and recorded.
TEST_F(Certificates, AHubCertificateDevicesRefuseIsAWarningAndSoIsEachRefusal) {
    const auto& otherCa = bed.pki.MakeRoot("other-ca");
    TestCertificateOptions expired;
    expired.notBefore = -48h;
    expired.notAfter = -24h;
    TestCertificateOptions early;
    early.notBefore = 24h;
    early.notAfter = 48h;
    const auto& expiredHub = bed.pki.MakeLeaf("expired-hub", bed.ca, expired);
    const auto& earlyHub = bed.pki.MakeLeaf("early-hub", bed.ca, early);
    const auto& strangerHub = bed.pki.MakeLeaf("stranger-hub", otherCa);
    // The validity check takes the current time as an argument, in seconds, so it follows the
    // bed's clock rather than the system's.
    const std::int64_t now = ZyrPlatform::UnixSeconds(bed.clock.unix100ns);
    const std::string ca = bed.ca.certPath.string();
    struct Case {
        const TestCertificate& hub;
        std::string problem;  // the start of it; empty for none
    };
    for (const Case& c :
         {Case{bed.hubCert, ""}, Case{expiredHub, "expired on "}, Case{earlyHub, "is not valid until "},
          Case{strangerHub, "is not signed by an issuer in \"" + ca + "\" (unable to get local issuer"}}) {
        const std::string problem = ZyrSc::HubCertificateProblem(c.hub.certPath.string(), ca, now);
        EXPECT_EQ(problem.rfind(c.problem, 0), 0U) << c.hub.name << ": " << problem;
        // An empty prefix matches any text, so the comparison above would pass for the good
        // certificate whatever was reported. This one makes sure that it has no problem at all.
        EXPECT_EQ(problem.empty(), c.problem.empty()) << c.hub.name << ": " << problem;
    }
    EXPECT_EQ(ZyrSc::HubCertificateProblem("/nowhere/hub.pem", ca, now), "") << "a missing file has lines of its own";

    // The stranger's certificate on the listener: the device trusts only the site's CA.
    bed.pki.WriteFile(bed.hubCert.certPath.filename().string(), strangerHub.CertPem());
    // Certificate and key are replaced together, so they still match and the TLS set-up succeeds.
    // What is wrong shows only to a device, which does not know the issuer.
    bed.pki.WriteFile(bed.hubCert.keyPath.filename().string(), strangerHub.KeyPem());
    // Listen succeeds all the same: a certificate that devices will refuse leads to a warning in
    // place of the usual [OK] line, not to a closed listener.
    const std::string started = Captured([&] { ASSERT_TRUE(bed.Listen()); });
    EXPECT_NE(started.find("[WARNING] BACnet/SC: listening for WebSocket/TLS connections on " + bed.uri +
                           ", but NO device will accept this hub: its certificate is not signed by an issuer in"),
              std::string::npos)
        << started;
    EXPECT_EQ(started.find("[OK] BACnet/SC: listening"), std::string::npos);

    const std::uint64_t cursor = bed.LastEventSequence();
    const std::string refused = Captured([&] {
        // Two attempts more than the limiter lets through from one address. The log must hold
        // exactly the burst, while the events checked at the end hold all of them, burst + 2.
        for (std::uint32_t attempt = 0; attempt < ZyrSc::LogRepeatLimiter::kDefaultBurst + 2; ++attempt) {
            auto device = bed.Peer();
            EXPECT_FALSE(device->Connect());
        }
        // The alert arrives after the device has given up, so the transport needs time to read the
        // last ones before the lines are counted.
        bed.ServiceFor(100ms);
    });
    EXPECT_EQ(Count(refused, " ended it with the alert \"unknown CA\": it refused the hub's certificate"),
              ZyrSc::LogRepeatLimiter::kDefaultBurst)
        << refused;
    EXPECT_EQ(Count(refused, "SC TLS handshake FAILED - the device at 127.0.0.1:"),
              ZyrSc::LogRepeatLimiter::kDefaultBurst)
        << "each connection named by its address and port";
    const std::vector<std::string> kinds = bed.EventKindsAfter(cursor);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "tls-failed"), ZyrSc::LogRepeatLimiter::kDefaultBurst + 2)
        << "every refusal is recorded";
}

// Days are cut off towards zero on both sides: 36 hours gives 1 and one hour gives 0, and the
// wording alone tells future from past. At 36 hours the moment between making the time and reading
// it cannot change the number.
TEST(CertificateTexts, RelativeDaysAndVerificationWithoutStore) {
    struct Case {
        long offsetSeconds;
        const char* text;
    } cases[] = {{36 * 3600, "1 day(s) from now"},
                 {3600, "0 day(s) from now"},
                 {-3600, "0 day(s) ago"},
                 {-36 * 3600, "1 day(s) ago"}};
    for (const auto& c : cases) {
        // Given a null pointer, X509_gmtime_adj allocates a new time, which the OpenSslPtr then
        // frees.
        ZyrSc::OpenSslPtr<ASN1_TIME> time(X509_gmtime_adj(nullptr, c.offsetSeconds));
        EXPECT_EQ(ZyrSc::RelativeDaysText(time.get()), c.text) << c.offsetSeconds;
    }
    EXPECT_EQ(ZyrSc::RelativeDaysText(nullptr), "<unknown>");

    FakeLogSink log;
    ZyrPlatform::FakeClock clock;
    ZyrSc::ScEventRing events(clock);
    ZyrSc::LogRepeatLimiter lines(clock, log);
    // The third argument is the verdict reached so far, and the return value has the opposite
    // sense: 1 in gives 0 and leaves no trace, while 0 in gives 1, a log line and an event.
    // Without a store context there is no error to look up, so the code is -1 and the names and
    // address are placeholders.
    EXPECT_EQ(ZyrSc::VerifyClientCertificate(nullptr, nullptr, 1, log, events, lines), 0);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(ZyrSc::VerifyClientCertificate(nullptr, nullptr, 0, log, events, lines), 1);
    EXPECT_EQ(
        log.Lines(ZyrSc::kLogWarning),
        "SC TLS handshake REJECTED - the certificate of the device at ?:? failed verification: \"unknown error (no "
        "X509_STORE_CTX available)\" (OpenSSL error code -1); presented cert subject CN=\"<unknown>\" issuer "
        "CN=\"<unknown>\"\n");
    const auto recorded = events.After(0);
    // A single event from two calls: the accepted one recorded nothing.
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded.back().kind, "tls-refused");
    EXPECT_EQ(recorded.back().detail, "unknown error (no X509_STORE_CTX available) (OpenSSL verify error -1)");
}

TEST(CertificateTexts, PeerSubjectKeepsUtf8Readable) {
    ScTransportTestBed bed;
    TestCertificateOptions options;
    // The literal is split because "e" is a hex digit: written in one piece, the compiler would
    // read it as part of the escape \x9f.
    options.commonName =
        "Gr\xc3\xbc\xc3\x9f"
        "e";
    const auto& device = bed.pki.MakeLeaf("utf8-device", bed.ca, options);
    ASSERT_TRUE(bed.Listen());
    auto peer = bed.Peer(bed.PeerOptions(device));
    ASSERT_TRUE(peer->Connect()) << peer->Error();
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.OpenConnections() == 1; }));
    EXPECT_EQ(bed.transport.GetPeers().at(0).certificateSubject,
              "O = Zyr Test, CN = Gr\xc3\xbc\xc3\x9f"
              "e");
}

// The hub's TLS check takes a device certificate whose Key Usage has
// keyAgreement in place of digitalSignature (the certificate inspector warns
// about it), but not one with only keyEncipherment.
TEST(CertificateTexts, ADeviceKeyUsageNeedsDigitalSignatureOrKeyAgreement) {
    ScTransportTestBed bed;
    ASSERT_TRUE(bed.Listen());
    struct Case {
        const char* keyUsage;
        bool accepted;
    } cases[] = {
        {"critical,digitalSignature", true},
        {"critical,keyAgreement", true},
        {"critical,keyEncipherment", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyUsage);
        TestCertificateOptions options;
        options.keyUsage = c.keyUsage;
        const auto& device = bed.pki.MakeLeaf(std::string("usage-") + c.keyUsage, bed.ca, options);
        const std::uint64_t cursor = bed.LastEventSequence();
        auto peer = bed.Peer(bed.PeerOptions(device));
        EXPECT_EQ(peer->Connect(), c.accepted) << peer->Error();
        if (c.accepted) {
            EXPECT_TRUE(bed.ServiceUntil([&] { return bed.OpenConnections() == 1; }));
        } else {
            bed.ServiceFor(20ms);
            EXPECT_EQ(bed.OpenConnections(), 0u);
            const auto events = bed.events.After(cursor);
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(events.back().kind, "tls-refused");
        }
        // The device leaves and the hub must notice before the next round; a connection still open
        // would spoil that round's count of 1 or 0.
        peer.reset();
        EXPECT_TRUE(bed.ServiceUntil([&] { return bed.OpenConnections() == 0; }));
    }
}

// Listen was not called here, so no listener is wanted and the reload neither opens one nor writes
// a line. After a failed Listen it would try to open one.
TEST(CertificatesIdle, ReloadWithoutListenerOrHubConnectionsDoesNothing) {
    ScTransportTestBed bed;
    const std::string log = Logged(bed.log, [&] { bed.transport.ReloadCertificates(); });
    EXPECT_EQ(log, "");
    EXPECT_FALSE(bed.transport.IsListening());
}

}  // namespace
}  // namespace ZyrTest
