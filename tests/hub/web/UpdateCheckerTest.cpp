/*
 * Tests the update check in layers: comparing versions and judging the service's answer, the
 * checker with its own thread on a fake client, and the libcurl client against a real HTTPS server
 * on loopback. Check() runs one check on the calling thread and needs no waiting, while the
 * threaded tests poll PollResult() under a limit of rounds. The server of HttpsBed moves only when
 * Service() is called, so a request must run on another thread while the test's thread services
 * it. The last test joins the checker, the real client and that server.
 */
#include "hub/web/UpdateChecker.h"

#include <gtest/gtest.h>
#include <libwebsockets.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "hub/web/HttpServer.h"
#include "hub/web/VersionDocument.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeHeapMemory.h"
#include "platform/posix/CurlHttpClient.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/ScTransportTestBed.h"
#include "tests/support/TestPki.h"

namespace ZyrTest {
namespace {

using ZyrSc::UpdateCheckState;
using ZyrSc::VersionDocument;

// Answers every request with the canned result; `hold` keeps a request
// waiting until released, as a slow network would.
class FakeHttpClient final : public ZyrPlatform::HttpClient {
public:
    // In order: whether an answer came at all, the HTTP status, the body and the error text. Tests
    // set it before the request that is to receive it.
    ZyrPlatform::HttpClientResult answer{true, 200, R"({"version":"1.1.1"})", ""};
    std::vector<ZyrPlatform::HttpClientRequest> requests;
    // Set before the checker starts, when no other thread reads it; from then on it changes only
    // through Release(), under the mutex.
    bool hold = false;

    // Records and counts the request before it waits, so that WaitForRequests() can see one that
    // is still held.
    ZyrPlatform::HttpClientResult Request(const ZyrPlatform::HttpClientRequest& request) override {
        std::unique_lock lock(mutex_);
        requests.push_back(request);
        ++started_;
        // Tests waiting for a count and requests waiting for their release share one condition
        // variable. notify_all wakes both kinds; notify_one might wake only the one whose
        // condition is still false.
        changed_.notify_all();
        // The wait gives up the mutex while it sleeps, so Release() and Started() can get in
        // during a held request.
        changed_.wait(lock, [this] { return !hold; });
        return answer;
    }
    void Release() {
        const std::lock_guard lock(mutex_);
        hold = false;
        changed_.notify_all();
    }
    // Counts from the client's construction, so 2 means the second request overall, not two more.
    // It returns at once if the count is already reached, and it has no time limit: a request that
    // doesn't come blocks the test.
    void WaitForRequests(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_ >= count; });
    }
    int Started() {
        const std::lock_guard lock(mutex_);
        return started_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int started_ = 0;
};

ZyrSc::UpdateCheckSettings Settings(const std::string& baseUrl = "https://updates.example.com") {
    ZyrSc::UpdateCheckSettings settings;
    settings.baseUrl = baseUrl;
    settings.version = "1.1.1";
    settings.userAgent = "Brenvik-BACnet-SC-Hub/1.1.1 (" + std::string(ZyrSc::PlatformName()) + ")";
    return settings;
}

// Makes a new client for each call, so no case sees the requests or the answer of another.
// `current` stands for the running version that the document's version is compared with.
ZyrSc::UpdateCheckResult Check(const std::string& body, int status = 200, const std::string& current = "1.1.1") {
    FakeHttpClient client;
    client.answer = {true, status, body, ""};
    ZyrSc::UpdateCheckSettings settings = Settings();
    settings.version = current;
    return ZyrSc::UpdateChecker::CheckOnce(client, settings);
}

TEST(VersionDocument, ComparesVersionsAsNumbersWithPreReleasesBeforeTheirRelease) {
    struct Case {
        std::string current;
        std::string latest;
        bool newer;
    };
    for (const Case& c : std::vector<Case>{{"1.1.1", "1.10", true},
                                           {"1.1.1", "1.1.1.0", false},
                                           {"1.1.1", "1.1.1-rc1", false},
                                           {"1.2.0-beta", "1.2.0", true},
                                           {"1.2.0-beta", "1.2.0-rc", false},
                                           {"1.2.0", "V1.2.0+build.7", false},
                                           {"1.2.0", "v1.2.1", true},
                                           {"2", "10", true},
                                           {"1.2", "1.2.3-", false}}) {
        EXPECT_EQ(VersionDocument::IsNewer(c.current, c.latest), c.newer) << c.current << " " << c.latest;
    }
}

TEST(VersionDocument, ACheckJudgesTheAnswerAndTheDocument) {
    EXPECT_EQ(Check(R"({"version":"V1.1.1+build.7"})").state, UpdateCheckState::UpToDate);
    EXPECT_EQ(Check(R"({"version":2})").state, UpdateCheckState::Available) << "a number reads as its text";
    const auto available = Check(R"({"version":"1.2.0","url":"https://dl.example.com/hub-1.2.0.msi",)"
                                 R"("file":"hub-1.2.0.msi","sha256":")" +
                                 std::string(64, 'A') + "\"}");
    EXPECT_EQ(available.state, UpdateCheckState::Available);
    EXPECT_EQ(available.latest, "1.2.0");
    EXPECT_EQ(available.url, "https://dl.example.com/hub-1.2.0.msi");
    EXPECT_EQ(available.file, "hub-1.2.0.msi");
    // The checksum keeps the letter case in which it was sent.
    EXPECT_EQ(available.sha256, std::string(64, 'A'));
    EXPECT_EQ(available.versionUrl, "https://updates.example.com/brenvik-bacnet-sc-hub/" +
                                        std::string(ZyrSc::PlatformName()) + "/version.json");

    // The link used when the document's own can't be: the service's "latest" address for this
    // platform. Plain http, a space, an angle bracket and another scheme each lead to it.
    const std::string fallback =
        "https://updates.example.com/brenvik-bacnet-sc-hub/" + std::string(ZyrSc::PlatformName()) + "/latest";
    for (const std::string url : {"http://dl.example.com/x", "https://dl.example.com/a b", "https://dl.example.com/<x>",
                                  "javascript:alert(1)"}) {
        EXPECT_EQ(Check(R"({"version":"1.2.0","url":")" + url + "\"}").url, fallback) << url;
    }
    // Exactly 64 hex digits are taken. The first two have one too few and one too many; the third
    // has the right length, but its last character is no hex digit. Each leaves the checksum empty
    // instead of passing a doubtful one on.
    for (const std::string& sha : {std::string(63, 'a'), std::string(65, 'a'), std::string(63, 'a') + "g"}) {
        EXPECT_EQ(Check(R"({"version":"1.2.0","sha256":")" + sha + "\"}").sha256, "") << sha;
    }

    struct Failure {
        std::string body;
        int status;
        std::string error;
    };
    const std::string noVersion = "the update service's answer has no usable version number";
    const std::string notObject = "the update service's answer is not a JSON object";
    // The unusable versions are one with an empty pre-release, one with an empty part, one with
    // five parts, one with a part of ten digits and one of 41 characters. Text behind the closing
    // brace spoils the whole document, even though the object before it is well formed. A 404 has
    // its own wording, since it is the answer while nothing is published.
    for (const Failure& f : std::vector<Failure>{
             {R"({"version":"1.2.3-"})", 200, noVersion},
             {R"({"version":"1..2"})", 200, noVersion},
             {R"({"version":"1.2.3.4.5"})", 200, noVersion},
             {R"({"version":"1.1234567890"})", 200, noVersion},
             {R"({"version":")" + std::string(39, '1') + ".1\"}", 200, noVersion},
             {R"({"url":"https://x"})", 200, noVersion},
             {R"(["1.2"])", 200, notObject},
             {R"({"version":"1.2"} x)", 200, notObject},
             {"", 404, "the update service answered HTTP 404 (no version published for this platform yet)"},
             {"", 500, "the update service answered HTTP 500"},
         }) {
        const auto result = Check(f.body, f.status);
        EXPECT_EQ(result.state, UpdateCheckState::Failed) << f.body;
        EXPECT_EQ(result.error, f.error) << f.body;
    }

    FakeHttpClient client;
    // The slashes at the end of the base address are dropped before the path is added, so three of
    // them still give a single one.
    const auto result = ZyrSc::UpdateChecker::CheckOnce(client, Settings("https://updates.example.com///"));
    ASSERT_EQ(client.requests.size(), 1U);
    const auto& request = client.requests.front();
    EXPECT_EQ(result.versionUrl, "https://updates.example.com/brenvik-bacnet-sc-hub/" +
                                     std::string(ZyrSc::PlatformName()) + "/version.json");
    // The request carries a query that the reported versionUrl leaves out. Only the start is
    // compared, because the value behind the equals sign is not pinned.
    EXPECT_EQ(request.url.rfind(result.versionUrl + "?_cb=", 0), 0U) << request.url;
    EXPECT_EQ(request.maxBytes, 16384U);
    EXPECT_EQ(request.headers, (std::vector<std::pair<std::string, std::string>>{{"Accept", "application/json"},
                                                                                 {"Cache-Control", "no-cache"}}));
    EXPECT_EQ(request.userAgent, "Brenvik-BACnet-SC-Hub/1.1.1 (" + std::string(ZyrSc::PlatformName()) + ")");
}

TEST(UpdateChecker, ReportsEachCheckOnceAndTakesRequestsForAnother) {
    FakeHttpClient client;
    // Holding the first request keeps the check under way for as long as the test needs, so the
    // checks before Release() don't race with the worker thread.
    client.hold = true;
    ZyrSc::UpdateChecker checker(client);
    ZyrSc::UpdateCheckResult result;
    checker.Start(Settings());
    client.WaitForRequests(1);
    EXPECT_FALSE(checker.PollResult(result)) << "never for the initial state";
    EXPECT_TRUE(checker.Status().checking);
    EXPECT_TRUE(checker.RequestCheckNow()) << "answered by the check under way";
    client.Release();
    // Waits at most about 10 seconds, 2000 rounds of 5 ms. The call that returns true also takes
    // the result, which is why the next PollResult() is false.
    for (int i = 0; i < 2000 && !checker.PollResult(result); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(result.state, UpdateCheckState::UpToDate);
    EXPECT_FALSE(checker.PollResult(result));
    // The request made during the held check joined it and queued no second one.
    EXPECT_EQ(client.Started(), 1) << "no further check was started";
    EXPECT_TRUE(checker.RequestCheckNow());
    client.WaitForRequests(2);
    checker.Stop();
    // A stopped checker refuses the request, so a caller can tell that no check will follow.
    EXPECT_FALSE(checker.RequestCheckNow());

    checker.ConfigureOff(Settings());
    EXPECT_EQ(checker.Status().state, UpdateCheckState::Off);
    EXPECT_FALSE(checker.RequestCheckNow());
    EXPECT_EQ(ZyrSc::UpdateChecker::StatusJson(checker.Status(), "1.1.1"),
              R"({"state":"off","checking":false,"current":"1.1.1","latest":"","url":"","checkedAt":"","error":""})");
}

// The HTTP client on libcurl against an HTTPS server of the test's own PKI on loopback.
struct HttpsBed {
    // The order carries dependencies: site is signed by ca, both refer to certificates made by
    // pki, and the server is built from the members above it. pki comes first and so is destroyed
    // last.
    TestPki pki;
    const TestCertificate& ca = pki.MakeRoot("ca");
    const TestCertificate& site = pki.MakeLeaf("site", ca, SiteOptions("IP:127.0.0.1"));
    FakeLogSink log;
    ZyrPlatform::FakeClock clock;
    ZyrSc::ScEventLoop loop;
    ZyrPlatform::FakeHeapMemory heap;
    ZyrSc::WebRefusalLines refusals{log, clock};
    ZyrSc::HttpServer server{log, refusals, clock, loop, heap};
    // Picked once, so that a server started again with another certificate is still found under
    // the same Url().
    std::uint16_t port = FreeTcpPort();
    // The route copies it at each request, so a test can change it between two fetches without
    // starting the server again.
    ZyrSc::HttpResponse answer;
    ZyrPlatform::CurlHttpClient client;

    static TestCertificateOptions SiteOptions(const std::string& name) {
        TestCertificateOptions options;
        options.subjectAltNames = {name};
        return options;
    }

    // Without an argument the server gets `site`. SSL_CERT_FILE makes the test's own root the one
    // the client trusts; it belongs to the whole process, so the destructor takes it away again
    // for the tests that follow.
    explicit HttpsBed(const TestCertificate* serverCert = nullptr) {
        lws_set_log_level(LLL_ERR, nullptr);
        ::setenv("SSL_CERT_FILE", ca.certPath.c_str(), 1);
        Serve(serverCert != nullptr ? *serverCert : site);
    }
    ~HttpsBed() { ::unsetenv("SSL_CERT_FILE"); }

    // Can be called on a running server to change its certificate. ASSERT_TRUE needs a function
    // that returns void, so it can't stand in the constructor; a failure here leaves only this
    // function, and the caller goes on.
    void Serve(const TestCertificate& certificate) {
        ZyrSc::HttpServerSettings settings;
        settings.port = port;
        settings.tlsCertPath = certificate.certPath.string();
        settings.tlsKeyPath = certificate.keyPath.string();
        settings.routePrefixes = {"/"};
        settings.routeRequest = [this](const ZyrSc::HttpRequest&, ZyrSc::HttpResponse& response) {
            response = answer;
            return true;
        };
        ASSERT_TRUE(server.Start(settings));
    }
    std::string Url(const std::string& path = "/v.json") const {
        return "https://127.0.0.1:" + std::to_string(port) + path;
    }
    // The request on a thread of its own while this one services the server.
    ZyrPlatform::HttpClientResult Fetch(ZyrPlatform::HttpClientRequest request) {
        // The request is copied into the task, and the client runs on that task's thread while
        // this thread keeps the server.
        auto pending = std::async(std::launch::async, [this, request] { return client.Request(request); });
        // Each round waits up to 1 ms and then lets the server work. Without Service() the TLS
        // handshake would not move and the fetch would end in its timeout.
        while (pending.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
            server.Service();
        }
        return pending.get();
    }
    ZyrPlatform::HttpClientResult Fetch(const std::string& url, std::uint64_t maxBytes = 65536) {
        ZyrPlatform::HttpClientRequest request;
        request.url = url;
        request.maxBytes = maxBytes;
        request.timeoutMs = 5000;
        return Fetch(request);
    }
};

TEST(CurlHttpClient, ReturnsWholeAnswersAndRefusesWhatItMustNot) {
    HttpsBed bed;
    bed.answer.status = 200;
    // The body is exactly as long as the default limit of 65536 and is taken whole. With a limit
    // of 65535 the same body is one byte too long and the fetch fails.
    bed.answer.body = std::string(65536, 'v');
    auto result = bed.Fetch(bed.Url());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body.size(), 65536U) << "exactly maxBytes is taken";
    result = bed.Fetch(bed.Url(), 65535);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "the answer is larger than 65535 bytes");

    // Nothing is expected to answer at the target, so a client that followed the redirect would
    // bring back something other than the 302.
    bed.answer = {302, "text/plain", "moved", {{"location", "https://127.0.0.1:1/elsewhere"}}};
    result = bed.Fetch(bed.Url());
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.status, 302) << "a redirect comes back as it is";
    bed.answer = {404, "text/plain", "nothing here", {}};
    result = bed.Fetch(bed.Url());
    // `ok` says that an answer arrived, not that it was a good one; the caller has to look at the
    // status.
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.status, 404);
    EXPECT_EQ(result.body, "nothing here");

    result = bed.Fetch("http://192.168.1.10/version.json");
    EXPECT_EQ(result.error, "plain http is only allowed to this computer (127.0.0.1); use https");
    result = bed.Fetch("ftp://127.0.0.1/x");
    EXPECT_EQ(result.error, "not an http(s) URL: ftp://127.0.0.1/x");

    ::setenv("SSL_CERT_FILE", bed.pki.MakeRoot("other").certPath.c_str(), 1);
    // The variable now names a root that did not sign the server's certificate. The same client
    // object refuses the server it accepted before, so the setting takes effect for each new
    // request.
    result = bed.Fetch(bed.Url());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "the server's certificate is not from a trusted authority");
}

TEST(CurlHttpClient, TellsAServerCertificateForAnotherNameAndAServerThatNeverAnswers) {
    HttpsBed bed;
    // Signed by the root the client trusts, so the name is the only thing wrong and the error
    // can't come from the issuer.
    const TestCertificate& other = bed.pki.MakeLeaf("other-site", bed.ca, HttpsBed::SiteOptions("DNS:other.example"));
    bed.Serve(other);
    auto result = bed.Fetch(bed.Url());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "the server's certificate is for another name");

    bed.server.Stop();  // the port still accepts at the TCP level below: a listener that never answers
    // The socket listens but accept() is not called. The system completes the TCP connection from
    // the backlog, so the client connects and then waits for a TLS reply that doesn't come.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(bed.port);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(silent, 4), 0);
    // Built by hand because the shorter Fetch() fixes the timeout at 5000 ms; 300 ms keeps the
    // test quick.
    ZyrPlatform::HttpClientRequest request;
    request.url = bed.Url();
    request.timeoutMs = 300;
    result = bed.Fetch(request);
    EXPECT_EQ(result.error, "timed out");
    ::close(silent);
}

TEST(UpdateChecker, AsksAnHttpsServiceOnItsThreadAndKeepsTheVerdict) {
    HttpsBed bed;
    bed.answer = {200, "application/json", R"({"version":"1.2.0","url":"https://dl.example.com/1.2.0"})", {}};
    // Declared after the bed and so destroyed before it, since it uses the bed's client.
    ZyrSc::UpdateChecker checker(bed.client);
    checker.Start(Settings("https://127.0.0.1:" + std::to_string(bed.port) + "/"));
    ZyrSc::UpdateCheckResult result;
    // The checker fetches on its own thread, so this one has to service the server between two
    // polls. With 20000 rounds of at least 1 ms the limit is 20 seconds or more.
    for (int i = 0; i < 20000 && !checker.PollResult(result); ++i) {
        bed.server.Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(result.state, UpdateCheckState::Available) << result.error;
    EXPECT_EQ(result.latest, "1.2.0");
    // Taking the result through PollResult() does not clear the state that Status() reports.
    EXPECT_EQ(checker.Status().state, UpdateCheckState::Available);
    checker.Stop();
}

}  // namespace
}  // namespace ZyrTest
