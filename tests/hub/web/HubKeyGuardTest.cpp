/*
 * Checks who gets past HubKeyGuard with the hub's set-up key or the password of its private key,
 * what a refusal answers and what reaches the log. Some tests call the guard directly on hand-made
 * requests; others send real HTTP through a GuardBed, whose server runs on the test's own thread
 * and is serviced by the client's pump. Both share the parts in GuardParts, so a test can change
 * the password or move the fake clock between two requests and the same guard sees it. The limiter
 * of wrong passwords is also tested alone, with the clock moved by hand to cross its one-minute
 * window.
 */
#include "hub/web/HubKeyGuard.h"

#include <gtest/gtest.h>
#include <libwebsockets.h>

#include <chrono>
#include <string>
#include <vector>

#include "hub/web/HttpServer.h"
#include "hub/web/JsonAnswers.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeHeapMemory.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/FixedKeyPassword.h"
#include "tests/support/OtherComputer.h"
#include "tests/support/ScTransportTestBed.h"
#include "tests/support/TestHttpExchange.h"
#include "tests/support/TextCount.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;

// The é takes two octets in UTF-8, which makes nine octets and so twelve Base64 characters without
// padding. A guard that compared in another encoding would refuse kRightKey.
constexpr const char* kPassword = "kéy pass";
const std::string kRightKey = "Authorization: HubKey a8OpeSBwYXNz";  // Base64 of the UTF-8 octets of kPassword
const std::string kWrongKey = "Authorization: HubKey d3Jvbmc=";      // "wrong"
// 48 characters long. The wrong keys below that are also 48 long fail by content, not by length.
constexpr const char* kSetupKey = "0123456789abcdef0123456789abcdef0123456789abcdef";
const std::string kSetupKeyHeader = std::string("X-Hub-Setup-Key: ") + kSetupKey;
constexpr const char* kKeyFile = "/srv/hub/certs/setup-key.txt";
const std::string kWhereabouts = std::string("The set-up key is in \"") + kKeyFile + "\" on the hub's computer.";

// The guard of a hub whose set-up key is kSetupKey in kKeyFile, and whose
// private key has the password `key` holds.
struct GuardParts {
    // Members are built in this order and destroyed in reverse. refusals takes log and clock, and
    // guard takes refusals, clock, key and setupKey, so guard has to stay last.
    FakeLogSink log;
    ZyrPlatform::FakeClock clock;
    FixedKeyPassword key;
    ZyrSc::SetupKey setupKey{kSetupKey, kKeyFile};
    ZyrSc::WebRefusalLines refusals{log, clock};
    ZyrSc::HubKeyGuard guard{refusals, clock, &key, &setupKey};
};

// An HTTP server whose routes are guarded: POST /api/install through
// RequireOperator, /api/check through CheckPassword, any other through
// RequireLoopback; each answers {"ok":true} when let through.
struct GuardBed : GuardParts {
    // The GuardParts base is complete before these members are built, and loop and heap come
    // before the server that is given them. At the end the server goes first, while the guard its
    // routes call still exists.
    ZyrSc::ScEventLoop loop;
    ZyrPlatform::FakeHeapMemory heap;
    ZyrSc::HttpServer server{log, refusals, clock, loop, heap};
    std::uint16_t port = FreeTcpPort();

    explicit GuardBed(const std::string& bind = "127.0.0.1") {
        // Applies to the whole process: libwebsockets then prints errors but not its notices, and
        // the null pointer leaves its output function as it is.
        lws_set_log_level(LLL_ERR, nullptr);
        ZyrSc::HttpServerSettings settings;
        settings.port = port;
        settings.bindAddress = bind;
        settings.serverNames = {"hub.example"};  // the server's own name; any other is refused before the guard
        settings.routePrefixes = {"/api/"};
        // The handler keeps this, so a GuardBed must stay where it was built. The path picks which
        // of the guard's three checks runs, and the guard writes the refusal into response itself;
        // the route adds a body only when the check returned true.
        settings.routeRequest = [this](const ZyrSc::HttpRequest& request, ZyrSc::HttpResponse& response) {
            bool allowed = false;
            if (request.path == "/api/install") {
                allowed = guard.RequireOperator(request, response, "install the hub's certificate (CARI response)");
            } else if (request.path == "/api/check") {
                allowed = guard.CheckPassword(request, response, "check the password");
            } else {
                allowed = guard.RequireLoopback(request, response, "check for updates", "about");
            }
            if (allowed) {
                ZyrSc::SendJson(response, 200, "{\"ok\":true}");
            }
            // True after a refusal as well, because by then response already holds the guard's
            // answer.
            return true;
        };
        // EXPECT and not ASSERT, since a fatal assertion returns from the function and GoogleTest
        // does not allow that in a constructor. If the start fails, the test runs on and its
        // requests fail too.
        EXPECT_TRUE(server.Start(settings));
    }

    TestHttpAnswer Post(const std::string& path, const std::vector<std::string>& headers,
                        const std::string& from = {}) {
        TestHttpTarget target;
        target.port = port;
        target.pump = [this] { server.Service(); };
        target.sourceAddress = from;
        return ExchangeHttp(target, HttpRequestText("POST", path, headers));
    }
    // For clients other than ExchangeHttp, such as Curl, that must keep the server going while
    // they wait. The function refers to this bed and must not outlive it.
    TestPump Pump() {
        return [this] { server.Service(); };
    }
};

// Builds the whole refusal body, with the order of its fields, for an exact comparison. The texts
// go in unescaped, so they must hold no quotes or backslashes.
std::string Envelope(const std::string& error, const std::string& fix) {
    return "{\"ok\":false,\"error\":\"" + error + "\",\"fix\":\"" + fix + "\",\"detail\":\"\"}";
}

// A request as the HTTP server hands it on: from this computer over plain
// HTTP unless a case says otherwise.
ZyrSc::HttpRequest Request(const std::string& setupKey, const std::string& authorization = {}) {
    // setupKey is the bare value of its header, while authorization is the full value with its
    // scheme, as in "HubKey d3Jvbmc=". No origin is set here; WithOrigin adds one.
    ZyrSc::HttpRequest request;
    request.method = "POST";
    request.path = "/api/hub/import";
    request.host = "127.0.0.1:8080";
    request.peerAddress = "127.0.0.1";
    request.isLoopback = true;
    request.setupKey = setupKey;
    request.authorization = authorization;
    return request;
}

ZyrSc::HttpRequest FromAnotherComputer(ZyrSc::HttpRequest request, bool https) {
    request.peerAddress = "10.1.1.9";
    request.isLoopback = false;
    request.isHttps = https;
    request.host = "hub.site.example:8443";
    return request;
}

ZyrSc::HttpRequest WithOrigin(ZyrSc::HttpRequest request, const std::string& origin) {
    request.origin = origin;
    return request;
}

// Compares names exactly, so callers ask in lower case. A missing header gives an empty string,
// which is how the cases with an empty challenge check that a 403 carries no www-authenticate.
std::string Header(const ZyrSc::HttpResponse& response, const std::string& name) {
    for (const auto& [key, value] : response.headers) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

TEST(HubKeyGuard, DecodesOnlyWholeStandardBase64) {
    struct Case {
        std::string text;
        std::string octets;
    };
    // A refused text and an empty one both give an empty string, so the result alone does not tell
    // them apart. "aG k" has four characters and fails for the space, which is not skipped. 4096
    // characters are 1024 groups of 4 and give 3072 octets; 4100 are whole groups too, so that
    // text is refused for its length.
    for (const Case& c : std::vector<Case>{
             {"aGk=", "hi"},
             {"aGk", ""},  // not a multiple of 4
             {"aGV5", "hey"},
             {"aA==", "h"},
             {"====", ""},  // more padding than octets
             {"aG!=", ""},
             {"aG k", ""},
             {"", ""},
             {std::string(4096, 'A'), std::string(3072, '\0')},
             {std::string(4100, 'A'), ""},
         }) {
        EXPECT_EQ(ZyrSc::DecodeBase64(c.text), c.octets) << c.text.substr(0, 16);
    }
}

TEST(HubKeyGuard, LoopbackOriginsAreAHubPageOnThisComputer) {
    // Scheme http or https, a loopback name or address, and a port that may be left out; an IPv6
    // address stands in brackets.
    for (const std::string origin : {"http://127.0.0.1:8000", "https://localhost", "http://[::1]:80"}) {
        EXPECT_TRUE(ZyrSc::IsLoopbackOrigin(origin)) << origin;
    }
    for (const std::string origin : {"", "null", "http://evil.example", "http://127.0.0.1.evil.example",
                                     "ftp://127.0.0.1", "http://localhost/x", "127.0.0.1"}) {
        EXPECT_FALSE(ZyrSc::IsLoopbackOrigin(origin)) << origin;
    }
}

// All cases run through one guard with the clock standing still, so its count of wrong passwords
// carries over from case to case. One case sends a wrong password now; after five from this
// computer, the next password would be answered 429 instead of the status in the table.
TEST(HubKeyGuard, TheOperatorHoldsTheSetUpKeyOrTheKeysPassword) {
    GuardParts parts;
    FakeLogSink& log = parts.log;
    FixedKeyPassword& key = parts.key;
    ZyrSc::HubKeyGuard& guard = parts.guard;
    const std::string wrongKey(48, 'f');
    const std::string right = "HubKey a8OpeSBwYXNz";
    const std::string wrong = "HubKey d3Jvbmc=";
    const std::string keyNeeded = "the hub's set-up key is needed";
    struct Case {
        const char* name;
        const char* password;  // of the hub's key; empty for none
        ZyrSc::HttpRequest request;
        int status;  // 0: let through
        std::string error;
        std::string challenge;
    };
    // The cases also fix which reason wins. A set-up key that is present decides by itself: a
    // wrong one is refused even beside the right password. A right key is still refused with 403
    // when it comes from another site's page or over plain HTTP from another computer, and those
    // refusals carry no challenge, as a better key would not help.
    const Case cases[] = {
        {"no key", "", Request(""), 401, keyNeeded, "HubSetupKey"},
        {"a HubKey header is no key", "", Request("", "HubKey -"), 401, keyNeeded, "HubSetupKey"},
        {"the key's password where the key has none", "", Request("", right), 401, keyNeeded, "HubSetupKey"},
        {"a wrong key", "", Request(wrongKey), 401, "wrong set-up key", "HubSetupKey"},
        {"the key but its last character", "", Request(std::string(kSetupKey, 47)), 401, "wrong set-up key",
         "HubSetupKey"},
        {"the key from this computer", "", Request(kSetupKey), 0, "", ""},
        {"the key from another computer over plain HTTP", "", FromAnotherComputer(Request(kSetupKey), false), 403,
         "the set-up key can't be sent over plain HTTP from another computer", ""},
        {"the key from another computer over HTTPS", "", FromAnotherComputer(Request(kSetupKey), true), 0, "", ""},
        {"a wrong key over HTTPS", "", FromAnotherComputer(Request(wrongKey), true), 401, "wrong set-up key",
         "HubSetupKey"},
        {"the key from another site's page", "", WithOrigin(Request(kSetupKey), "http://evil.example"), 403,
         "this request came from another site's page", ""},
        {"the key from an opaque origin", "", WithOrigin(Request(kSetupKey), "null"), 403,
         "this request came from another site's page", ""},
        {"the key from a loopback page", "", WithOrigin(Request(kSetupKey), "http://localhost:8080"), 0, "", ""},
        {"the key from the hub's own page over HTTPS", "",
         WithOrigin(FromAnotherComputer(Request(kSetupKey), true), "https://hub.site.example:8443"), 0, "", ""},
        {"the key where the key has a password", kPassword, Request(kSetupKey), 0, "", ""},
        {"the password from this computer", kPassword, Request("", right), 0, "", ""},
        {"the password over HTTPS", kPassword, FromAnotherComputer(Request("", right), true), 0, "", ""},
        {"the password over plain HTTP from another computer", kPassword,
         FromAnotherComputer(Request("", right), false), 403,
         "the password can't be sent over plain HTTP from another computer", ""},
        {"the password from another site's page", kPassword, WithOrigin(Request("", right), "http://evil.example"), 403,
         "this request came from another site's page", ""},
        {"a wrong password", kPassword, Request("", wrong), 401, "wrong password", "HubKey"},
        {"neither", kPassword, Request("", "HubKey -"), 401, "the hub's set-up key or the hub key's password is needed",
         "HubSetupKey"},
        {"a wrong key beside the right password", kPassword, Request(wrongKey, right), 401, "wrong set-up key",
         "HubSetupKey"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The guard was given a pointer to key, so this reaches it without building a new guard.
        // An empty text stands for a private key without a password.
        key.text = c.password;
        ZyrSc::HttpResponse response;
        const bool allowed =
            guard.RequireOperator(c.request, response, "install the hub's certificate (CARI response)");
        EXPECT_EQ(allowed, c.status == 0);
        if (allowed) {
            EXPECT_TRUE(response.body.empty()) << "nothing answered";
            continue;
        }
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.contentType, "application/json");
        EXPECT_NE(response.body.find("\"error\":\"" + c.error + "\""), std::string::npos) << response.body;
        EXPECT_EQ(Header(response, "www-authenticate"), c.challenge);
        // Whoever is asked for the set-up key must be told where to find it. The challenge
        // "HubKey" asks for the password, and there the file is not required in the answer.
        if (c.challenge == "HubSetupKey") {
            EXPECT_NE(response.body.find(kKeyFile), std::string::npos) << "the fix names the key's file";
        }
        EXPECT_EQ(response.body.find(kSetupKey), std::string::npos);
    }
    const std::string lines = log.Lines(ZyrSc::kLogInfo);
    EXPECT_NE(lines.find("setup guide: REFUSED install the hub's certificate (CARI response) - set-up key over plain "
                         "HTTP from another computer (from 10.1.1.9)\n"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("- wrong set-up key (from 10.1.1.9, HTTPS)\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("- Origin \"http://evil.example\" is not a page of this hub (another site?)"),
              std::string::npos);
    EXPECT_EQ(lines.find(kSetupKey), std::string::npos) << "the key never reaches the log";
    EXPECT_EQ(lines.find(wrongKey), std::string::npos);
    EXPECT_EQ(lines.find(kPassword), std::string::npos);

    // A hub without a key (none could be made) lets only the password through.
    ZyrSc::HubKeyGuard keyless(parts.refusals, parts.clock, &key, nullptr);
    ZyrSc::HttpResponse response;
    // The password is still set from the last case, yet the set-up key is refused: without a key
    // of its own the guard has nothing to compare it with, and the answer says so.
    EXPECT_FALSE(keyless.RequireOperator(Request(kSetupKey), response, "inspect a file"));
    EXPECT_NE(response.body.find("The hub has no set-up key this run"), std::string::npos) << response.body;
    key.text = kPassword;
    // response still holds the refusal from above, so the return value is the only thing to check
    // here.
    EXPECT_TRUE(keyless.RequireOperator(Request("", right), response, "inspect a file"));
}

// A flood of refused requests writes a few lines per client and error,
// then one summary a minute with the count, whatever the request quoted.
TEST(HubKeyGuard, RefusalsAreAFewLinesPerClientAndErrorThenASummary) {
    GuardParts parts;
    // Even rounds send no key and get 401, odd ones come from a foreign page and get 403, 500 of
    // each. Every odd round quotes another origin, which must not open a new count, or the log
    // would grow with each made-up name. The clock does not move, so all fall into one minute.
    for (int i = 0; i < 1000; ++i) {
        ZyrSc::HttpResponse response;
        ZyrSc::HttpRequest request = WithOrigin(Request(kSetupKey), "http://evil" + std::to_string(i) + ".example");
        EXPECT_FALSE(parts.guard.RequireOperator(i % 2 == 0 ? Request("") : request, response, "inspect a file"));
        EXPECT_EQ(response.status, i % 2 == 0 ? 401 : 403);
    }
    ZyrSc::HttpResponse response;
    EXPECT_FALSE(parts.guard.RequireOperator(FromAnotherComputer(Request(""), true), response, "inspect a file"));
    const std::string lines = parts.log.Lines(ZyrSc::kLogInfo);
    EXPECT_EQ(CountOf(lines, "REFUSED inspect a file - no set-up key (from 127.0.0.1)"), 5U) << lines;
    EXPECT_EQ(CountOf(lines, "is not a page of this hub"), 5U) << lines;
    EXPECT_EQ(CountOf(lines, "(from 10.1.1.9, HTTPS)"), 1U) << "another client has lines of its own";
    parts.clock.Advance(std::chrono::seconds(60));
    parts.refusals.Flush();
    const std::string summaries = parts.log.Lines(ZyrSc::kLogInfo).substr(lines.size());
    EXPECT_EQ(summaries,
              "log: 495 more \"web request refused\" line(s) from 127.0.0.1 (the hub's set-up key is needed) left out "
              "in the last 60 s\n"
              "log: 495 more \"web request refused\" line(s) from 127.0.0.1 (this request came from another site's "
              "page) left out in the last 60 s\n");
}

TEST(HubKeyGuard, TheSetUpKeyCrossesARealSocketInItsOwnHeader) {
    GuardBed bed;
    EXPECT_EQ(bed.Post("/api/install", {kSetupKeyHeader}).body, "{\"ok\":true}");
    EXPECT_EQ(bed.Post("/api/install", {std::string("x-hub-setup-key: ") + kSetupKey}).status, 200)
        << "header names are case-insensitive";
    const auto wrong = bed.Post("/api/install", {"X-Hub-Setup-Key: " + std::string(48, '0')});
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(wrong.Header("www-authenticate"), "HubSetupKey");
    EXPECT_EQ(wrong.Header("cache-control"), "no-store");
    EXPECT_NE(wrong.body.find("\"error\":\"wrong set-up key\""), std::string::npos) << wrong.body;
    const auto anyHubKey = bed.Post("/api/install", {"Authorization: HubKey -"});
    EXPECT_EQ(anyHubKey.status, 401) << "the header alone proves nothing";
    // A value of exactly kMaxHeaderValue characters is already too long. The answer is 431, not
    // the 401 of a wrong key.
    EXPECT_EQ(
        bed.Post("/api/install", {"X-Hub-Setup-Key: " + std::string(ZyrSc::HttpServer::kMaxHeaderValue, 'a')}).status,
        431);

    // The About page's calls: the key, from this computer, through a page named by a loopback Host.
    EXPECT_EQ(bed.Post("/api/update", {kSetupKeyHeader}).status, 200);
    // The name is compared without regard to case, and the port in Host need not be the one the
    // server listens on.
    EXPECT_EQ(bed.Post("/api/update", {kSetupKeyHeader, "Host: LOCALHOST:8000"}).status, 200);
    // hub.example is among the server's names, so the request gets through to the guard, and the
    // 403 is the guard's own. A name the server does not know would be refused earlier and test
    // nothing here.
    const auto rebound = bed.Post("/api/update", {kSetupKeyHeader, "Host: hub.example:80"});
    EXPECT_EQ(rebound.status, 403);
    EXPECT_NE(rebound.body.find("\"error\":\"open this page as http://127.0.0.1 (or localhost)\""), std::string::npos);
    EXPECT_EQ(bed.Post("/api/update", {kSetupKeyHeader, "Origin: https://evil.example"}).status, 403);
    const auto keyless = bed.Post("/api/update", {"Authorization: HubKey -"});
    EXPECT_EQ(keyless.status, 401);
    EXPECT_EQ(keyless.Header("www-authenticate"), "HubSetupKey");
    const std::string lines = bed.log.Lines(ZyrSc::kLogInfo);
    EXPECT_NE(lines.find("about: REFUSED check for updates - no set-up key (from "), std::string::npos) << lines;
    EXPECT_NE(lines.find("about: REFUSED check for updates - Host \"hub.example:80\" is not a loopback name"),
              std::string::npos);
    EXPECT_EQ(bed.log.Text().find(kSetupKey), std::string::npos);
}

TEST(HubKeyGuard, CheckPasswordWithTheSetUpKeyTriesThePasswordUnlimited) {
    GuardBed bed;
    EXPECT_EQ(bed.Post("/api/check", {kSetupKeyHeader}).body, "{\"ok\":true}") << "a key without a password";
    EXPECT_EQ(bed.Post("/api/check", {"Authorization: HubKey -"}).status, 401);

    // From here on the set-up key alone no longer passes CheckPassword. It is still accepted as a
    // key, so the challenge now asks for the password, "HubKey".
    bed.key.text = kPassword;
    const auto none = bed.Post("/api/check", {kSetupKeyHeader});
    EXPECT_EQ(none.status, 401);
    EXPECT_EQ(none.Header("www-authenticate"), "HubKey");
    EXPECT_NE(none.body.find("\"error\":\"the hub key's password is needed\""), std::string::npos) << none.body;
    EXPECT_EQ(bed.Post("/api/check", {kSetupKeyHeader, kRightKey}).body, "{\"ok\":true}");
    // Twice the allowance of one address, so if these tries were counted, the later ones would get
    // 429 instead of 401. The right password sent afterwards without the set-up key would be
    // stopped as well.
    for (int i = 0; i < 2 * static_cast<int>(ZyrSc::WrongPasswordLimiter::kPerAddress); ++i) {
        const auto wrong = bed.Post("/api/check", {kSetupKeyHeader, kWrongKey});
        EXPECT_EQ(wrong.status, 401);
        EXPECT_NE(wrong.body.find("\"error\":\"wrong password\""), std::string::npos) << wrong.body;
    }
    EXPECT_EQ(bed.Post("/api/check", {kRightKey}).status, 200) << "the key holder's tries are not counted";
    EXPECT_EQ(bed.Post("/api/check", {kWrongKey}).status, 401) << "without the key it is the password check";
    EXPECT_EQ(bed.log.Text().find(kPassword), std::string::npos);
}

// All of this computer's addresses are one client of the limiter, and the
// set-up key never reaches it: one local process cannot lock out the
// operator's page.
TEST(HubKeyGuard, WrongPasswordsOfThisComputerShareOneAllowanceAndNeverStopTheSetUpKey) {
    GuardBed bed;
    bed.key.text = kPassword;
    for (int i = 0; i < 5; ++i) {
        const auto wrong = bed.Post("/api/install", {kWrongKey}, "127.0.0." + std::to_string(2 + i));
        EXPECT_EQ(wrong.status, 401);
        EXPECT_EQ(wrong.Header("www-authenticate"), "HubKey");
        bed.clock.Advance(1s);
    }
    const auto limited = bed.Post("/api/install", {kRightKey}, "127.0.0.9");
    EXPECT_EQ(limited.status, 429) << "another loopback address is the same client";
    EXPECT_EQ(limited.body,
              Envelope("too many wrong passwords - wait a minute",
                       "At most 5 wrong passwords a minute are accepted from one computer (30 in all from other "
                       "computers). The set-up key is not limited."));
    EXPECT_EQ(bed.Post("/api/install", {kRightKey}).status, 429) << "even the right password";
    EXPECT_EQ(bed.Post("/api/install", {kSetupKeyHeader}, "127.0.0.3").status, 200) << "the operator's page";
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(bed.Post("/api/install", {"X-Hub-Setup-Key: guess" + std::to_string(i)}).status, 401)
            << "wrong keys are refused, never limited";
    }
    // Six or more loopback addresses have sent requests by now, yet they share one entry, and the
    // wrong set-up keys have added none.
    EXPECT_EQ(bed.guard.Limiter().AddressCount(), 1U);
    bed.clock.Advance(55s);  // the first wrong one is now 60 s old and still counts
    EXPECT_EQ(bed.Post("/api/install", {kRightKey}).status, 429);
    // At 61 s the wrong password of 0 s drops out and four remain, one below the limit. The right
    // passwords answered with 429 were not counted as wrong; if they had been, this request would
    // still be refused.
    bed.clock.Advance(1s);
    EXPECT_EQ(bed.Post("/api/install", {kRightKey}).status, 200);

    const std::string log = bed.log.Text();
    EXPECT_NE(log.find("REFUSED install the hub's certificate (CARI response) - wrong password (from 127.0.0.2)"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("- too many wrong passwords"), std::string::npos);
    EXPECT_EQ(log.find(kPassword), std::string::npos) << "the password never reaches the log";
    EXPECT_EQ(log.find("a8Ope"), std::string::npos);
}

TEST(HubKeyGuard, OnlyOtherComputersCountTowardsTheTotalLimit) {
    ZyrPlatform::FakeClock clock;
    ZyrSc::WrongPasswordLimiter limiter(clock);
    for (int i = 0; i < 40; ++i) {
        limiter.RecordWrong("127.0.0." + std::to_string(1 + i % 4), true);
    }
    EXPECT_TRUE(limiter.Limited("127.0.0.200", true));
    EXPECT_TRUE(limiter.Limited("::1", true));
    EXPECT_FALSE(limiter.Limited("10.0.0.1", false)) << "this computer's guesses do not lock out another's";

    for (int address = 2; address < 8; ++address) {
        for (int i = 0; i < 5; ++i) {
            limiter.RecordWrong("10.0.0." + std::to_string(address), false);
        }
    }
    EXPECT_TRUE(limiter.Limited("10.0.0.99", false)) << "30 from other computers stop every other computer";
    // 61 and not 60, because a wrong password that is exactly 60 s old still counts.
    clock.Advance(61s);
    EXPECT_FALSE(limiter.Limited("10.0.0.99", false));
    EXPECT_FALSE(limiter.Limited("127.0.0.1", true));
    EXPECT_FALSE(limiter.Limited("10.0.0.2", false));
}

TEST(HubKeyGuard, TheLimiterKeepsAtMost256Addresses) {
    ZyrPlatform::FakeClock clock;
    ZyrSc::WrongPasswordLimiter limiter(clock);
    for (int i = 0; i < 300; ++i) {
        const std::string address = "10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256);
        EXPECT_FALSE(limiter.Limited(address, false));
        limiter.RecordWrong(address, false);
        clock.Advance(std::chrono::seconds(3));  // 20 a minute: never the total limit
    }
    // The loop spans 900 s, so most entries are long past their minute, and still the table is
    // full. An entry outlives the time in which it counts, and AddressCount is no measure of who
    // is limited now.
    EXPECT_EQ(limiter.AddressCount(), ZyrSc::WrongPasswordLimiter::kMaxAddresses);
}

TEST(HubKeyGuard, GateSaysWhatThisRequestNeeds) {
    GuardParts parts;
    const ZyrSc::HubKeyGuard& guard = parts.guard;
    // The request carries no key and the gate is still open: ComputeGate tells whether a key could
    // be sent from here, not whether this request may pass.
    const ZyrSc::HubKeyGate local = guard.ComputeGate(Request(""));
    EXPECT_TRUE(local.allowedHere);
    EXPECT_FALSE(local.passwordProtectedKey);
    EXPECT_EQ(local.explanation, "Installing the hub's certificate needs the hub's set-up key. " + kWhereabouts);
    EXPECT_TRUE(guard.ComputeGate(FromAnotherComputer(Request(""), true)).allowedHere);
    // Where the key would be refused anyway, the explanation names the ways out instead, and the
    // file's path is not told to that client.
    const ZyrSc::HubKeyGate plain = guard.ComputeGate(FromAnotherComputer(Request(""), false));
    EXPECT_FALSE(plain.allowedHere);
    EXPECT_TRUE(
        plain.explanation.ends_with("Use the page on the hub's own computer, or start the hub with --http-tls."));
    EXPECT_EQ(plain.explanation.find(kKeyFile), std::string::npos);

    parts.key.text = kPassword;
    const ZyrSc::HubKeyGate withPassword = guard.ComputeGate(Request(""));
    EXPECT_TRUE(withPassword.passwordProtectedKey);
    EXPECT_NE(withPassword.explanation.find("or the password of the hub's private key"), std::string::npos);
    EXPECT_TRUE(withPassword.explanation.ends_with(kWhereabouts));
}

TEST(HubKeyGuard, RefusesSecretsOverPlainHttpFromAnotherComputer) {
    OtherComputer other;
    if (!other.Ready()) {
        GTEST_SKIP() << "needs root and ip(8) for a network namespace";
    }
    GuardBed bed("0.0.0.0");
    const std::string base = "http://" + other.HubAddress() + ":" + std::to_string(bed.port);
    // What Curl returns ends in a space and the status, after the body, so the checks below look
    // for the error inside and for " 403" or " 401" at the end.
    const auto post = [&](const std::string& path, const std::string& header) {
        return other.Curl({"-X", "POST", "-H", header, base + path}, bed.Pump());
    };
    const std::string key = post("/api/install", kSetupKeyHeader);
    EXPECT_NE(key.find("\"error\":\"the set-up key can't be sent over plain HTTP from another computer\""),
              std::string::npos)
        << key;
    EXPECT_TRUE(key.ends_with(" 403"));
    // This header holds no secret, so the plain connection is no reason to refuse it and the
    // answer is the usual 401 for a missing key.
    EXPECT_TRUE(post("/api/install", "Authorization: HubKey -").ends_with(" 401"));
    // The same header as in the first request, but RequireLoopback refuses the other computer as
    // such, so the error speaks of where the request comes from and not of plain HTTP.
    const std::string update = post("/api/update", kSetupKeyHeader);
    EXPECT_NE(update.find("\"error\":\"only from the hub's own computer\""), std::string::npos) << update;
    EXPECT_TRUE(update.ends_with(" 403"));

    bed.key.text = kPassword;
    const std::string plain = post("/api/install", kRightKey);
    EXPECT_NE(plain.find("the password can't be sent over plain HTTP from another computer"), std::string::npos)
        << plain;
    EXPECT_TRUE(plain.ends_with(" 403"));
    const std::string log = bed.log.Lines(ZyrSc::kLogInfo);
    EXPECT_NE(log.find("- set-up key over plain HTTP from another computer (from "), std::string::npos) << log;
    EXPECT_NE(log.find("- password over plain HTTP from another computer (from "), std::string::npos) << log;
    EXPECT_NE(log.find(other.OwnAddress()), std::string::npos);
    EXPECT_EQ(log.find(kSetupKey), std::string::npos);
}

}  // namespace
}  // namespace ZyrTest
