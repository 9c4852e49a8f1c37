/*
 * Drives a real HTTP server over sockets and checks its answers, what its hooks receive, and the
 * lines it logs. A bed owns the server with its fake clock, log and heap. In most tests the client
 * calls the server's service function while it waits, so both ends share one thread and nothing
 * moves unless somebody pumps. Time limits and rate limits follow the fake clock, which stands
 * still until a test advances it, while loops that wait for sockets are bounded by passes or real
 * time. Settings reach the server only through Start, so a test edits them first and starts, or
 * starts again, afterwards.
 */
#include "hub/web/HttpServer.h"

#include <gtest/gtest.h>
#include <libwebsockets.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/SocketAddress.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeHeapMemory.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/NoDescriptorsLeft.h"
#include "tests/support/OtherComputer.h"
#include "tests/support/ProcessFootprint.h"
#include "tests/support/ScTransportTestBed.h"
#include "tests/support/TestHttpExchange.h"
#include "tests/support/TestPki.h"
#include "tests/support/TestSockets.h"
#include "tests/support/TextCount.h"

namespace ZyrTest {
namespace {

// The bed configures this value and Upload sends it by default, so a plain Upload call is
// authorised unless a test passes another header.
constexpr const char* kToken = "s3cret-upload-token-of-32-characters";

// An HTTP server on a free loopback port with hooks that answer and record,
// serviced while the test's client waits.
struct HttpServerBed {
    // The log, clock, loop and heap come before the refusal lines and the server because those are
    // built on them. Members are destroyed in reverse order, so the server goes while what it uses
    // still exists.
    FakeLogSink log;
    ZyrPlatform::FakeClock clock;
    ZyrSc::ScEventLoop loop;
    ZyrPlatform::FakeHeapMemory heap;
    ZyrSc::WebRefusalLines refusals{log, clock};
    ZyrSc::HttpServer server{log, refusals, clock, loop, heap};
    ZyrSc::HttpServerSettings settings;
    // Chosen once per bed, so that a second Start of the same bed listens on the same port and
    // Target stays right.
    std::uint16_t port = FreeTcpPort();
    // Read by the health hook at each request, so a test can flip it while the server runs,
    // without another Start.
    bool healthy = true;
    // Holds each request the hook was asked about, including the one it declines. A POST's hook
    // runs on the server's worker, so read this only after the answer has arrived.
    std::vector<ZyrSc::HttpRequest> routed;
    std::vector<std::string> stored;  // "slot:size" of every upload handed on
    // What the upload hook returns, which becomes the HTTP status. It also picks the message: 200
    // gives "saved", anything else the reason for a refusal.
    int storeStatus = 200;

    // Several hooks capture this bed by pointer, so a bed must stay where it was built and must
    // not be copied or moved.
    HttpServerBed() {
        // The log level of libwebsockets is process-wide; limiting it to errors keeps its notices
        // out of the test output.
        lws_set_log_level(LLL_ERR, nullptr);
        settings.port = port;
        settings.uploadToken = kToken;
        settings.buildStatusPage = [] { return std::string("<!doctype html><title>hub</title>"); };
        // The flag alone decides between 200 and 503; the returned text is sent as the body either
        // way.
        settings.buildHealth = [this](bool& ok) {
            ok = healthy;
            return std::string(healthy ? "{\"status\":\"ok\"}" : "{\"status\":\"degraded\"}");
        };
        settings.buildMetrics = [] { return std::string("{\"sc_rx_messages\":7}"); };
        settings.lookupSlot = [](const std::string& slot) { return slot == "operational" || slot == "issuer1"; };
        // The message ends up in the log line of a saved upload and in the body of a refused one.
        settings.storeUpload = [this](const std::string& slot, const std::string& body, std::string& message) {
            // Recorded before the status is looked at, so a refused upload counts too. A missing
            // entry therefore means the server turned the upload away without asking the hook.
            stored.push_back(slot + ":" + std::to_string(body.size()));
            message = storeStatus == 200 ? "saved" : "a BACnet change waits";
            return storeStatus;
        };
        // The match is on the leading text alone: "/setup" also takes "/setupx", while "/api/"
        // leaves "/api" out because of its closing slash.
        settings.routePrefixes = {"/setup", "/api/", "/status.js"};
        settings.routeRequest = [this](const ZyrSc::HttpRequest& request, ZyrSc::HttpResponse& response) {
            routed.push_back(request);
            // Returning false says the hook has no answer, and the server then sends its own short
            // 404. The request is already recorded by then.
            if (request.path == "/setup/none") {
                return false;
            }
            response.status = 200;
            // Echoes the method and body size as the hook saw them, so a test can tell from the
            // answer alone what reached it: a POST of "x" gives "routed POST 1".
            response.body = "routed " + request.method + " " + std::to_string(request.body.size());
            response.headers = {{"cache-control", "no-store"}};
            return true;
        };
    }

    bool Start() { return server.Start(settings); }
    // The pump is what lets one thread play both sides: the client calls it while it waits, and
    // each call gives the server a pass. It refers to the bed, so a target must not outlive it.
    TestHttpTarget Target() {
        TestHttpTarget target;
        target.port = port;
        target.pump = [this] { server.Service(); };
        return target;
    }
    TestHttpAnswer Send(const std::string& request) { return ExchangeHttp(Target(), request); }
    TestHttpAnswer Get(const std::string& path) { return Send(HttpRequestText("GET", path)); }
    // An empty authorization still sends the header line, only without a value, and the server
    // judges that like a wrong token.
    TestHttpAnswer Upload(const std::string& path, const std::string& body,
                          const std::string& authorization = std::string("Bearer ") + kToken) {
        return Send(HttpRequestText("POST", path, {"Authorization: " + authorization}, body));
    }
};

// 100 octets lie within the accepted upload sizes of 64 to 65536. The content does not matter,
// because the bed's hook looks only at the size.
const std::string kCertificate(100, 'c');

// Checks the routes that need no routing hook, then the fallback for paths that match nothing. The
// last part restarts the same server without a page builder, which turns "/" into such a path.
TEST(HttpServer, BuiltInRoutesAnswerWithTheirStatusHeadersAndBody) {
    HttpServerBed bed;
    ASSERT_TRUE(bed.Start());
    const auto page = bed.Get("/");
    ASSERT_TRUE(page.complete) << page.error;
    EXPECT_EQ(page.statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(page.body, "<!doctype html><title>hub</title>");
    const std::vector<std::pair<std::string, std::string>> pageHeaders{
        {"content-type", "text/html; charset=utf-8"},
        {"content-length", "33"},
        {"content-security-policy",
         "default-src 'none'; script-src 'self'; style-src 'unsafe-inline'; img-src data:; connect-src 'self'; "
         "form-action 'none'; frame-ancestors 'none'; base-uri 'none'"},
        {"x-content-type-options", "nosniff"},
        {"cache-control", "no-store"},
        {"connection", "close"}};
    // Compares the whole list, so an extra header, a missing one or a changed order fails here.
    // The length of 33 is that of the page text built by the bed.
    EXPECT_EQ(page.headers, pageHeaders);

    struct Case {
        std::string path;
        int status;
        std::string contentType;
        std::string body;
    };
    const std::string notFound = "not found. Try GET /, GET /health, GET /metrics, or POST /certs/<slot>.\n";
    // The query is cut off before the path is matched, so "/health?verbose=1" is still the health
    // route. "/statusXjs" shows that the dot in "/status.js" is taken literally and not as a
    // pattern.
    for (const Case& c : std::vector<Case>{
             {"/health?verbose=1", 200, "application/json", "{\"status\":\"ok\"}"},
             {"/metrics", 200, "application/json", "{\"sc_rx_messages\":7}"},
             {"/certs/operational", 404, "text/plain", notFound},  // a slot is never read back
             {"/api", 404, "text/plain", notFound},                // not under "/api/"
             {"/statusXjs", 404, "text/plain", notFound},
         }) {
        const auto answer = bed.Get(c.path);
        EXPECT_EQ(answer.status, c.status) << c.path;
        EXPECT_EQ(answer.Header("content-type"), c.contentType) << c.path;
        EXPECT_EQ(answer.Header("content-length"), std::to_string(c.body.size())) << c.path;
        EXPECT_EQ(answer.Header("connection"), "close") << c.path;
        EXPECT_EQ(answer.body, c.body) << c.path;
    }
    // Only the flag changes; the server keeps running and asks the hook afresh for this request.
    bed.healthy = false;
    const auto degraded = bed.Get("/health");
    EXPECT_EQ(degraded.status, 503);
    EXPECT_EQ(degraded.body, "{\"status\":\"degraded\"}");

    // Changing the settings alone does nothing to the running server; the Start below hands them
    // over.
    bed.settings.buildStatusPage = nullptr;
    ASSERT_TRUE(bed.Start());
    EXPECT_EQ(bed.Get("/").body, notFound);
    // The near misses "/api" and "/statusXjs" must have been answered by the server itself,
    // without the hook being asked.
    EXPECT_TRUE(bed.routed.empty());
}

// Follows a request through to the hook: the prefix match, the parsed query, the copied headers
// and the peer, then the hook's refusal to answer and the limit on the body.
TEST(HttpServer, RoutedRequestsReachTheHookWithQueryHeadersAndBody) {
    HttpServerBed bed;
    ASSERT_TRUE(bed.Start());
    // "/setup/x" and "/setupx" both count as being under "/setup", so the hook has to judge the
    // rest of the path itself.
    for (const std::string path : {"/setup", "/setup/x", "/setupx", "/status.js"}) {
        EXPECT_EQ(bed.Get(path).body, "routed GET 0") << path;
    }
    const auto answer = bed.Send(
        HttpRequestText("GET", "/api/x?a=1&a=2&b&c=%41+%25",
                        {"Authorization: HubKey -", "Origin: http://localhost:8000", "X-Hub-Setup-Key: k-1_Z"}));
    EXPECT_EQ(answer.Header("cache-control"), "no-store") << answer.statusLine << answer.body;
    // Four paths from the loop above and this one make five.
    ASSERT_EQ(bed.routed.size(), 5U);
    const ZyrSc::HttpRequest& request = bed.routed.back();
    EXPECT_EQ(request.path, "/api/x");
    // A repeated name keeps its last value, so a is "2". A name without "=" gets an empty value,
    // and "%41+%25" decodes to "A", a space and "%".
    EXPECT_EQ(request.query, (std::map<std::string, std::string>{{"a", "2"}, {"b", ""}, {"c", "A %"}}));
    EXPECT_EQ(request.authorization, "HubKey -");
    EXPECT_EQ(request.host, "127.0.0.1");
    EXPECT_EQ(request.origin, "http://localhost:8000");
    EXPECT_EQ(request.setupKey, "k-1_Z");
    // The plain dotted form matters: a socket that served both families could report an IPv4 peer
    // in its mapped IPv6 form instead.
    EXPECT_EQ(request.peerAddress, "127.0.0.1") << "an IPv4 socket of exactly the bind address";
    EXPECT_TRUE(request.isLoopback);
    EXPECT_FALSE(request.isHttps);

    // This path does match a prefix, so the hook is asked and declines. That gives a shorter text
    // than the 404 for a path with no route.
    const auto unanswered = bed.Get("/setup/none");
    EXPECT_EQ(unanswered.status, 404);
    EXPECT_EQ(unanswered.body, "not found.\n");

    // The limit is inclusive: a body of exactly this size reaches the hook, and one octet more is
    // a 413.
    const std::size_t limit = ZyrSc::HttpServer::kMaxRoutedBody;
    EXPECT_EQ(bed.Send(HttpRequestText("POST", "/api/up", {}, std::string(limit, 'b'))).body,
              "routed POST " + std::to_string(limit));
    // Counted just before the oversized request, so the comparison below does not depend on how
    // many requests came earlier.
    const std::size_t calls = bed.routed.size();
    const auto tooLarge = bed.Send(HttpRequestText("POST", "/api/up", {}, std::string(limit + 1, 'b')));
    EXPECT_EQ(tooLarge.status, 413);
    EXPECT_EQ(tooLarge.body, "request body too large (limit 4259840 bytes)\n");
    EXPECT_EQ(bed.routed.size(), calls) << "the hook is not asked";
}

// The other methods are refused before routing, even on a path the hook would take, and the answer
// names the methods that are allowed.
TEST(HttpServer, AnswersGetHeadAndPostOnly) {
    HttpServerBed bed;
    ASSERT_TRUE(bed.Start());
    for (const std::string method : {"PUT", "DELETE", "OPTIONS", "PATCH"}) {
        const auto answer = bed.Send(HttpRequestText(method, "/setup"));
        EXPECT_EQ(answer.status, 405) << method;
        EXPECT_EQ(answer.Header("allow"), "GET, HEAD, POST") << method;
    }
    EXPECT_TRUE(bed.routed.empty());

    // HEAD is GET without the body: monitors ask HEAD /health.
    for (const bool healthy : {true, false}) {
        // Both states are asked because HEAD has to carry the status GET would give, including the
        // 503.
        bed.healthy = healthy;
        const auto head = bed.Send(HttpRequestText("HEAD", "/health"));
        ASSERT_TRUE(head.complete) << head.error;
        EXPECT_EQ(head.status, healthy ? 200 : 503);
        // The lengths are those of the two health texts: {"status":"ok"} is 15 characters and
        // {"status":"degraded"} is 21.
        EXPECT_EQ(head.Header("content-length"), healthy ? "15" : "21") << "the length of the body left out";
        EXPECT_EQ(head.body, "");
    }
    const auto routed = bed.Send(HttpRequestText("HEAD", "/setup/x"));
    EXPECT_EQ(routed.status, 200);
    EXPECT_EQ(routed.body, "");
    ASSERT_EQ(bed.routed.size(), 1U);
    // The server turns HEAD into GET for the hook and drops the body itself, so a hook needs no
    // HEAD case of its own.
    EXPECT_EQ(bed.routed.front().method, "GET");
}

// A body without a length (chunked) is refused at once rather than waited for.
TEST(HttpServer, ABodyWithoutALengthIs411) {
    HttpServerBed bed;
    ASSERT_TRUE(bed.Start());
    for (const char* path : {"/certs/operational", "/api/up"}) {
        // The chunked body is whole and ends with its zero chunk, so the refusal is about the
        // missing length and not about an unfinished request. No token is sent, yet the upload
        // path answers 411 and not 401: the length is judged first.
        const std::string request = "POST " + std::string(path) +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                                    "5\r\nhello\r\n0\r\n\r\n";
        const auto answer = bed.Send(request);
        ASSERT_TRUE(answer.complete) << path << ": " << answer.error;
        EXPECT_EQ(answer.status, 411) << path;
    }
    EXPECT_TRUE(bed.routed.empty());
    EXPECT_TRUE(bed.stored.empty());
}

// A header value that does not fit must be refused, because a hook that got an empty or shortened
// value could not tell it from one the client really sent.
TEST(HttpServer, HeaderValuesItCannotReadWholeAre431NeverEmpty) {
    HttpServerBed bed;
    ASSERT_TRUE(bed.Start());
    // The 7 is the length of "HubKey ", so the whole value comes to kMaxHeaderValue - 1
    // characters, the longest that is still accepted.
    const std::string longest(ZyrSc::HttpServer::kMaxHeaderValue - 1 - 7, 'a');
    EXPECT_EQ(bed.Send(HttpRequestText("GET", "/setup", {"Authorization: HubKey " + longest})).status, 200);
    EXPECT_EQ(bed.routed.back().authorization, "HubKey " + longest);
    // An absent header does arrive as an empty string, which is why one that is too long may not
    // look the same.
    EXPECT_EQ(bed.routed.back().setupKey, "") << "none sent";
    // The first line is the accepted value plus one character, so it tests the exact boundary; the
    // other two apply the rule to further headers.
    for (const std::string& line : {"Authorization: HubKey " + longest + "a", "Content-Type: " + std::string(1024, 't'),
                                    "X-Hub-Setup-Key: " + std::string(1024, 'k')}) {
        EXPECT_EQ(bed.Send(HttpRequestText("GET", "/setup", {line})).status, 431) << line.substr(0, 20);
    }
    // The value is 7 + 505 = 512 characters. It gets 431 rather than the 401 of a wrong token, so
    // the server does not compare a token it could not read whole.
    const auto upload = bed.Send(HttpRequestText("POST", "/certs/operational",
                                                 {"Authorization: Bearer " + std::string(505, 'x')}, kCertificate));
    EXPECT_EQ(upload.status, 431);
    // A length of 40 digits is far beyond 64 bits, which hold at most 20. It is refused as
    // unreadable instead of being turned into some smaller number.
    const auto length = bed.Send(
        "POST /certs/operational HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::string(40, '1') + "\r\n\r\n");
    EXPECT_EQ(length.status, 431);
    const auto huge = bed.Send(HttpRequestText("GET", "/setup", {"X-Filler: " + std::string(20000, 'f')}));
    EXPECT_FALSE(huge.complete) << "a header block the library cannot hold is closed unanswered";
    EXPECT_TRUE(bed.stored.empty());
}

// Walks an upload through its checks: first the token, then the slot, then the size, and last the
// storing hook, whose status is passed on. Each case passes the checks before the one it is about.
TEST(HttpServer, CertificateUploadsAreJudgedInOrder) {
    HttpServerBed bed;
    ASSERT_TRUE(bed.Start());
    const std::string bearer = std::string("Bearer ") + kToken;
    struct Case {
        std::string path;
        std::string body;
        std::string authorization;
        int status;
        std::string answer;
    };
    // The scheme is compared exactly: a lower-case "bearer" or a second space is a 401 even with
    // the right token. The last two cases have a valid token, so the path decides.
    for (const Case& c : std::vector<Case>{
             {"/certs/operational", kCertificate, "bearer " + std::string(kToken), 401,
              "missing or invalid Authorization: Bearer <http-upload-token> header.\n"},
             {"/certs/operational", kCertificate, "Bearer  " + std::string(kToken), 401, ""},
             {"/certs/issuer1/x", kCertificate, bearer, 404, "unknown certificate slot.\n"},
             {"/other", kCertificate, bearer, 404, "unknown certificate slot.\n"},
         }) {
        const auto answer = bed.Upload(c.path, c.body, c.authorization);
        EXPECT_EQ(answer.status, c.status) << c.path << " " << c.authorization;
        // An empty expected answer means that the text is not compared, only the status.
        if (!c.answer.empty()) {
            EXPECT_EQ(answer.body, c.answer);
        }
        // Five attempts a minute refill one every 12 seconds. Without the step, later cases could
        // be answered 429 instead of the status they are about.
        bed.clock.Advance(std::chrono::seconds(12));  // a token back for the next one
    }
    // 63 and 64 octets are the two sides of the lower bound; the second one is stored.
    const auto small = bed.Upload("/certs/operational", std::string(63, 'c'));
    EXPECT_EQ(small.status, 413);
    EXPECT_EQ(small.body, "upload rejected: size out of bounds.\n");
    bed.clock.Advance(std::chrono::seconds(12));
    const auto saved = bed.Upload("/certs/operational", std::string(64, 'c'));
    EXPECT_EQ(saved.status, 200);
    EXPECT_EQ(saved.Header("content-type"), "application/json");
    EXPECT_EQ(saved.body, "{\"status\":\"ok\",\"slot\":\"operational\",\"bytes\":64}");
    bed.clock.Advance(std::chrono::seconds(12));
    // Too large by its Content-Length, before a body octet is kept.
    const auto large =
        bed.Send(HttpRequestText("POST", "/certs/operational", {"Authorization: " + bearer}, std::string(70000, 'c')));
    EXPECT_EQ(large.status, 413);
    bed.clock.Advance(std::chrono::seconds(12));
    // The upload passes every check of the server this time, so the 409 and the reason in the body
    // come from the hook.
    bed.storeStatus = 409;
    const auto refused = bed.Upload("/certs/issuer1", kCertificate);
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.body, "upload rejected: a BACnet change waits\n");
    // Two entries show that the hook was asked just for the upload that was saved and the one it
    // refused itself; the wrong sizes, slots and tokens stopped earlier.
    EXPECT_EQ(bed.stored, (std::vector<std::string>{"operational:64", "issuer1:100"}));
    EXPECT_NE(bed.log.Lines(ZyrSc::kLogInfo).find("127.0.0.1: slot=\"operational\" (64 bytes) - saved"),
              std::string::npos);
    EXPECT_EQ(bed.log.Text().find(kToken), std::string::npos) << "the token is never logged";

    // An empty token switches uploads off. It must not become a token that an empty header would
    // match.
    bed.settings.uploadToken.clear();
    ASSERT_TRUE(bed.Start());
    // A whole minute refills the allowance, so a 429 cannot take the place of the 503 expected
    // here.
    bed.clock.Advance(std::chrono::seconds(60));
    const auto off = bed.Upload("/certs/operational", kCertificate);
    EXPECT_EQ(off.status, 503);
    EXPECT_EQ(off.body, "certificate upload is disabled: no http-upload-token is configured.\n");
}

// Attempts without the right token have buckets of their own: beyond five
// a minute from a client (thirty from all) they get 429, their log lines are
// a few and then a summary, and the holder of the token keeps its own five
// a minute all the while.
TEST(HttpServer, WrongTokensAndRightOnesAreLimitedApart) {
    HttpServerBed bed;
    ASSERT_TRUE(bed.Start());
    std::map<int, int> statuses;
    // The clock stands still through the loop, so nothing is refilled and the counts are exact
    // however long the test takes.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // Wrong and empty tokens alternate to show that both draw on the same allowance.
        ++statuses[bed.Upload("/certs/operational", kCertificate, attempt % 2 == 0 ? "Bearer wrong" : "").status];
        // True for attempts 0, 200, 400, 600 and 800, which makes five right uploads, just what
        // the holder of the token may send. They succeed although wrong attempts have long been
        // refused.
        if (attempt % 200 == 0) {
            EXPECT_EQ(bed.Upload("/certs/operational", kCertificate).status, 200) << attempt;
        }
    }
    // Of 1000 attempts the first five are judged and get 401; the other 995 are refused without
    // that.
    EXPECT_EQ(statuses, (std::map<int, int>{{401, 5}, {429, 995}}));
    const auto limited = bed.Upload("/certs/operational", kCertificate);
    EXPECT_EQ(limited.status, 429) << "the token's own five a minute are used up";
    EXPECT_EQ(limited.body, "too many upload attempts; try again in a minute.\n");
    EXPECT_EQ(bed.stored.size(), 5U);
    // Of the 995 refusals five are logged in full, which leaves 995 - 5 = 990 for the summary
    // checked further down.
    const std::string warnings = bed.log.Lines(ZyrSc::kLogWarning);
    EXPECT_EQ(CountOf(warnings, "missing/invalid bearer token"), 5U) << warnings;
    EXPECT_EQ(CountOf(warnings,
                      "too many attempts without the right token (per-client limit: 5 a minute per client, "
                      "30 in total)"),
              5U);
    EXPECT_EQ(CountOf(warnings, "per-client limit reached"), 1U);
    bed.clock.Advance(std::chrono::seconds(60));
    // The clock only makes the summary due; it takes a pass of the server to write it.
    bed.server.Service();
    EXPECT_NE(bed.log.Lines(ZyrSc::kLogInfo)
                  .find("log: 990 more \"web request refused\" line(s) from 127.0.0.1 (too many wrong tokens) left out "
                        "in the last 60 s"),
              std::string::npos)
        << bed.log.Lines(ZyrSc::kLogInfo);
    EXPECT_EQ(bed.Upload("/certs/operational", kCertificate, "").status, 401) << "a minute later, a few again";
    EXPECT_EQ(bed.Upload("/certs/operational", kCertificate).status, 200);

    // From other loopback addresses: thirty wrong tokens in all, and thirty right ones, a minute.
    bed.clock.Advance(std::chrono::seconds(60));
    // A copy of the target that varies its source address; the pump in it still drives the same
    // server.
    TestHttpTarget other = bed.Target();
    const auto fromClient = [&](int client, const std::string& token) {
        other.sourceAddress = "127.0.0." + std::to_string(client);
        // The slot does not exist, so a right token ends in 404 once it is past the limits, and
        // nothing is stored.
        return ExchangeHttp(other,
                            HttpRequestText("POST", "/certs/x", {"Authorization: Bearer " + token}, kCertificate));
    };
    int wrong = 0;
    int right = 0;
    // Clients 2 to 39 are 38 addresses, each with one wrong and one right attempt. None comes near
    // its own five, so only the total of thirty can refuse, and it does so for the last eight of
    // either kind.
    for (int client = 2; client < 40; ++client) {
        wrong += fromClient(client, "wrong").status == 401 ? 1 : 0;
        right += fromClient(client, kToken).status == 404 ? 1 : 0;  // past the limits, an unknown slot
    }
    EXPECT_EQ(wrong, 30);
    EXPECT_EQ(right, 30);
    EXPECT_NE(bed.log.Lines(ZyrSc::kLogWarning).find("(total limit: 5 a minute per client, 30 in total)"),
              std::string::npos);
    EXPECT_NE(bed.log.Lines(ZyrSc::kLogWarning).find("total limit reached"), std::string::npos);
}

// The pages answer only a Host that names this computer, so that another
// site's page whose name a DNS answer points here cannot read them; the
// public documents and the uploads, which carry their own proof, answer any.
TEST(HttpServer, ServesThePagesOnlyUnderThisComputersNames) {
    HttpServerBed bed;
    bed.settings.serverNames = {"Hub-7"};
    ASSERT_TRUE(bed.Start());
    // Sends a Host of the test's choosing, while the connection itself still comes from loopback.
    // The Host value is then the only thing that differs between the cases.
    const auto withHost = [&](const std::string& method, const std::string& path, const std::string& host) {
        return bed.Send(HttpRequestText(method, path, {"Host: " + host}));
    };
    struct Case {
        const char* host;
        bool served;
    };
    // The port is dropped and the rest compared whole and without regard to case, so a known name
    // at the front of a longer one does not count. IP addresses are served even when foreign,
    // since a DNS answer can only redirect a name. An empty or malformed Host is refused.
    for (const Case& c :
         {Case{"rebind.example", false}, Case{"rebind.example:8080", false}, Case{"127.0.0.1.rebind.example", false},
          Case{"hub-7.rebind.example", false}, Case{"", false}, Case{"[::1", false}, Case{"127.0.0.1:8080", true},
          Case{"LocalHost", true}, Case{"[::1]:8080", true}, Case{"192.0.2.7:8080", true}, Case{"[2001:db8::7]", true},
          Case{"hub-7:8080", true}, Case{"HUB-7", true}}) {
        for (const std::string path : {"/", "/api/status", "/setup"}) {
            const auto answer = withHost("GET", path, c.host);
            EXPECT_EQ(answer.status, c.served ? 200 : 403) << c.host << " " << path;
        }
        // A POST to the hook's paths falls under the same rule as the pages.
        EXPECT_EQ(withHost("POST", "/api/up", c.host).status, c.served ? 200 : 403) << c.host;
        for (const std::string path : {"/health", "/metrics"}) {
            EXPECT_EQ(withHost("GET", path, c.host).status, 200) << c.host << " " << path;
        }
    }
    // Under "/api/" the refusal is JSON, so that a script calling it can read the reason.
    const auto refused = withHost("GET", "/api/status", "rebind.example");
    EXPECT_EQ(refused.Header("content-type"), "application/json");
    EXPECT_NE(refused.body.find("\"error\":\"this page is served only under this computer's own names\""),
              std::string::npos)
        << refused.body;
    for (const ZyrSc::HttpRequest& request : bed.routed) {
        EXPECT_EQ(request.host.find("rebind"), std::string::npos) << "a refused request never reaches the hook";
    }
}

// A POST's route runs on the worker, one at a time: a second one meanwhile
// is told the server is busy, and the pages are served all the while.
TEST(HttpServer, SlowPostsRunOnTheWorkerOneAtATime) {
    HttpServerBed bed;
    // Guards the two flags below, which the server's worker and the test's thread share.
    std::mutex lock;
    std::condition_variable changed;
    bool inHook = false;
    bool release = false;
    // Replaces the bed's hook with one that holds a POST until the test lets it go. Other methods
    // skip the wait, as they run on the thread that serves connections and would stop it.
    bed.settings.routeRequest = [&](const ZyrSc::HttpRequest& request, ZyrSc::HttpResponse& response) {
        if (request.method == "POST") {
            std::unique_lock<std::mutex> guard(lock);
            inHook = true;
            changed.notify_all();
            changed.wait(guard, [&] { return release; });
        }
        response.status = 200;
        response.body = "done " + request.method;
        return true;
    };
    ASSERT_TRUE(bed.Start());
    std::atomic<bool> stop{false};
    // The client calls block in this test, so a thread of its own gives the server its passes.
    // After this point the test must not service the server itself.
    std::thread serving([&] {
        while (!stop) {
            bed.server.ServiceFor(20'000'000);
        }
    });
    // Has no pump, unlike the bed's own target, because the serving thread already does that work.
    TestHttpTarget target;
    target.port = bed.port;
    TestHttpAnswer slow;
    // The answer is written on this thread and may be read only after the join below.
    std::thread client([&] { slow = ExchangeHttp(target, HttpRequestText("POST", "/api/inspect", {}, "x")); });
    {
        std::unique_lock<std::mutex> guard(lock);
        // Waits until the first POST is really inside the hook. Sent earlier, the second one could
        // reach the worker first and the test would block on it.
        ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(20), [&] { return inHook; }));
    }
    const auto busy = ExchangeHttp(target, HttpRequestText("POST", "/api/import", {}, "y"));
    EXPECT_EQ(busy.status, 503);
    EXPECT_EQ(busy.Header("retry-after"), "1");
    EXPECT_NE(busy.body.find("busy"), std::string::npos) << busy.body;
    // Runs the hook on the serving thread while the worker is still held inside it, so a hook has
    // to bear being called from two threads at once.
    const auto page = ExchangeHttp(target, HttpRequestText("GET", "/api/status"));
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, "done GET");
    {
        const std::lock_guard<std::mutex> guard(lock);
        // Set under the lock, so the change cannot fall between the worker's check of the flag and
        // its going to sleep, where the wake-up would be lost.
        release = true;
    }
    changed.notify_all();
    client.join();
    EXPECT_EQ(slow.status, 200) << slow.error;
    EXPECT_EQ(slow.body, "done POST");
    // The serving thread has to end before the bed goes out of scope, since it keeps calling the
    // bed's server.
    stop = true;
    serving.join();
}

// Connections that never send a request cannot hold every place: the
// oldest of them makes room for a new one, and the heap's free memory goes
// back once they have all gone.
TEST(HttpServer, HalfOpenConnectionsGiveWayAndTheirMemoryGoesBack) {
    HttpServerBed bed;
    ASSERT_TRUE(bed.Start());
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(bed.port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<int> idle;
    // Forty more than the cap, so the server has to close some of its own accord to take the rest.
    for (std::size_t i = 0; i < ZyrSc::HttpServer::kMaxConnections + 40; ++i) {
        const int fd = OpenTestTcpSocket(AF_INET);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ConnectTestSocket(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        idle.push_back(fd);
        // A pass after each connection lets the server accept it, so they do not pile up in the
        // listen queue.
        bed.server.Service();
    }
    for (int pass = 0; pass < 50; ++pass) {
        bed.server.Service();
    }
    EXPECT_LE(bed.server.OpenConnections(), ZyrSc::HttpServer::kMaxConnections);
    // The places are taken by silent connections, so this request is answered only if one of them
    // gives way.
    const auto answer = bed.Get("/health");
    EXPECT_EQ(answer.status, 200) << answer.error;
    // Closing single connections must not hand memory back; that waits until none is left.
    EXPECT_EQ(bed.heap.returns, 0U);
    for (const int fd : idle) {
        CloseTestSocket(fd);
    }
    // Ends as soon as the server has noticed that they are gone, and gives up after 200 passes so
    // that a failure cannot hang the test.
    for (int pass = 0; pass < 200 && bed.server.OpenConnections() > 0; ++pass) {
        bed.server.ServiceFor(5'000'000);
    }
    EXPECT_EQ(bed.server.OpenConnections(), 0U);
    // One return for the whole group, not one for each connection.
    EXPECT_EQ(bed.heap.returns, 1U);
}

// A connection to the bed with a receive buffer of 1 KiB that sends
// `request` at once and never reads.
int SendAndNeverRead(const HttpServerBed& bed, const std::string& request) {
    const int fd = OpenTestTcpSocket(AF_INET);
    // Set before connecting, because TCP settles the window it offers during the handshake. A
    // small one makes the server's answer stall early.
    SetTestSocketOption(fd, SOL_SOCKET, SO_RCVBUF, 1024);
    sockaddr_storage address{};
    const TestSocketLength length = TestSocketAddress("127.0.0.1", bed.port, address);
    // A short send counts as a failure too, since the server would otherwise wait for the rest of
    // the request.
    if (fd < 0 || ConnectTestSocket(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        SendTestSocket(fd, request.data(), request.size()) != static_cast<long>(request.size())) {
        ADD_FAILURE() << "no connection";
    }
    return fd;
}

// Connections whose answer waits for a client that never reads count
// against the cap as much as those still sending: beyond it the oldest
// closes at once, so that the server's descriptors stay within the cap and
// another client is answered; an answer not taken in time ends its
// connection.
TEST(HttpServer, ClientsThatNeverReadTheirAnswerHoldNoMoreThanTheCap) {
    HttpServerBed bed;
    bed.settings.maxConnections = 20;          // below the fewest: the fewest
    const std::string page(1024 * 1024, 'p');  // more than the sockets' buffers take at once
    // A page this long cannot leave the server at once, so each answer stays pending for as long
    // as its client does not read.
    bed.settings.buildStatusPage = [&page] { return page; };
    ASSERT_TRUE(bed.Start());
    EXPECT_EQ(bed.server.MaxConnections(), ZyrSc::HttpServer::kMinConnections);
    // Taken after Start, so the listening socket is part of the baseline and the later differences
    // show connections alone.
    const std::size_t before = OpenDescriptors(getpid());
    std::vector<int> clients;
    for (int i = 0; i < 150; ++i) {
        clients.push_back(SendAndNeverRead(bed, HttpRequestText("GET", "/")));
        bed.server.Service();
    }
    for (int pass = 0; pass < 50; ++pass) {
        bed.server.ServiceFor(1'000'000);
    }
    EXPECT_LE(bed.server.OpenConnections(), ZyrSc::HttpServer::kMinConnections);
    // Without this the upper bound would also hold if the server had simply dropped every client.
    EXPECT_GT(bed.server.OpenConnections(), 0U) << "answers wait for their clients";
    // Both ends live in this process, so the clients' own sockets are taken off as well. With 30
    // descriptors before, 150 clients and 200 now, 200 - 30 - 150 = 20 would belong to the server.
    EXPECT_LE(OpenDescriptors(getpid()) - before - clients.size(), ZyrSc::HttpServer::kMinConnections);
    const auto health = bed.Get("/health");
    EXPECT_EQ(health.status, 200) << health.error;

    // Moves the fake clock by the full send timeout; the passes below let the server notice it and
    // close.
    bed.clock.Advance(std::chrono::nanoseconds(ZyrSc::HttpServer::kSendTimeoutNs));
    for (int pass = 0; pass < 20 && bed.server.OpenConnections() > 0; ++pass) {
        bed.server.ServiceFor(1'000'000);
    }
    EXPECT_EQ(bed.server.OpenConnections(), 0U) << "their answers were not taken in time";
    // What remains above the baseline is exactly the clients' own ends, so the server has let go
    // of each of its descriptors.
    EXPECT_EQ(OpenDescriptors(getpid()) - before, clients.size());
    for (const int fd : clients) {
        CloseTestSocket(fd);
    }
}

// A body longer than the route takes is refused once its headers are read,
// before any of it is sent, and the connection closes; bodies are held
// only while all of them together fit kMaxBodiesHeld.
TEST(HttpServer, ABodyBeyondWhatTheRouteTakesIsRefusedAtItsHeaders) {
    HttpServerBed bed;
    ASSERT_TRUE(bed.Start());
    TestHttpTarget target = bed.Target();
    // Real time: a server that waited for the body would make the exchange fail after five seconds
    // instead of holding up the test.
    target.timeout = std::chrono::seconds(5);
    // Announces a body and sends none, so an answer can only come from reading the headers. The
    // token is included so that the upload route gets as far as its size check.
    const auto headersOnly = [&](const std::string& path, std::uint64_t length) {
        return ExchangeHttp(target, "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + kToken +
                                        "\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n");
    };
    const auto routed = headersOnly("/api/up", ZyrSc::HttpServer::kMaxRoutedBody + 1);
    ASSERT_TRUE(routed.complete) << routed.error;
    EXPECT_EQ(routed.status, 413);
    EXPECT_EQ(routed.Header("connection"), "close");
    const auto upload = headersOnly("/certs/operational", ZyrSc::HttpServer::kMaxUploadBody + 1);
    ASSERT_TRUE(upload.complete) << upload.error;
    EXPECT_EQ(upload.status, 413);
    EXPECT_EQ(upload.body, "upload rejected: size out of bounds.\n");
    // The log names the announced size, 65536 + 1 = 65537, although not one octet of the body
    // arrived.
    EXPECT_NE(bed.log.Lines(ZyrSc::kLogWarning).find("size 65537 bytes out of bounds (64..65536)"), std::string::npos);
    EXPECT_TRUE(bed.routed.empty());
    EXPECT_TRUE(bed.stored.empty());

    // Two bodies of the longest are held; a third waits for room.
    std::vector<int> waiting;
    // Neither connection sends any of its body, yet the count below reaches its limit, so room is
    // set aside from the announced length and not as octets arrive.
    for (int i = 0; i < 2; ++i) {
        waiting.push_back(SendAndNeverRead(bed, "POST /api/up HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                                                    std::to_string(ZyrSc::HttpServer::kMaxRoutedBody) + "\r\n\r\n"));
    }
    for (int pass = 0; pass < 200 && bed.server.BodiesHeld() < ZyrSc::HttpServer::kMaxBodiesHeld; ++pass) {
        bed.server.ServiceFor(1'000'000);
    }
    EXPECT_EQ(bed.server.BodiesHeld(), ZyrSc::HttpServer::kMaxBodiesHeld);
    // A body of a single octet no longer fits. It is told to come back with a 503 rather than left
    // waiting.
    const auto busy = bed.Send(HttpRequestText("POST", "/api/up", {}, "x"));
    EXPECT_EQ(busy.status, 503);
    EXPECT_EQ(busy.Header("retry-after"), "1");
    for (const int fd : waiting) {
        CloseTestSocket(fd);
    }
    // Closing the clients must give their room back even though their bodies never arrived.
    for (int pass = 0; pass < 200 && bed.server.BodiesHeld() > 0; ++pass) {
        bed.server.ServiceFor(1'000'000);
    }
    EXPECT_EQ(bed.server.BodiesHeld(), 0U);
    // The same request that was turned away now goes through, so the room can really be used
    // again.
    EXPECT_EQ(bed.Send(HttpRequestText("POST", "/api/up", {}, "x")).body, "routed POST 1");
}

// The peer is on loopback and the token is right, so the Host header is the only thing left that
// can refuse this upload.
TEST(HttpServer, PlainHttpUploadsNeedALoopbackHost) {
    HttpServerBed bed;
    ASSERT_TRUE(bed.Start());
    std::string request =
        HttpRequestText("POST", "/certs/operational", {"Authorization: Bearer " + std::string(kToken)}, kCertificate);
    request.replace(request.find("Host: 127.0.0.1"), 15, "Host: hub.example.com:8080");
    const auto answer = bed.Send(request);
    EXPECT_EQ(answer.status, 403);
    EXPECT_EQ(answer.body, "certificate upload over plain HTTP needs a Host of 127.0.0.1 or localhost.\n");
    EXPECT_TRUE(bed.stored.empty());
}

TEST(HttpServer, ServesHttpsWithTls12And13Only) {
    TestPki pki;
    const auto& ca = pki.MakeRoot("ca");
    TestCertificateOptions options;
    // The client connects to an address and not to a name, so the certificate has to list that
    // address for verification to succeed.
    options.subjectAltNames = {"IP:127.0.0.1"};
    const auto& server = pki.MakeLeaf("web", ca, options);
    HttpServerBed bed;
    bed.settings.tlsCertPath = server.certPath.string();
    bed.settings.tlsKeyPath = server.keyPath.string();
    ASSERT_TRUE(bed.Start());
    EXPECT_NE(bed.log.Lines(ZyrSc::kLogOk).find("HTTP server: listening on https://127.0.0.1:"), std::string::npos);
    TestTlsConfig tls;
    tls.caFile = ca.certPath.string();
    TestHttpTarget target = bed.Target();
    // The target keeps a pointer to the configuration, so changes made to it below apply to the
    // next exchange.
    target.tls = &tls;
    for (const int version : {TLS1_2_VERSION, TLS1_3_VERSION}) {
        // Equal bounds pin the client to one version, so a handshake cannot succeed with the other
        // and hide that one is missing.
        tls.minVersion = tls.maxVersion = version;
        const auto answer = ExchangeHttp(target, HttpRequestText("GET", "/health"));
        EXPECT_EQ(answer.status, 200) << version << " " << answer.error;
    }
    tls.minVersion = tls.maxVersion = TLS1_1_VERSION;
    // With TLS 1.1 alone there is no version in common, so the exchange ends without an HTTP
    // answer.
    EXPECT_FALSE(ExchangeHttp(target, HttpRequestText("GET", "/health")).complete);

    tls.minVersion = TLS1_2_VERSION;
    tls.maxVersion = TLS1_3_VERSION;
    EXPECT_EQ(ExchangeHttp(target, HttpRequestText("GET", "/setup")).status, 200);
    EXPECT_TRUE(bed.routed.back().isHttps);
    // The same upload that has extra conditions over plain HTTP is stored over TLS.
    const auto upload = ExchangeHttp(
        target,
        HttpRequestText("POST", "/certs/operational", {"Authorization: Bearer " + std::string(kToken)}, kCertificate));
    EXPECT_EQ(upload.status, 200);
}

TEST(HttpServer, ClosesARequestThatDoesNotArriveInTime) {
    HttpServerBed bed;
    ASSERT_TRUE(bed.Start());
    // The body never comes: the fake clock passes the request's time.
    std::string request = HttpRequestText("POST", "/setup", {}, std::string(100, 'b'));
    // Cuts off the second half of the body: the header still promises 100 octets and only 50
    // arrive.
    request.resize(request.size() - 50);
    TestHttpTarget target = bed.Target();
    bool advanced = false;
    target.pump = [&] {
        bed.server.Service();
        // The clock may jump only once the server holds the connection; earlier, the request's
        // time would start after the jump and never run out. The flag makes it happen once.
        if (!advanced && bed.server.ConnectionCount() == 1) {
            advanced = true;
            bed.clock.Advance(std::chrono::nanoseconds(ZyrSc::HttpServer::kRequestTimeoutNs));
        }
    };
    const auto answer = ExchangeHttp(target, request);
    // Proves that the close came after the jump and not from a connection that failed at the
    // start.
    EXPECT_TRUE(advanced);
    EXPECT_FALSE(answer.complete) << "closed without an answer";
    EXPECT_TRUE(bed.routed.empty());
}

TEST(HttpServer, StartTellsWhereItListensAndWhatIsExposed) {
    HttpServerBed bed;
    bed.settings.bindAddress.clear();
    ASSERT_TRUE(bed.Start());
    // Compares the complete text, so a start writes exactly one line of this level.
    EXPECT_EQ(bed.log.Lines(ZyrSc::kLogOk),
              "HTTP server: listening on http://127.0.0.1:" + std::to_string(bed.port) +
                  " (GET /health, GET /metrics - no auth; POST /certs/<slot> - requires Authorization: Bearer "
                  "<http-upload-token>)\n");
    EXPECT_EQ(bed.log.Lines(ZyrSc::kLogWarning), "");

    HttpServerBed taken;
    // The first server still listens on this port, so the second cannot bind it. The failure has
    // to show in the result, the log and Running alike.
    taken.settings.port = bed.port;
    EXPECT_FALSE(taken.Start());
    EXPECT_NE(taken.log.Lines(ZyrSc::kLogError).find("HTTP server: failed to start on 127.0.0.1:"), std::string::npos);
    EXPECT_FALSE(taken.server.Running());

    HttpServerBed everywhere;
    everywhere.settings.bindAddress = "0.0.0.0";
    // Clearing the token shows the other form of the start line, in which uploads are reported as
    // disabled.
    everywhere.settings.uploadToken.clear();
    ASSERT_TRUE(everywhere.Start());
    EXPECT_NE(everywhere.log.Lines(ZyrSc::kLogOk).find("DISABLED, http-upload-token not configured"),
              std::string::npos);
    EXPECT_NE(
        everywhere.log.Lines(ZyrSc::kLogWarning).find("bound to 0.0.0.0, NOT 127.0.0.1/localhost, over PLAIN HTTP"),
        std::string::npos);
}

// Each bind address over loopback: the default and localhost are 127.0.0.1
// alone, ::1 is IPv6 alone, :: is every address of both families.
TEST(HttpServer, ListensOnExactlyItsBindAddress) {
    struct Case {
        const char* bind;
        bool ipv4;
        bool ipv6;
    };
    const Case cases[] = {
        {"", true, false},
        {"localhost", true, false},
        {"::1", false, true},
        {"::", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.bind + "\"");
        HttpServerBed bed;
        bed.settings.bindAddress = c.bind;
        ASSERT_TRUE(bed.Start());
        EXPECT_TRUE(bed.server.Running());
        TestHttpTarget target = bed.Target();
        // A status of 0 means that no answer came. Both families are tried on each bind, so
        // listening too widely fails as well as not listening.
        EXPECT_EQ(ExchangeHttp(target, HttpRequestText("GET", "/health")).status, c.ipv4 ? 200 : 0);
        target.address = "::1";
        EXPECT_EQ(ExchangeHttp(target, HttpRequestText("GET", "/health")).status, c.ipv6 ? 200 : 0);
    }
}

// A bind address that is no IP address, or one the server cannot bind, is
// the error line; the server stays stopped and never says it listens.
TEST(HttpServer, ABindAddressThatCannotBeBoundIsAnErrorAndTheServerStaysStopped) {
    // The first four are not plain IP addresses: a number out of range, an interface name, a host
    // name and a bracketed form. The last two are well formed but come from the ranges reserved
    // for documentation, so this computer is not expected to have them.
    for (const char* bind : {"999.1.1.1", "lo", "hub.example.com", "[::1]", "192.0.2.7", "2001:db8::7"}) {
        SCOPED_TRACE(bind);
        HttpServerBed bed;
        bed.settings.bindAddress = bind;
        EXPECT_FALSE(bed.Start());
        EXPECT_FALSE(bed.server.Running());
        EXPECT_EQ(bed.log.Lines(ZyrSc::kLogOk), "");
        EXPECT_NE(bed.log.Lines(ZyrSc::kLogError)
                      .find("HTTP server: failed to start on " + std::string(bind) + ":" + std::to_string(bed.port)),
                  std::string::npos);
        // Rules out a fallback in which the server reports an error but listens on every address
        // all the same.
        EXPECT_FALSE(ZyrPlatform::ProcessListensOn("", bed.port)) << "nor on every address";
    }
}

// From another computer the default bind answers nothing; every address
// (0.0.0.0, and :: for an IPv4 peer) and the address it is reached on answer.
TEST(HttpServer, TheDefaultBindIsNotReachableFromAnotherComputer) {
    OtherComputer other;
    // The second computer is a network namespace, which needs rights that a normal test run may
    // lack; the test is then skipped, not failed.
    if (!other.Ready()) {
        GTEST_SKIP() << "needs root and ip(8) for a network namespace";
    }
    struct Case {
        const char* bind;
        const char* answer;  // curl's status code
    };
    // curl reports 000 when it got no HTTP answer, which is what the default bind has to give.
    const Case cases[] = {
        {"", " 000"},
        {"0.0.0.0", " 200"},
        {"::", " 200"},
        {other.HubAddress().c_str(), " 200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.bind + "\"");
        HttpServerBed bed;
        bed.settings.bindAddress = c.bind;
        ASSERT_TRUE(bed.Start());
        const std::string url = "http://" + other.HubAddress() + ":" + std::to_string(bed.port) + "/health";
        // The callback gives the server its passes while curl runs; without it even a reachable
        // address would not answer.
        EXPECT_EQ(other.Curl({"-o", "/dev/null", url}, [&bed] { bed.server.Service(); }), c.answer);
    }
    HttpServerBed there;
    there.settings.bindAddress = other.HubAddress();
    ASSERT_TRUE(there.Start());
    // Bound to the outer address alone, the server does not answer on loopback either.
    EXPECT_FALSE(there.Get("/health").complete) << "127.0.0.1 is not its address";
}

TEST(HttpServer, RefusesPlainHttpUploadsFromAnotherComputerButServesItsPages) {
    OtherComputer other;
    if (!other.Ready()) {
        GTEST_SKIP() << "needs root and ip(8) for a network namespace";
    }
    HttpServerBed bed;
    bed.settings.bindAddress = "0.0.0.0";
    ASSERT_TRUE(bed.Start());
    const std::string base = "http://" + other.HubAddress() + ":" + std::to_string(bed.port);
    const TestPump pump = [&bed] { bed.server.Service(); };
    // The health page comes first, to show that the other computer does reach the server, so the
    // refusal below is not a lost connection.
    EXPECT_EQ(other.Curl({"-o", "/dev/null", base + "/health"}, pump), " 200");
    const std::string upload = other.Curl({"-H", std::string("Authorization: Bearer ") + kToken, "--data-binary",
                                           kCertificate, base + "/certs/operational"},
                                          pump);
    // The answer's body and the status arrive as one text, so this checks both. The token was
    // right, so the refusal rests on where the request came from.
    EXPECT_EQ(upload, "certificate upload over plain HTTP is taken from this computer only; turn on --http-tls.\n 403");
    EXPECT_TRUE(bed.stored.empty());
    EXPECT_NE(bed.log.Lines(ZyrSc::kLogWarning).find("plain HTTP from another computer"), std::string::npos);
}

// While the process has no descriptor left, a connection that waits to be
// accepted does not make the server try again on every pass; once
// descriptors are free again it is accepted after the pause.
TEST(HttpServer, WithoutDescriptorsItPausesAcceptingAndAcceptsOnceTheyAreBack) {
    HttpServerBed bed;
    ASSERT_TRUE(bed.Start()) << bed.log.Text();
    bed.server.Service();  // the sanitizer's checks of what a pass calls need a descriptor the first time
    // The kernel completes the handshake from the listen queue, so this succeeds before the server
    // has accepted anything. It must come before the descriptors run out, as it needs one itself.
    const int dialled = DialLoopback(bed.port);
    ASSERT_GE(dialled, 0);
    const int passes = WaitsForASecondWithoutDescriptors([&](std::int64_t ns) { bed.server.ServiceFor(ns); });
    // A negative count is the helper's sign that it could not set up the shortage, in which case
    // the next check would mean nothing.
    EXPECT_GE(passes, 0) << "the open-file limit could not be lowered";
    // A waiting connection keeps the listening socket readable, so a server that went on trying
    // would run through its passes without ever sleeping.
    EXPECT_LT(passes, 200) << "the server does not try again on every pass";
    EXPECT_EQ(bed.server.OpenConnections(), 0u);
    // The pause runs on the fake clock, so the longest possible one is skipped at once.
    bed.clock.Advance(std::chrono::nanoseconds(ZyrSc::ScAcceptPause::kMostPauseNs));
    // Accepting depends on real sockets, so this wait is bounded by real time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (bed.server.OpenConnections() == 0 && std::chrono::steady_clock::now() < end) {
        bed.server.ServiceFor(10'000'000);
    }
    EXPECT_EQ(bed.server.OpenConnections(), 1u) << "accepted once the pause is over";
    bed.server.Stop();
    ::close(dialled);
}

}  // namespace
}  // namespace ZyrTest
