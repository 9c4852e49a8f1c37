#include <gtest/gtest.h>

#include <libwebsockets.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hub/certs/SigningRequest.h"
#include "hub/certs/ZipWriter.h"
#include "hub/web/HttpServer.h"
#include "hub/web/VersionDocument.h"
#include "platform/OpenFileLimit.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeHeapMemory.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/HubProcess.h"
#include "tests/support/HubTestBed.h"
#include "tests/support/OtherComputer.h"
#include "tests/support/ProcessFootprint.h"
#include "tests/support/ScTestDevice.h"
#include "tests/support/ScTransportTestBed.h"
#include "tests/support/TestHttpExchange.h"
#include "tests/support/TestSockets.h"
#include "tests/support/TextCount.h"

// The built hub's web interface over loopback: the status page, the health
// and metrics documents, and a certificate upload that goes through the
// staging, the validation and the commit, after which the BACnet/SC
// listener loads the certificates anew; the set-up guide's calls that act
// only for the holder of the set-up key.
namespace ZyrTest {
namespace {

using namespace std::chrono_literals;

const std::string kHub = ZYR_BINARY_DIR "/hub/bacnet-sc-hub";
constexpr const char* kToken = "e2e-upload-token-of-32-characters";

std::string ReadFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::string text;
    if (file != nullptr) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
            text.append(buffer, got);
        }
        std::fclose(file);
    }
    return text;
}

TEST(HubWebTest, ServesItsPagesAndInstallsAnUploadedCertificate) {
    HubTestBed bed(kHub);
    const std::string config = bed.folder.Write("hub.conf", std::string("http-upload-token = ") + kToken + "\n");
    ASSERT_TRUE(bed.StartListening({"--config", config, "--device-name", "Plant <7> hub"}));
    const std::string url = "http://127.0.0.1:" + std::to_string(bed.httpPort) + "/";
    ASSERT_TRUE(bed.process.WaitForOutput("status page: " + url + " - health checklist"));
    EXPECT_NE(bed.process.Output().find("update check: off"), std::string::npos);
    const auto peer = bed.ConnectedPeer(bed.deviceCert);
    ASSERT_TRUE(peer);

    TestHttpTarget target;
    target.port = bed.httpPort;
    // The connection is counted once its I/O thread has taken it in, a moment after the peer saw the upgrade.
    auto health = ExchangeHttp(target, HttpRequestText("GET", "/health"));
    for (const auto until = std::chrono::steady_clock::now() + 5s;
         health.body.find(R"("sc_hub_connections_current":1)") == std::string::npos &&
         std::chrono::steady_clock::now() < until;) {
        std::this_thread::sleep_for(20ms);
        health = ExchangeHttp(target, HttpRequestText("GET", "/health"));
    }
    EXPECT_EQ(health.status, 200) << health.error;
    EXPECT_NE(health.body.find(R"("status":"ok")"), std::string::npos) << health.body;
    EXPECT_NE(health.body.find(R"("sc_hub_connections_current":1)"), std::string::npos) << health.body;
    const auto metrics = ExchangeHttp(target, HttpRequestText("GET", "/metrics"));
    EXPECT_EQ(metrics.status, 200);
    EXPECT_NE(metrics.body.find(R"("sc_total_connects":1)"), std::string::npos) << metrics.body;
    const auto page = ExchangeHttp(target, HttpRequestText("GET", "/"));
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.Header("content-type"), "text/html; charset=utf-8");
    EXPECT_NE(page.Header("content-security-policy").find("script-src 'self'"), std::string::npos);
    EXPECT_NE(page.body.find("<h1>Plant &lt;7&gt; hub</h1>"), std::string::npos);
    EXPECT_NE(page.body.find("<tr data-peer=\""), std::string::npos) << "the connected device";
    EXPECT_NE(page.body.find("data-check=\"chain\" data-status=\"pass\""), std::string::npos);

    // A certificate for the hub's own key, signed by its CA.
    const auto request =
        ZyrSc::CertTool::MakeSigningRequest(bed.hubCert.key.get(), X509_get_subject_name(bed.hubCert.cert.get()));
    const std::string renewed = bed.pki.SignRequest("renewed", request.get(), bed.ca).CertPem();
    const auto refused = ExchangeHttp(target, HttpRequestText("POST", "/certs/operational", {}, renewed));
    EXPECT_EQ(refused.status, 401);
    const std::size_t mark = bed.process.Output().size();
    const auto upload = ExchangeHttp(
        target,
        HttpRequestText("POST", "/certs/operational", {std::string("Authorization: Bearer ") + kToken}, renewed));
    EXPECT_EQ(upload.status, 200) << upload.body;
    EXPECT_EQ(upload.body,
              "{\"status\":\"ok\",\"slot\":\"operational\",\"bytes\":" + std::to_string(renewed.size()) + "}");
    EXPECT_EQ(ReadFile(bed.OperationalCertificatePath()), renewed);
    EXPECT_TRUE(bed.process.WaitForOutput("BACnet/SC: reloading certificates", 20s, mark));
    EXPECT_TRUE(bed.process.WaitForOutput("BACnet/SC: listening for WebSocket/TLS connections", 20s, mark));
    EXPECT_EQ(bed.process.Output().find(kToken), std::string::npos) << "the token is never logged";
    EXPECT_EQ(bed.Quit(), std::optional<int>(0));
}

// Clients of the web port that each send GET /setup at once and never
// read their page (a receive buffer of 1 KiB), each a descriptor of this
// process until CloseAll.
class DeafWebClients {
public:
    explicit DeafWebClients(std::uint16_t port) { length_ = TestSocketAddress("127.0.0.1", port, address_); }
    ~DeafWebClients() { CloseAll(); }

    // Opens `count` more, calling `measure` now and then.
    void Open(std::size_t count, const std::function<void()>& measure) {
        const std::string request = HttpRequestText("GET", "/setup");
        for (std::size_t i = 0; i < count; ++i) {
            const int fd = OpenTestTcpSocket(AF_INET);
            ASSERT_GE(fd, 0);
            fds_.push_back(fd);
            SetTestSocketOption(fd, SOL_SOCKET, SO_RCVBUF, 1024);
            ASSERT_EQ(ConnectTestSocket(fd, reinterpret_cast<const sockaddr*>(&address_), length_), 0) << i;
            ASSERT_EQ(SendTestSocket(fd, request.data(), request.size()), static_cast<long>(request.size()));
            if (i % 50 == 0) {
                measure();
            }
        }
    }
    void CloseAll() {
        for (const int fd : fds_) {
            CloseTestSocket(fd);
        }
        fds_.clear();
    }

private:
    sockaddr_storage address_{};
    TestSocketLength length_ = 0;
    std::vector<int> fds_;
};

// 2,000 clients that never read their page: the hub holds no more of them
// than its cap, stays small, answers /health on another connection and lets
// a device connect meanwhile; once they close, its descriptors and memory
// are back where they were.
TEST(HubWebTest, ClientsThatNeverReadTheirPageHoldNoMoreThanTheCap) {
    constexpr std::size_t kClients = 2000;
    if (ZyrPlatform::ProcessOpenFileLimit().RaiseTo(kClients + 512) < kClients + 512) {
        GTEST_SKIP() << "needs an open-file limit of " << kClients + 512;
    }
    HubTestBed bed(kHub);
    HubProcessOptions options;
    // Freed memory goes back at once, so that the resident size shows what the hub holds.
    const char* asan = std::getenv("ASAN_OPTIONS");
    options.environment = {"ASAN_OPTIONS=" + std::string(asan != nullptr ? asan : "") + ":quarantine_size_mb=0"};
    ASSERT_TRUE(bed.Start({}, options));
    ASSERT_TRUE(bed.process.WaitForOutput("BACnet/SC: listening for WebSocket/TLS connections"));
    ASSERT_NE(bed.process.Output().find("and 256 web connections"), std::string::npos) << bed.process.Output();
    // What the hub holds once it has served a device (its I/O threads started) and the page.
    ASSERT_TRUE(bed.ConnectedPeer(bed.deviceCert));
    TestHttpTarget target;
    target.port = bed.httpPort;
    ASSERT_EQ(ExchangeHttp(target, HttpRequestText("GET", "/setup")).status, 200);
    std::this_thread::sleep_for(200ms);
    const pid_t hub = bed.process.Pid();
    const std::size_t descriptors = OpenDescriptors(hub);
    const std::size_t startKb = ResidentKilobytes(hub);
    std::size_t mostDescriptors = 0;
    std::size_t mostKb = 0;
    const auto measure = [&] {
        mostDescriptors = std::max(mostDescriptors, OpenDescriptors(hub));
        mostKb = std::max(mostKb, ResidentKilobytes(hub));
    };
    const auto settle = [&](std::size_t kb) {
        for (const auto until = std::chrono::steady_clock::now() + 10s;
             (OpenDescriptors(hub) > descriptors || ResidentKilobytes(hub) > kb + 10 * 1024) &&
             std::chrono::steady_clock::now() < until;) {
            std::this_thread::sleep_for(50ms);
        }
    };
    DeafWebClients clients(bed.httpPort);
    // A first round fills the cap once: the sanitizer's allocator keeps what
    // it takes, where the system's gives it back.
    clients.Open(ZyrSc::HttpServer::kMaxConnections + 50, [] {});
    clients.CloseAll();
    settle(startKb + 64 * 1024);
    const std::size_t residentKb = ResidentKilobytes(hub);

    clients.Open(kClients, measure);
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(50ms);
        measure();
    }
    target.timeout = 1s;
    const auto health = ExchangeHttp(target, HttpRequestText("GET", "/health"));
    EXPECT_TRUE(health.complete) << health.error;
    EXPECT_TRUE(bed.ConnectedPeer(bed.deviceCert)) << "a device still connects";
    measure();
    EXPECT_LE(mostDescriptors, descriptors + ZyrSc::HttpServer::kMaxConnections + 16);
    EXPECT_LE(mostKb, startKb + 75 * 1024) << startKb << " kB at first";

    clients.CloseAll();
    settle(residentKb);
    const std::size_t afterDescriptors = OpenDescriptors(hub);
    const std::size_t afterKb = ResidentKilobytes(hub);
    EXPECT_LE(afterDescriptors, descriptors);
    EXPECT_LE(afterKb, residentKb + 10 * 1024) << residentKb << " kB before";
    std::printf(
        "descriptors %zu, at most %zu, after %zu; resident %zu kB at first, %zu before, at most %zu, after "
        "%zu\n",
        descriptors, mostDescriptors, afterDescriptors, startKb, residentKb, mostKb, afterKb);
    EXPECT_EQ(bed.Quit(), std::optional<int>(0));
}

// Floods of refused requests write a handful of lines: key-less POSTs to
// the set-up guide, and wrong upload tokens, beyond five a minute of which
// get 429 while the right token is taken all the while.
TEST(HubWebTest, FloodsOfRefusedRequestsWriteAHandfulOfLines) {
    HubTestBed bed(kHub);
    const std::string config = bed.folder.Write("hub.conf", std::string("http-upload-token = ") + kToken + "\n");
    ASSERT_TRUE(bed.StartListening({"--config", config, "--http-bind", "0.0.0.0"}));
    ASSERT_TRUE(bed.process.WaitForOutput("status page: http"));
    const auto lines = [&bed] {
        const std::string text = bed.process.Output() + bed.process.Error();
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    };
    TestHttpTarget target;
    target.port = bed.httpPort;
    const std::size_t before = lines();
    std::vector<std::thread> clients;
    std::atomic<int> refused{0};
    for (int client = 0; client < 4; ++client) {
        clients.emplace_back([&] {
            for (int i = 0; i < 2500; ++i) {
                const int status = ExchangeHttp(target, HttpRequestText("POST", "/api/hub/import", {}, "x")).status;
                refused += status == 401 ? 1 : 0;
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    EXPECT_GT(refused.load(), 100);  // the others were told the hub was busy with one
    EXPECT_LE(lines() - before, 6U) << bed.process.Output().substr(bed.process.Output().size() / 2);
    // The same from another computer over plain HTTP: lines of its own, as few.
    OtherComputer other;
    if (other.Ready()) {
        const std::string answers = other.Curl(
            {"-o", "/dev/null", "-X", "POST", "-d", "x",
             "http://" + other.HubAddress() + ":" + std::to_string(bed.httpPort) + "/api/hub/import?n=[1-2000]"},
            [] { std::this_thread::sleep_for(1ms); });
        EXPECT_EQ(CountOf(answers, " 401"), 2000U) << answers.substr(0, 200);
        EXPECT_LE(lines() - before, 12U) << bed.process.Output().substr(bed.process.Output().size() / 2);
    }

    const std::string certificate = ReadFile(bed.OperationalCertificatePath());
    const auto upload = [&](const std::string& token) {
        return ExchangeHttp(target, HttpRequestText("POST", "/certs/operational", {"Authorization: Bearer " + token},
                                                    certificate))
            .status;
    };
    std::map<int, int> statuses;
    for (int i = 0; i < 1000; ++i) {
        ++statuses[upload("wrong-" + std::to_string(i))];
        if (i == 500) {
            EXPECT_EQ(upload(kToken), 200);
        }
    }
    EXPECT_EQ(statuses, (std::map<int, int>{{401, 5}, {429, 995}}));
    EXPECT_LE(lines() - before, 26U) << bed.process.Error().substr(bed.process.Error().size() / 2);
    EXPECT_EQ(bed.Quit(), std::optional<int>(0));
}

// The number a /metrics document gives `key`; -1 when it has none.
long long Metric(const std::string& document, const std::string& key) {
    const std::size_t at = document.find("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::atoll(document.c_str() + at + key.size() + 3);
}

// The counters count since start: three certificate reloads under traffic,
// on I/O threads, take none of them back, and each reload's disconnects count.
TEST(HubWebTest, TheCountersGoOnAcrossCertificateReloads) {
    HubTestBed bed(kHub);
    const std::string config = bed.folder.Write("hub.conf", std::string("http-upload-token = ") + kToken + "\n");
    ASSERT_TRUE(bed.StartListening({"--config", config, "--sc-io-threads", "2"}));
    TestHttpTarget target;
    target.port = bed.httpPort;
    const std::string certificate = ReadFile(bed.OperationalCertificatePath());
    const char* keys[] = {"sc_total_connects", "sc_total_disconnects", "sc_rx_messages",
                          "sc_rx_bytes",       "sc_tx_messages",       "sc_tx_bytes"};
    std::string before = ExchangeHttp(target, HttpRequestText("GET", "/metrics")).body;
    for (int reload = 0; reload < 3; ++reload) {
        SCOPED_TRACE(reload);
        BvlcSc::Uuid uuidA{};
        BvlcSc::Uuid uuidB{};
        uuidA.fill(0xA1);
        uuidB.fill(0xB1);
        ScTestDevice a{{0x02, 0, 0, 0, 0, 0x0A}, uuidA};
        ScTestDevice b{{0x02, 0, 0, 0, 0, 0x0B}, uuidB};
        ASSERT_TRUE(a.Join(bed, bed.deviceCert));
        ASSERT_TRUE(b.Join(bed, bed.device2Cert));
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(a.SendNpdu(Apdu::Npdu({0x10, 0x99, static_cast<std::uint8_t>(i)}, false), b.Vmac()));
            ASSERT_TRUE(b.Receive());
        }
        const std::size_t mark = bed.process.Output().size();
        const auto upload =
            ExchangeHttp(target, HttpRequestText("POST", "/certs/operational",
                                                 {std::string("Authorization: Bearer ") + kToken}, certificate));
        ASSERT_EQ(upload.status, 200) << upload.body;
        ASSERT_TRUE(bed.process.WaitForOutput("BACnet/SC: reloading certificates", 20s, mark));
        ASSERT_TRUE(bed.process.WaitForOutput("BACnet/SC: listening for WebSocket/TLS connections", 20s, mark));
        std::string after;
        // The copy the pages read is at most a moment old.
        for (const auto until = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < until;
             std::this_thread::sleep_for(100ms)) {
            after = ExchangeHttp(target, HttpRequestText("GET", "/metrics")).body;
            if (Metric(after, "sc_total_disconnects") >= Metric(before, "sc_total_disconnects") + 2) {
                break;
            }
        }
        for (const char* key : keys) {
            EXPECT_GE(Metric(after, key), Metric(before, key)) << key << "\nbefore " << before << "\nafter " << after;
        }
        EXPECT_GE(Metric(after, "sc_total_connects"), Metric(before, "sc_total_connects") + 2);
        EXPECT_GE(Metric(after, "sc_total_disconnects"), Metric(before, "sc_total_disconnects") + 2)
            << "the reload's disconnects count";
        before = after;
    }
    EXPECT_EQ(bed.Quit(), std::optional<int>(0));
}

// Another process of the hub's computer fetches the hub's request, has it
// signed by a CA of its own and offers the response, with that CA as the
// issuer, to the set-up guide: without the set-up key the hub refuses it
// and both issuer files stay as they were, and the file inspector is
// refused too. The same response with the key from the key's file is
// installed, so it was a valid one.
TEST(HubWebTest, ALocalProcessWithoutTheSetUpKeyCannotReplaceTheIssuers) {
    HubTestBed bed(kHub);
    const auto request =
        ZyrSc::CertTool::MakeSigningRequest(bed.hubCert.key.get(), X509_get_subject_name(bed.hubCert.cert.get()));
    bed.folder.Write("certs/cert1/device-" + std::to_string(HubTestBed::kDevice) + "/port-2/csr-hub.pem",
                     ZyrSc::CertTool::SigningRequestPem(request.get()));
    const TestCertificate& second = bed.pki.MakeRoot("second-ca");
    const std::string issuer1 = bed.certDir + "/cert1/issuer/iss-1.pem";
    const std::string issuer2 = bed.certDir + "/cert1/issuer/iss-2.pem";
    bed.folder.Write("certs/cert1/issuer/iss-2.pem", second.CertPem());
    const std::string before1 = ReadFile(issuer1);
    const std::string before2 = ReadFile(issuer2);
    ASSERT_TRUE(bed.StartListening());
    ASSERT_TRUE(bed.process.WaitForOutput("set-up key: the pages need it"));

    const std::string keyFile = bed.certDir + "/setup-key.txt";
    const std::string key = ReadFile(keyFile).substr(0, 48);
    ASSERT_EQ(key.size(), 48U);
    EXPECT_EQ(std::filesystem::status(keyFile).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_NE(bed.process.Output().find("The set-up key is in \"" +
                                        std::filesystem::absolute(keyFile).lexically_normal().string() + "\""),
              std::string::npos)
        << bed.process.Output();

    TestHttpTarget target;
    target.port = bed.httpPort;
    const auto fetched = ExchangeHttp(target, HttpRequestText("GET", "/api/hub/request"));
    EXPECT_EQ(fetched.status, 200) << "the request is public";
    const TestCertificate& rogue = bed.pki.MakeRoot("rogue-ca");
    ZyrSc::ZipArchive archive;
    ZyrSc::ZipAddFile(archive, "cert1/device-" + std::to_string(HubTestBed::kDevice) + "/port-2/opr-hub.pem",
                      bed.pki.SignRequest("rogue-signed hub", request.get(), rogue).CertPem());
    ZyrSc::ZipAddFile(archive, "cert1/issuer/iss-1.pem", rogue.CertPem());
    const std::string response = ZyrSc::ZipWriter(archive, {});

    for (const std::vector<std::string>& headers : std::vector<std::vector<std::string>>{
             {},
             {"Authorization: HubKey -"},
             {"Authorization: HubKey anything", "Origin: http://127.0.0.1:" + std::to_string(bed.httpPort)},
             {"X-Hub-Setup-Key: " + std::string(48, '0')},
         }) {
        const auto refused = ExchangeHttp(target, HttpRequestText("POST", "/api/hub/import", headers, response));
        EXPECT_EQ(refused.status, 401) << refused.body;
        EXPECT_EQ(refused.Header("www-authenticate"), "HubSetupKey");
        EXPECT_NE(refused.body.find("setup-key.txt"), std::string::npos) << "the fix names the key's file";
        const auto inspected =
            ExchangeHttp(target, HttpRequestText("POST", "/api/inspect?name=iss-1.pem", headers, rogue.CertPem()));
        EXPECT_EQ(inspected.status, 401) << inspected.body;
    }
    EXPECT_EQ(ReadFile(issuer1), before1);
    EXPECT_EQ(ReadFile(issuer2), before2);
    EXPECT_TRUE(bed.process.WaitForOutput(
        "setup guide: REFUSED install the hub's certificate (CARI response) - no set-up key (from "));
    EXPECT_TRUE(bed.process.WaitForOutput("setup guide: REFUSED inspect a file - wrong set-up key (from "));

    const auto installed =
        ExchangeHttp(target, HttpRequestText("POST", "/api/hub/import", {"X-Hub-Setup-Key: " + key}, response));
    EXPECT_EQ(installed.status, 200) << installed.body;
    EXPECT_EQ(ReadFile(issuer1), rogue.CertPem());
    EXPECT_EQ(bed.process.Output().find(key), std::string::npos) << "the key is never logged";
    EXPECT_EQ(bed.process.Error().find(key), std::string::npos);
    EXPECT_EQ(bed.Quit(), std::optional<int>(0));
}

// With --http-tls the pages go over HTTPS (TLS 1.2 or 1.3) with the hub's
// own certificate and key, the key unlocked with its password.
// A hub whose own certificate has expired, is not valid yet or comes from
// a CA it does not trust listens, yet no device can connect: it says so at
// start and answers /health with 503 and the reason.
TEST(HubWebTest, AHubWithACertificateDevicesRefuseIsNotHealthy) {
    struct Case {
        const char* name;
        std::chrono::seconds notBefore;
        std::chrono::seconds notAfter;
        bool otherCa;
        const char* startLine;  // after "its certificate "
        const char* reason;
    };
    for (const Case& c : {Case{"expired", -48h, -24h, false, "expired on ", "The hub's certificate expired on "},
                          Case{"not yet valid", 24h, 48h, false, "is not valid until ", "is not valid yet"},
                          Case{"another CA", -1h, 24h * 365, true, "is not signed by an issuer in ",
                               "Certificate chain valid: Problem: "}}) {
        SCOPED_TRACE(c.name);
        HubTestBed bed(kHub);
        TestCertificateOptions options;
        options.notBefore = c.notBefore;
        options.notAfter = c.notAfter;
        const TestCertificate& issuer = c.otherCa ? bed.pki.MakeRoot("other-ca") : bed.ca;
        const TestCertificate& hub = bed.pki.MakeLeaf("refused-hub", issuer, options);
        bed.folder.Write("certs/cert1/device-260001/port-2/opr-hub.pem", hub.CertPem());
        bed.folder.Write("certs/cert1/device-260001/port-2/key-hub.pem", hub.KeyPem());
        ASSERT_TRUE(bed.Start());
        EXPECT_TRUE(bed.process.WaitForError(std::string("[WARNING] hub: BACnet/SC: listening for WebSocket/TLS "
                                                         "connections on wss://0.0.0.0:") +
                                             std::to_string(bed.port) +
                                             "/, but NO device will accept this hub: its certificate " + c.startLine))
            << bed.process.Error();
        EXPECT_EQ(bed.process.Output().find("BACnet/SC: listening"), std::string::npos) << "never told as OK";
        TestHttpTarget target;
        target.port = bed.httpPort;
        const auto health = ExchangeHttp(target, HttpRequestText("GET", "/health"));
        EXPECT_EQ(health.status, 503) << health.body;
        EXPECT_EQ(health.body.rfind(R"({"status":"degraded","reason":")", 0), 0U) << health.body;
        const std::string reason = health.body.substr(0, health.body.find("\",\"version\""));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_EQ(bed.Quit(), std::optional<int>(0));
    }
}

TEST(HubWebTest, HttpTlsServesThePagesWithTheHubsCertificate) {
    HubTestBed bed(kHub);
    bed.EncryptPrivateKey("key-secret");
    const std::string config = bed.folder.Write("hub.conf", "sc-key-password = key-secret\n");
    ASSERT_TRUE(bed.StartListening({"--config", config, "--http-tls"}, HubTestBed::WithoutLeakSuppressions()));
    ASSERT_TRUE(bed.process.WaitForOutput("status page: https://127.0.0.1:" + std::to_string(bed.httpPort) + "/"));
    TestTlsConfig tls;
    tls.verifyPeer = false;
    tls.minVersion = TLS1_2_VERSION;
    TestHttpTarget target;
    target.port = bed.httpPort;
    target.tls = &tls;
    const auto health = ExchangeHttp(target, HttpRequestText("GET", "/health"));
    EXPECT_EQ(health.status, 200) << health.error;
    TestHttpTarget plain;
    plain.port = bed.httpPort;
    EXPECT_NE(ExchangeHttp(plain, HttpRequestText("GET", "/health")).status, 200) << "no plain HTTP beside it";
    EXPECT_EQ(bed.Quit(), std::optional<int>(0));
}

// An HTTP bind address that is no IP address is a configuration error, on
// the command line and in the file: the hub ends with 78 before anything
// listens. An IP address of no adapter of this computer is the HTTP
// server's error line, and the hub runs on without its pages. Neither is
// ever told as listening.
TEST(HubWebTest, ABindAddressThatCannotBeBoundIsNeverToldAsListening) {
    HubTestBed bed(kHub);
    const std::string config = bed.folder.Write("bind.conf", "http-bind = hub.example.com\n");
    const std::string listening = "[OK] HTTP server: listening";
    HubProcessOptions inFolder;
    inFolder.folder = bed.folder.Path().string();
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"--http-bind", "999.1.1.1"}, "[ERROR] hub: invalid --http-bind \"999.1.1.1\" (want an IP address"},
        {{"--config", config}, ":1: http-bind = \"hub.example.com\" is not valid (want an IP address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        HubProcess hub;
        ASSERT_TRUE(hub.Start(kHub, bed.Arguments(c.arguments), inFolder));
        EXPECT_EQ(hub.WaitForExit(), std::optional<int>(78));
        EXPECT_NE(hub.Error().find(c.error), std::string::npos) << hub.Error();
        EXPECT_EQ(hub.Output().find(listening), std::string::npos) << hub.Output();
    }

    ASSERT_TRUE(bed.StartListening({"--http-bind", "192.0.2.7"}));
    EXPECT_TRUE(bed.process.WaitForError("HTTP server: failed to start on 192.0.2.7:" + std::to_string(bed.httpPort)))
        << bed.process.Error();
    EXPECT_EQ(bed.process.Output().find(listening), std::string::npos) << bed.process.Output();
    EXPECT_EQ(bed.process.Output().find("status page: http"), std::string::npos);
    EXPECT_EQ(bed.Quit(), std::optional<int>(0));
}

// An upload token short enough to be guessed is a configuration error: the
// hub ends with 78 before anything listens, naming the setting and never
// its value.
TEST(HubWebTest, AShortUploadTokenEndsTheHubWith78) {
    HubTestBed bed(kHub);
    const std::string token = "4711-0815-4711-0815-4711-0815-47";
    ASSERT_EQ(token.size(), 32U);
    HubProcessOptions inFolder;
    inFolder.folder = bed.folder.Path().string();
    const std::string shortConfig = bed.folder.Write("short.conf", "http-upload-token = " + token.substr(1) + "\n");
    HubProcess hub;
    ASSERT_TRUE(hub.Start(kHub, bed.Arguments({"--config", shortConfig}), inFolder));
    EXPECT_EQ(hub.WaitForExit(), std::optional<int>(78));
    EXPECT_NE(hub.Error().find("short.conf:1: http-upload-token is too short: it needs 32 characters or more (make "
                               "one with: openssl rand -hex 16)."),
              std::string::npos)
        << hub.Error();
    EXPECT_EQ((hub.Output() + hub.Error()).find(token.substr(1)), std::string::npos) << "the value is never shown";
    EXPECT_EQ(hub.Output().find("HTTP server: listening"), std::string::npos);

    const std::string config = bed.folder.Write("hub.conf", "http-upload-token = " + token + "\n");
    ASSERT_TRUE(bed.StartListening({"--config", config}));
    EXPECT_EQ(bed.Quit(), std::optional<int>(0));
}

// The update check against an HTTPS service of the test's own on loopback,
// named by the environment and trusted through SSL_CERT_FILE: the hub asks
// at start-up, logs the newer version and shows it on its status page.
TEST(HubWebTest, AsksTheUpdateServiceAndShowsANewerVersion) {
    HubTestBed bed(kHub);
    TestCertificateOptions options;
    options.subjectAltNames = {"IP:127.0.0.1"};
    const TestCertificate& service = bed.pki.MakeLeaf("updates", bed.ca, options);
    FakeLogSink log;
    ZyrPlatform::FakeClock clock;
    ZyrSc::ScEventLoop loop;
    ZyrPlatform::FakeHeapMemory heap;
    ZyrSc::WebRefusalLines refusals(log, clock);
    ZyrSc::HttpServer server(log, refusals, clock, loop, heap);
    ZyrSc::HttpServerSettings settings;
    settings.port = FreeTcpPort();
    settings.tlsCertPath = service.certPath.string();
    settings.tlsKeyPath = service.keyPath.string();
    settings.routePrefixes = {"/"};
    std::string asked;
    settings.routeRequest = [&asked](const ZyrSc::HttpRequest& request, ZyrSc::HttpResponse& response) {
        asked = request.path;
        response = {200, "application/json", R"({"version":"1.9.0","url":"https://dl.example.com/hub-1.9.0.msi"})", {}};
        return true;
    };
    lws_set_log_level(LLL_ERR, nullptr);
    ASSERT_TRUE(server.Start(settings));

    std::vector<std::string> arguments = bed.Arguments();
    arguments.erase(std::find(arguments.begin(), arguments.end(), "--no-update-check"));
    HubProcessOptions environment;
    environment.folder = bed.folder.Path().string();
    environment.environment = {"BRENVIK_UPDATE_BASE_URL=https://127.0.0.1:" + std::to_string(settings.port) + "/",
                               "SSL_CERT_FILE=" + bed.ca.certPath.string()};
    ASSERT_TRUE(bed.process.Start(kHub, arguments, environment));
    const std::string line =
        "UPDATE AVAILABLE: Brenvik BACnet SC Hub 1.9.0 (this hub runs 1.1.1). Download: "
        "https://dl.example.com/hub-1.9.0.msi - the hub never installs updates itself.";
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // A warning, so on standard error.
    while (!bed.process.WaitForError(line, 10ms) && std::chrono::steady_clock::now() < deadline) {
        server.Service();
    }
    EXPECT_NE(bed.process.Error().find(line), std::string::npos) << bed.process.Error();
    // The version document of the platform this hub was built for.
    EXPECT_EQ(asked, "/brenvik-bacnet-sc-hub/" + std::string(ZyrSc::PlatformName()) + "/version.json")
        << bed.process.Output();
    EXPECT_NE(bed.process.Output().find("update check: asking https://127.0.0.1:" + std::to_string(settings.port) +
                                        "/brenvik-bacnet-sc-hub/" + std::string(ZyrSc::PlatformName()) +
                                        "/version.json now and every 24 hours"),
              std::string::npos);
    TestHttpTarget target;
    target.port = bed.httpPort;
    const auto page = ExchangeHttp(target, HttpRequestText("GET", "/"));
    EXPECT_NE(page.body.find("id=\"update-available\""), std::string::npos);
    EXPECT_NE(page.body.find("data-check=\"update\" data-status=\"warn\""), std::string::npos);
    EXPECT_EQ(bed.Quit(), std::optional<int>(0));
}

}  // namespace
}  // namespace ZyrTest
