/*
 * Checks the JSON documents and the checklist that report the hub's state. The first test feeds
 * fake sources through BuildHealthJson, BuildMetricsJson and CollectStatusSnapshot and compares
 * the text they give. The others go one layer down: CheckBed holds a snapshot, the inputs and a
 * folder of real certificates, and BuildHealthChecks judges them afresh at each call.
 * UnhealthyReason then joins the failing checks into the reason that the health document also
 * carries. Within a test the state carries over, so the order of the steps matters.
 */
#include "hub/web/StatusDocuments.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "hub/transport/ScTransportTypes.h"
#include "hub/web/HealthChecks.h"
#include "tests/support/FakeStatusSources.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPki.h"

namespace ZyrTest {
namespace {

using ZyrSc::CheckState;
using namespace std::chrono_literals;

TEST(StatusDocuments, HealthAndMetricsFromOneReadingOfTheirSources) {
    FakeStatusSources fake;
    // The values go in by position: 11 comes out as sc_total_connects, 10 as sc_total_disconnects
    // and the 7 near the end as sc_tx_broadcasts_dropped. A field added or moved in the counters
    // shifts what the metrics below show.
    fake.transport.counters = {11, 10, 3, 400, 40000, 380, 38000, 2, 1, 1, 1, 0, 0, 7, 1};
    fake.uptime = 0;
    bool healthy = false;
    // The document up to the clock check's time of day.
    const std::string health = ZyrSc::BuildHealthJson(fake.sources, healthy);
    // The text after this point holds the current time and cannot be compared. The folder name in
    // the fake is empty, which is why the expected text reads "Missing from :". The expiry check
    // is merely a warning, so it is listed among the checks but is not part of the reason.
    const std::size_t clock = health.find("This computer says it is ");
    // A hub without its certificates listens in vain: no device can connect.
    EXPECT_EQ(
        health.substr(0, clock),
        R"({"status":"degraded","reason":"Certificates installed: Missing from : the hub's certificate, its )"
        R"(private key, the issuer (CA) certificate.; Certificate chain valid: Not checked: the certificates are )"
        R"(not installed.","version":"1.1.1","uptime_seconds":0,"sc_hub_function_listening":true,)"
        R"("sc_hub_connections_current":1,"staged_certificate_changes":false,"tls_keylog":false,"checks":[)"
        R"({"id":"certificates","status":"fail","detail":"Missing from : the hub's certificate, its private key, )"
        R"(the issuer (CA) certificate."},{"id":"chain","status":"fail","detail":"Not checked: the certificates )"
        R"(are not installed."},{"id":"expiry","status":"warn","detail":"Not checked: no certificate is )"
        R"(installed."},{"id":"listening","status":"pass","detail":"Devices can connect to wss://192.0.2.7:4443/ )"
        R"((on this computer also wss://127.0.0.1:4443/)."},)"
        R"({"id":"connections","status":"pass","detail":"1 of 4 BACnet/SC connections in use."},)"
        R"({"id":"clock","status":"pass","detail":)"
        "\"");
    // These nine characters close the clock check, the list and the document, which shows that the
    // clock is the last check when there is no key log and no update to report.
    EXPECT_EQ(health.substr(health.size() - 9), " UTC.\"}]}");
    EXPECT_FALSE(healthy);
    EXPECT_EQ(ZyrSc::BuildMetricsJson(fake.sources),
              R"({"uptime_seconds":0,"uptime":"0m 0s","sc_hub_connections_current":1,"sc_hub_connections_max":4,)"
              R"("sc_total_connects":11,"sc_total_disconnects":10,"sc_rate_limit_rejections":3,"sc_rx_messages":400,)"
              R"("sc_rx_bytes":40000,"sc_tx_messages":380,"sc_tx_bytes":38000,"sc_tx_queue_overflows":2,)"
              R"("sc_tx_broadcasts_dropped":7,"sc_tx_unicasts_dropped":1})");

    // The certificates are still missing, so the closed listener is added to the reason behind
    // them and does not take their place.
    fake.transport.listening = false;
    fake.transport.staged = true;
    fake.keyLog.path = "/tmp/keys.log";
    const std::string notListening = ZyrSc::BuildHealthJson(fake.sources, healthy);
    EXPECT_EQ(notListening.rfind(R"({"status":"degraded","reason":"Certificates installed: Missing from )", 0), 0U);
    EXPECT_NE(notListening.find(R"(; BACnet/SC hub listening: The hub function is not listening, so no device can )"
                                R"(connect and the hub is unreachable over BACnet.","version":"1.1.1",)"
                                R"("uptime_seconds":0,"sc_hub_function_listening":false,)"
                                R"("sc_hub_connections_current":1,"staged_certificate_changes":true,)"
                                R"("tls_keylog":true,"checks":[)"),
              std::string::npos)
        << notListening;
    EXPECT_FALSE(healthy);
    // The largest unsigned 64-bit number. It has to come out digit for digit; a detour through a
    // double would round it up to 18446744073709551616.
    EXPECT_EQ(ZyrSc::CountText(18446744073709551615ULL), "18446744073709551615");

    EXPECT_EQ(ZyrSc::CollectStatusSnapshot(fake.sources, *fake.transport.Current()).updateState, 0U)
        << "no verdict yet";
    // The update state follows the version offered: 0 before any answer, 1 when it equals the
    // running 1.1.1, 2 when it is newer, as 9.0 is.
    fake.CheckForUpdates(R"({"version":"1.1.1"})");
    EXPECT_EQ(ZyrSc::CollectStatusSnapshot(fake.sources, *fake.transport.Current()).updateState, 1U);
    fake.CheckForUpdates(R"({"version":"9.0"})");
    const auto snapshot = ZyrSc::CollectStatusSnapshot(fake.sources, *fake.transport.Current());
    EXPECT_EQ(snapshot.updateState, 2U);
    EXPECT_EQ(snapshot.latestVersion, "9.0");
    EXPECT_EQ(snapshot.keyLogPath, "/tmp/keys.log");
    fake.updates.Stop();
}

// A certificate folder of the test's own PKI, with the files a case puts in it.
struct CheckBed {
    // Members are initialised in the order they are declared, so pki has to stand before ca, which
    // is made from it.
    TestPki pki;
    const TestCertificate& ca = pki.MakeRoot("ca");
    TempDir folder;
    ZyrSc::HubStatusSnapshot snapshot;
    // By default nothing is staged, the validator accepts the certificates, the clock is the real
    // one and the build time is 0, so the clock is not behind the build. Tests replace single
    // fields to bring about one finding.
    ZyrSc::HealthCheckInputs inputs{false, [](std::string&) { return true; }, std::time(nullptr), 0};

    // Sets the paths without creating files, so a new bed stands for a hub whose certificates are
    // not installed. The listener is up and has room for four connections.
    CheckBed() {
        snapshot.paths.certDir = folder.Path().string();
        snapshot.paths.operationalCertificate = (folder.Path() / "opr.pem").string();
        snapshot.paths.privateKey = (folder.Path() / "key.pem").string();
        snapshot.paths.issuerCertificate1 = (folder.Path() / "iss-1.pem").string();
        snapshot.paths.issuerCertificate2 = (folder.Path() / "iss-2.pem").string();
        snapshot.listening = true;
        snapshot.listenUri = "wss://0.0.0.0:4443/";
        snapshot.maxConnections = 4;
    }
    // Writes a hub certificate with its key, the root that signed it in slot 1 and an unrelated
    // root in slot 2. Lifetimes count from now, and a negative one has already run out. A later
    // call overwrites all four files, which also repairs a file that a test has emptied.
    void Install(std::chrono::seconds hubLife, std::chrono::seconds issuerLife = 24h * 365) {
        TestCertificateOptions hub;
        hub.notAfter = hubLife;
        // Keeps the start an hour or more before the end. A life of -10h starts at -11h, while one
        // of 200 days starts at -1h; a fixed -1h would make the expired certificate begin after it
        // ends.
        hub.notBefore = std::min<std::chrono::seconds>(hubLife - 1h, -1h);
        // The counter goes up twice a call, giving "hub0" and "ca2-1", then "hub2" and "ca2-3", so
        // no name is asked of the PKI twice.
        const auto& leaf = pki.MakeLeaf("hub" + std::to_string(serial_++), ca, hub);
        folder.Write("opr.pem", leaf.CertPem());
        folder.Write("key.pem", leaf.KeyPem());
        TestCertificateOptions authority = TestCertificateOptions::Authority();
        authority.notAfter = issuerLife;
        folder.Write("iss-1.pem", ca.CertPem());
        folder.Write("iss-2.pem", pki.MakeRoot("ca2-" + std::to_string(serial_++), authority).CertPem());
    }
    // Builds the whole checklist again, so changes to the files, the snapshot or the inputs show
    // at once. An id that is not on the list gives a default HealthCheck and no error, so a
    // mistyped id shows up as a wrong value in the caller's comparison.
    ZyrSc::HealthCheck Find(const std::string& id) const {
        for (const auto& check : ZyrSc::BuildHealthChecks(snapshot, inputs)) {
            if (check.id == id) {
                return check;
            }
        }
        return {};
    }

private:
    int serial_ = 0;
};

TEST(HealthChecks, JudgeTheCertificatesOnDisk) {
    CheckBed bed;
    auto checks = ZyrSc::BuildHealthChecks(bed.snapshot, bed.inputs);
    // Six checks are there in any case; the key log and update checks join when there is something
    // to say. The test stops here on another count, since the lines below index into the list.
    ASSERT_EQ(checks.size(), 6U);
    std::vector<std::string> ids;
    for (const auto& check : checks) {
        ids.push_back(check.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"certificates", "chain", "expiry", "listening", "connections", "clock"}));
    EXPECT_EQ(checks[0].state, CheckState::Fail);
    EXPECT_EQ(checks[0].detail, "Missing from " + bed.snapshot.paths.certDir +
                                    ": the hub's certificate, its private key, the issuer (CA) certificate.");
    EXPECT_EQ(checks[0].fix,
              "Run the hub once with --generate-csr, then get the request signed by your Certificate Authority.");
    EXPECT_EQ(checks[1].detail, "Not checked: the certificates are not installed.");
    EXPECT_EQ(checks[2].state, CheckState::Warn);
    EXPECT_EQ(checks[2].detail, "Not checked: no certificate is installed.");

    bed.Install(24h * 200);
    // An empty file counts as missing, and the issuer in slot 2 does not make up for slot 1. With
    // the key and the hub's certificate in place, the advice moves from making a request to
    // sending it.
    bed.folder.Write("iss-1.pem", "");
    EXPECT_EQ(bed.Find("certificates").detail,
              "Missing from " + bed.snapshot.paths.certDir + ": the issuer (CA) certificate.");
    EXPECT_EQ(bed.Find("certificates").fix,
              "Send the hub's request to your Certificate Authority and install its response.");
    // The validator of the bed would say yes, so this failure comes from the missing issuer alone.
    EXPECT_EQ(bed.Find("chain").state, CheckState::Fail);

    struct Case {
        std::chrono::seconds hub;
        std::chrono::seconds issuer2;
        CheckState state;
        std::string detailStart;
    };
    // The first three rows vary the hub's certificate beside a long-lived issuer. In the last the
    // hub has 200 days and the issuer in slot 2 has 20, so the check has to name the one that ends
    // first. Warnings are expected at 1 and 20 days, a pass at 31.
    for (const Case& c : std::vector<Case>{
             {24h + 5h, 24h * 365, CheckState::Warn, "The hub's certificate expires on "},
             {24h * 31 + 1h, 24h * 365, CheckState::Pass, "The first to expire is the hub's certificate, on "},
             {-10h, 24h * 365, CheckState::Fail, "The hub's certificate expired on "},
             {24h * 200, 24h * 20, CheckState::Warn, "The issuer certificate in slot 2 expires on "},
         }) {
        bed.Install(c.hub, c.issuer2);
        const auto expiry = bed.Find("expiry");
        EXPECT_EQ(expiry.state, c.state) << expiry.detail;
        EXPECT_EQ(expiry.detail.rfind(c.detailStart, 0), 0U) << expiry.detail;
    }
    // 29 hours are counted as one whole day, with the singular "day". The five spare hours keep a
    // slow run from falling below 24.
    bed.Install(24h + 5h);
    EXPECT_NE(bed.Find("expiry").detail.find("(in 1 day)."), std::string::npos) << bed.Find("expiry").detail;

    // The message has no full stop of its own; the check puts "Problem: " before it and the stop
    // behind it.
    bed.inputs.validateCertificates = [](std::string& message) {
        message = "the certificate is not for the hub's key";
        return false;
    };
    EXPECT_EQ(bed.Find("chain").detail, "Problem: the certificate is not for the hub's key.");
    // The validator still refuses, but with changes staged the same finding is a warning and no
    // longer a failure.
    bed.inputs.stagedCertChanges = true;
    EXPECT_EQ(bed.Find("chain").state, CheckState::Warn);
}

// A hub is healthy while nothing on its checklist fails: an expired, not yet
// valid or untrusted certificate of its own makes it as unhealthy as a
// listener that is closed, whereas warnings (expiring soon, all slots in
// use, the key log) do not.
TEST(HealthChecks, AnyFailingCheckIsTheReasonTheHubIsUnhealthy) {
    CheckBed bed;
    bed.Install(24h * 200);
    // An empty reason is how a healthy hub is told from an unhealthy one.
    EXPECT_EQ(ZyrSc::UnhealthyReason(ZyrSc::BuildHealthChecks(bed.snapshot, bed.inputs)), "");
    // Together with the ten-day certificate below this raises three warnings at once: all four
    // slots taken, the key log on and an expiry close by.
    bed.snapshot.connections = 4;
    bed.snapshot.keyLogEnabled = true;
    bed.Install(24h * 10);
    EXPECT_EQ(ZyrSc::UnhealthyReason(ZyrSc::BuildHealthChecks(bed.snapshot, bed.inputs)), "") << "warnings only";

    bed.Install(-10h);
    EXPECT_EQ(ZyrSc::UnhealthyReason(ZyrSc::BuildHealthChecks(bed.snapshot, bed.inputs))
                  .rfind("Certificates not expiring soon: The hub's certificate expired on ", 0),
              0U);
    // A fresh certificate takes the expiry failure away again. The full slots and the key log stay
    // as they were, so the exact text below also proves that warnings are left out between two
    // failures, which appear in checklist order.
    bed.Install(24h * 200);
    bed.inputs.validateCertificates = [](std::string& message) {
        message = "certificate signature failure";
        return false;
    };
    bed.snapshot.listening = false;
    EXPECT_EQ(ZyrSc::UnhealthyReason(ZyrSc::BuildHealthChecks(bed.snapshot, bed.inputs)),
              "Certificate chain valid: Problem: certificate signature failure.; BACnet/SC hub listening: The hub "
              "function is not listening, so no device can connect and the hub is unreachable over BACnet.");
}

TEST(HealthChecks, JudgeListenerLoadClockKeyLogAndUpdates) {
    CheckBed bed;
    bed.snapshot.connections = 4;
    // The warning comes when the last slot is taken, at 4 of 4, before any device has been
    // refused.
    EXPECT_EQ(bed.Find("connections").state, CheckState::Warn);
    EXPECT_EQ(bed.Find("connections").detail, "4 of 4 BACnet/SC connections in use: the hub refuses another device.");
    bed.snapshot.listening = false;
    EXPECT_EQ(bed.Find("listening").state, CheckState::Fail);
    // What brings the listener back: the retries, or for a locked key only a restart.
    const struct {
        bool keyLocked;
        bool failedOtherwise;
        const char* fix;
    } downs[] = {
        {false, false, "Fix the certificate checks above; the hub retries every 5 seconds. The console log says why."},
        {false, true, "The console log says why (another program may have the port); the hub retries every 5 seconds."},
        {true, false, ZyrSc::kLockedKeyRemedy},
    };
    // The listener stays down throughout; the two flags change nothing but the advice. With both
    // unset it points to the certificate checks, which do fail in this bed, as nothing was
    // installed.
    for (const auto& down : downs) {
        bed.snapshot.keyLocked = down.keyLocked;
        bed.snapshot.failedOtherwise = down.failedOtherwise;
        EXPECT_EQ(bed.Find("listening").fix, down.fix);
    }
    // Clears the flags the loop left set by its last row, so the checks below do not see a locked
    // key.
    bed.snapshot.keyLocked = false;
    bed.snapshot.failedOtherwise = false;

    // A clock seven days behind the build time cannot be right and fails. One day behind, as in
    // the next step, is tolerated.
    bed.inputs.built = bed.inputs.now + 7 * 86400;
    EXPECT_EQ(bed.Find("clock").state, CheckState::Fail);
    bed.inputs.built = bed.inputs.now + 86400;
    EXPECT_EQ(bed.Find("clock").state, CheckState::Pass);
    // The build time stays near the real present, so the clock is now decades ahead of it, which
    // gives a warning and not a failure. A fixed time also lets the whole detail text be compared.
    bed.inputs.now = 4133980800;  // 2101-01-01
    EXPECT_EQ(bed.Find("clock").state, CheckState::Warn);
    EXPECT_EQ(bed.Find("clock").detail, "This computer says it is 2101-01-01 00:00 UTC.");

    bed.snapshot.keyLogEnabled = true;
    bed.snapshot.keyLogPath = "/tmp/k.log";
    bed.snapshot.updateState = 2;
    bed.snapshot.version = "1.1.1";
    bed.snapshot.latestVersion = "1.2.0";
    bed.snapshot.downloadUrl = "https://dl.example.com/1.2.0";
    const auto checks = ZyrSc::BuildHealthChecks(bed.snapshot, bed.inputs);
    // The key log and the update add one check each to the usual six. They come last, at places 6
    // and 7, so the places of the others do not move.
    ASSERT_EQ(checks.size(), 8U);
    EXPECT_EQ(checks[6].id, "keylog");
    EXPECT_EQ(checks[7].detail, "Version 1.2.0 is available; this hub runs 1.1.1.");
    EXPECT_EQ(checks[7].fixLink, "https://dl.example.com/1.2.0");
    EXPECT_EQ(checks[7].fixLinkText, "Download 1.2.0");
    // These functions return C strings, so the characters have to be compared and not the
    // pointers.
    EXPECT_STREQ(ZyrSc::CheckStateLabel(CheckState::Warn), "Warning");
    // A number that stands for none of the states used here is named "fail", so a bad value does
    // not read as a pass.
    EXPECT_STREQ(ZyrSc::CheckStateName(static_cast<CheckState>(7)), "fail");
}

}  // namespace
}  // namespace ZyrTest
