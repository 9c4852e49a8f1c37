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

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPassword = "kéy pass";
const std::string kRightKey = "Authorization: HubKey a8OpeSBwYXNz";  // Base64 of the UTF-8 octets of kPassword
const std::string kWrongKey = "Authorization: HubKey d3Jvbmc=";      // "wrong"

// An HTTP server whose routes are guarded: POST /api/install through
// Authorize, /api/read through RequireHeader, any other through
// RequireLoopback; each answers {"ok":true} when let through.
struct GuardBed {
    FakeLogSink log;
    ZyrPlatform::FakeClock clock;
    FixedKeyPassword key;
    ZyrSc::HubKeyGuard guard{log, clock, &key};
    ZyrSc::ScEventLoop loop;
    ZyrPlatform::FakeHeapMemory heap;
    ZyrSc::HttpServer server{log, clock, loop, heap};
    std::uint16_t port = FreeTcpPort();

    explicit GuardBed(const std::string& bind = "127.0.0.1") {
        lws_set_log_level(LLL_ERR, nullptr);
        ZyrSc::HttpServerSettings settings;
        settings.port = port;
        settings.bindAddress = bind;
        settings.serverNames = {"hub.example"};  // the server's own name; any other is refused before the guard
        settings.routePrefixes = {"/api/"};
        settings.routeRequest = [this](const ZyrSc::HttpRequest& request, ZyrSc::HttpResponse& response) {
            bool allowed = false;
            if (request.path == "/api/install") {
                allowed = guard.Authorize(request, response, "install the hub's certificate (CARI response)");
            } else if (request.path == "/api/read") {
                allowed = guard.RequireHeader(request, response, "inspect a file");
            } else {
                allowed = guard.RequireLoopback(request, response, "check for updates", "about");
            }
            if (allowed) {
                ZyrSc::SendJson(response, 200, "{\"ok\":true}");
            }
            return true;
        };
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
    TestPump Pump() {
        return [this] { server.Service(); };
    }
};

std::string Envelope(const std::string& error, const std::string& fix) {
    return "{\"ok\":false,\"error\":\"" + error + "\",\"fix\":\"" + fix + "\",\"detail\":\"\"}";
}

TEST(HubKeyGuard, DecodesOnlyWholeStandardBase64) {
    struct Case {
        std::string text;
        std::string octets;
    };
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
    for (const std::string origin : {"http://127.0.0.1:8000", "https://localhost", "http://[::1]:80"}) {
        EXPECT_TRUE(ZyrSc::IsLoopbackOrigin(origin)) << origin;
    }
    for (const std::string origin : {"", "null", "http://evil.example", "http://127.0.0.1.evil.example",
                                     "ftp://127.0.0.1", "http://localhost/x", "127.0.0.1"}) {
        EXPECT_FALSE(ZyrSc::IsLoopbackOrigin(origin)) << origin;
    }
}

TEST(HubKeyGuard, KeyWithoutPasswordNeedsTheHeaderALoopbackHostAndNoForeignOrigin) {
    GuardBed bed;
    const std::string foreignPage = Envelope(
        "open this page as http://127.0.0.1 (or localhost)",
        "Without a key password, installing the hub's certificate is only allowed to a page loaded from 127.0.0.1 or "
        "localhost.");
    struct Case {
        std::vector<std::string> headers;
        int status;
        std::string body;
    };
    for (const Case& c : std::vector<Case>{
             {{"Authorization: HubKey -"}, 200, "{\"ok\":true}"},
             {{"Authorization: HubKey anything", "Origin: http://127.0.0.1:8000"}, 200, "{\"ok\":true}"},
             {{},
              403,
              Envelope("this request didn't come from the set-up guide",
                       "Use the page at /setup, or send \\\"Authorization: HubKey <base64 of the hub key's "
                       "password>\\\" (\\\"HubKey -\\\" when the key has no password).")},
             {{"Authorization: Bearer x"}, 403, ""},
             {{"Authorization: HubKey -", "Host: hub.example"}, 403, foreignPage},
             {{"Authorization: HubKey -", "Host: LOCALHOST:8000"}, 200, "{\"ok\":true}"},
             {{"Authorization: HubKey -", "Host: [::1]:80"}, 200, "{\"ok\":true}"},
             {{"Authorization: HubKey -", "Origin: http://evil.example"}, 403, foreignPage},
             {{"Authorization: HubKey -", "Origin: null"}, 403, foreignPage},
         }) {
        std::vector<std::string> headers = c.headers;
        const auto answer = bed.Post("/api/install", headers);
        ASSERT_TRUE(answer.complete) << answer.error;
        EXPECT_EQ(answer.status, c.status) << answer.body;
        EXPECT_EQ(answer.Header("content-type"), "application/json");
        EXPECT_EQ(answer.Header("cache-control"), "no-store");
        if (!c.body.empty()) {
            EXPECT_EQ(answer.body, c.body);
        }
    }
    const std::string log = bed.log.Lines(ZyrSc::kLogInfo);
    EXPECT_NE(log.find("setup guide: REFUSED install the hub's certificate (CARI response) - Host "
                       "\"hub.example\" is not a loopback name (DNS rebinding?) (from "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Origin \"http://evil.example\" is not a loopback page"), std::string::npos) << log;
    EXPECT_NE(log.find("- no Authorization: HubKey header (not from the set-up guide)"), std::string::npos);
}

TEST(HubKeyGuard, PasswordsAreCheckedAndWrongOnesLimitedPerAddressAndInTotal) {
    GuardBed bed;
    bed.key.text = kPassword;
    const std::string needed = Envelope(
        "the hub key's password is needed",
        "Enter the password of the hub's private key (the config file's sc-key-password, or the one typed when the "
        "hub started).");
    for (const std::string header : {"Authorization: HubKey", "Authorization: HubKey -", "Authorization: HubKey ab"}) {
        const auto answer = bed.Post("/api/install", {header});
        EXPECT_EQ(answer.status, 401) << header;
        EXPECT_EQ(answer.body, needed) << header;
    }
    EXPECT_EQ(bed.Post("/api/install", {kRightKey}).status, 200);
    // A foreign Host does not matter where the password is the proof.
    EXPECT_EQ(bed.Post("/api/install", {kRightKey, "Host: hub.example"}).status, 200);

    for (int i = 0; i < 5; ++i) {
        const auto wrong = bed.Post("/api/install", {kWrongKey});
        EXPECT_EQ(wrong.status, 401);
        EXPECT_NE(wrong.body.find("\"error\":\"wrong password\""), std::string::npos) << wrong.body;
        bed.clock.Advance(1s);
    }
    const auto limited = bed.Post("/api/install", {kRightKey});
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.body,
              Envelope("too many wrong passwords - wait a minute",
                       "At most 5 wrong passwords a minute are accepted from one address (30 in total)."));
    EXPECT_EQ(bed.Post("/api/install", {kRightKey}, "127.0.0.2").status, 200) << "other addresses go on";
    bed.clock.Advance(55s);  // the first wrong one is now 60 s old and still counts
    EXPECT_EQ(bed.Post("/api/install", {kRightKey}).status, 429);
    bed.clock.Advance(1s);
    EXPECT_EQ(bed.Post("/api/install", {kRightKey}).status, 200);

    bed.clock.Advance(61s);
    for (int address = 2; address < 8; ++address) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(bed.Post("/api/install", {kWrongKey}, "127.0.0." + std::to_string(address)).status, 401);
        }
    }
    EXPECT_EQ(bed.Post("/api/install", {kRightKey}, "127.0.0.9").status, 429) << "30 in total stop everybody";

    const std::string log = bed.log.Text();
    EXPECT_NE(log.find("REFUSED install the hub's certificate (CARI response) - wrong password (from "),
              std::string::npos);
    EXPECT_NE(log.find("- too many wrong passwords"), std::string::npos);
    EXPECT_EQ(log.find(kPassword), std::string::npos) << "the password never reaches the log";
    EXPECT_EQ(log.find("a8Ope"), std::string::npos);
}

TEST(HubKeyGuard, TheLimiterKeepsAtMost256Addresses) {
    ZyrPlatform::FakeClock clock;
    ZyrSc::WrongPasswordLimiter limiter(clock);
    for (int i = 0; i < 300; ++i) {
        const std::string address = "10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256);
        EXPECT_FALSE(limiter.Limited(address));
        limiter.RecordWrong(address);
        clock.Advance(std::chrono::seconds(3));  // 20 a minute: never the total limit
    }
    EXPECT_EQ(limiter.AddressCount(), ZyrSc::WrongPasswordLimiter::kMaxAddresses);
}

TEST(HubKeyGuard, GateExplainsWhatThisRequestMayDo) {
    FakeLogSink log;
    ZyrPlatform::FakeClock clock;
    FixedKeyPassword key;
    ZyrSc::HubKeyGuard guard(log, clock, &key);
    ZyrSc::HttpRequest remote;
    remote.peerAddress = "10.1.1.1";
    remote.authorization = "HubKey -";
    ZyrSc::HttpRequest local = remote;
    local.isLoopback = true;

    EXPECT_TRUE(guard.ComputeGate(local).allowedWithoutPassword);
    const ZyrSc::HubKeyGate remoteGate = guard.ComputeGate(remote);
    EXPECT_FALSE(remoteGate.allowedWithoutPassword);
    EXPECT_TRUE(remoteGate.explanation.ends_with("set sc-key-password and restart the hub."));

    key.text = kPassword;
    const ZyrSc::HubKeyGate plain = guard.ComputeGate(remote);
    EXPECT_TRUE(plain.passwordProtectedKey);
    EXPECT_NE(plain.explanation.find(" This page is plain HTTP from another computer"), std::string::npos);
    ZyrSc::HttpRequest remoteTls = remote;
    remoteTls.isHttps = true;
    EXPECT_EQ(guard.ComputeGate(remoteTls).explanation.find("plain HTTP"), std::string::npos);
    // Over HTTPS another computer reaches the password check.
    ZyrSc::HttpResponse response;
    EXPECT_FALSE(guard.Authorize(remoteTls, response, "check the password"));
    EXPECT_EQ(response.status, 401);
    remoteTls.authorization = "HubKey a8OpeSBwYXNz";
    EXPECT_TRUE(guard.Authorize(remoteTls, response, "check the password"));
    EXPECT_TRUE(ZyrSc::HubKeyGuard(log, clock, nullptr).ComputeGate(local).allowedWithoutPassword);
}

TEST(HubKeyGuard, RequireLoopbackNeedsTheHeaderThisComputerAndItsPage) {
    GuardBed bed;
    bed.key.text = kPassword;  // never looked at
    struct Case {
        std::vector<std::string> headers;
        int status;
        std::string error;
    };
    for (const Case& c : std::vector<Case>{
             {{"Authorization: HubKey whatever"}, 200, ""},
             {{"Authorization: HubKey"}, 200, ""},
             {{}, 403, "this request didn't come from the about page"},
             {{"Authorization: HubKey -", "Host: hub.example:80"},
              403,
              "open this page as http://127.0.0.1 (or localhost)"},
             {{"Authorization: HubKey -", "Origin: https://evil.example"},
              403,
              "open this page as http://127.0.0.1 (or localhost)"},
         }) {
        const auto answer = bed.Post("/api/update", c.headers);
        EXPECT_EQ(answer.status, c.status) << answer.body;
        if (!c.error.empty()) {
            EXPECT_NE(answer.body.find("\"error\":\"" + c.error + "\""), std::string::npos) << answer.body;
        }
    }
    EXPECT_NE(bed.log.Lines(ZyrSc::kLogInfo)
                  .find("about: REFUSED check for updates - no Authorization: HubKey header (from "),
              std::string::npos);
}

TEST(HubKeyGuard, RefusesLoopbackOnlyActionsAndPlainPasswordsFromAnotherComputer) {
    OtherComputer other;
    if (!other.Ready()) {
        GTEST_SKIP() << "needs root and ip(8) for a network namespace";
    }
    GuardBed bed("0.0.0.0");
    const std::string base = "http://" + std::string(OtherComputer::kHubAddress) + ":" + std::to_string(bed.port);
    const auto post = [&](const std::string& path, const std::string& header) {
        return other.Curl({"-X", "POST", "-H", header, base + path}, bed.Pump());
    };
    EXPECT_NE(post("/api/install", "Authorization: HubKey -").find("\"error\":\"not allowed from this computer\""),
              std::string::npos);
    EXPECT_TRUE(post("/api/install", "Authorization: HubKey -").ends_with(" 403"));
    const std::string update = post("/api/update", "Authorization: HubKey -");
    EXPECT_NE(update.find("\"error\":\"only from the hub's own computer\""), std::string::npos) << update;
    EXPECT_TRUE(update.ends_with(" 403"));

    EXPECT_EQ(post("/api/read", "Authorization: HubKey -"), "{\"ok\":true} 200") << "the header alone, from anywhere";
    EXPECT_TRUE(post("/api/read", "X-Other: 1").ends_with(" 403"));

    bed.key.text = kPassword;
    const std::string plain = post("/api/install", kRightKey);
    EXPECT_NE(plain.find("the password can't be sent over plain HTTP from another computer"), std::string::npos)
        << plain;
    EXPECT_TRUE(plain.ends_with(" 403"));
    const std::string log = bed.log.Lines(ZyrSc::kLogInfo);
    EXPECT_NE(log.find("- password over plain HTTP from another computer (from "), std::string::npos) << log;
    EXPECT_NE(log.find(OtherComputer::kOwnAddress), std::string::npos);
}

}  // namespace
}  // namespace ZyrTest
