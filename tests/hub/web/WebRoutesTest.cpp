/*
 * Sends hand-made requests through the web routes and the About page and compares the answers,
 * mostly as exact text, so that a changed key, order or wording shows here. RoutesBed puts the
 * real pages, key guard and feedback sender on fake sources; Ask() passes one request to the
 * routes, and what no page takes reaches a stub that records it. Other tests call the builders of
 * the JSON documents and of the diagnostic report directly. Pacing is tested with a fake clock
 * that moves only when a test advances it.
 */
#include "hub/web/WebRoutes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hub/web/AboutPage.h"
#include "hub/web/DiagnosticReport.h"
#include "hub/web/FeedbackSender.h"
#include "hub/web/HubKeyGuard.h"
#include "hub/web/PageChrome.h"
#include "hub/web/StatusDocuments.h"
#include "hub/web/StatusPage.h"
#include "hub/web/VersionDocument.h"
#include "platform/SystemIdentity.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeWindowsVersion.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/FakeStatusSources.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;

// Shared by the bed's key guard and by Ask(), so a request made through Ask() carries the right
// key.
constexpr const char* kSetupKey = "0123456789abcdef0123456789abcdef0123456789abcdef";

// The route hook on fake sources, with a set-up guide that records what reaches it.
struct RoutesBed {
    // The members build on one another: the guard takes the refusal lines and the key, the About
    // page takes the guard and the sender, and the routes take both pages. A member moved above
    // one it uses would be built from an object that does not exist yet.
    FakeStatusSources fake;
    FakeLogSink log;
    ZyrPlatform::FakeClock clock;
    ZyrSc::PageChrome chrome{"Brenvik BACnet SC Hub", "1.1.1"};
    ZyrSc::StatusPage page{fake.sources, chrome, true};
    ZyrSc::FeedbackSender feedback{fake.client, log, clock};
    ZyrSc::SetupKey setupKey{kSetupKey, ""};
    ZyrSc::WebRefusalLines refusals{log, clock};
    ZyrSc::HubKeyGuard keyGuard{refusals, clock, nullptr, &setupKey};
    ZyrSc::AboutPage about{ZyrSc::AboutPage::Services{log, clock, chrome, fake.updates, feedback, keyGuard}};
    // Method and path of each request that reached the set-up hook, in order. It is declared
    // before the routes because their hook writes to it.
    std::vector<std::string> setupSaw;
    // Records the request and returns false for "not answered", so that Route() returns false as
    // well and the status stays as Ask() set it.
    ZyrSc::WebRoutes routes{fake.sources, page, about, [this](const ZyrSc::HttpRequest& request, ZyrSc::HttpResponse&) {
                                setupSaw.push_back(request.method + " " + request.path);
                                return false;
                            }};

    // Describes a request from this computer with the right key and a loopback Host, so the guard
    // has no reason to refuse it. Tests of refusals build their own requests.
    ZyrSc::HttpResponse Ask(const std::string& method, const std::string& path, const std::string& contentType = {}) {
        ZyrSc::HttpRequest request;
        request.method = method;
        request.path = path;
        request.contentType = contentType;
        request.setupKey = kSetupKey;
        request.host = "127.0.0.1:8080";
        request.peerAddress = "127.0.0.1";
        request.isLoopback = true;
        ZyrSc::HttpResponse response;
        // 0 is no HTTP status, so it marks a response that nobody filled in. The check below holds
        // both ways: a request reported as answered must have a status, and one reported as not
        // answered must have none.
        response.status = 0;
        const bool answered = routes.Route(request, response);
        EXPECT_EQ(answered, response.status != 0) << method << " " << path;
        return response;
    }
};

TEST(WebRoutes, TheStatusDocumentHoldsEverythingThePageShows) {
    RoutesBed bed;
    const ZyrSc::HttpResponse empty = bed.Ask("GET", "/api/status");
    EXPECT_EQ(empty.status, 200);
    EXPECT_EQ(empty.contentType, "application/json");
    ASSERT_EQ(empty.headers.size(), 1U);
    EXPECT_EQ(empty.headers[0], (std::pair<std::string, std::string>("cache-control", "no-store")));
    // Without its certificates the hub is not healthy, whether it listens or not.
    EXPECT_EQ(empty.body.rfind(R"({"version":"1.1.1","healthy":false,"uptimeSeconds":0,"summary":{"pass":)", 0), 0U)
        << empty.body;
    EXPECT_NE(empty.body.find(R"("devices":[],"hubUri":"wss://192.0.2.7:4443/","update":{"state":)"), std::string::npos)
        << empty.body;
    // The value is the same text as on the page, but it is escaped for JSON: the apostrophe of
    // "hub's" stays plain here, while the HTML has an entity.
    EXPECT_NE(empty.body.find(R"("system":[{"key":"health","label":"Health","value":"degraded - Certificates )"
                              R"(installed: Missing from : the hub's certificate, its private key, the issuer (CA) )"
                              R"(certificate.; Certificate chain valid: Not checked: the certificates are not )"
                              R"(installed.","mono":false,"pill":"fail"})"),
              std::string::npos);
    EXPECT_NE(empty.body.find(R"({"id":"listening","name":)"), std::string::npos);

    // A connection that connected "later" than now, with a subject to escape.
    const auto ahead = std::chrono::system_clock::now() + 1h;
    // Peers carry their connect time in units of 100 ns, hence the nanoseconds divided by 100.
    const std::int64_t ahead100ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(ahead.time_since_epoch()).count() / 100;
    // The subject holds quotes and a control character, both of which JSON must escape. The last
    // two numbers are the dropped broadcasts, 12, and the dropped unicasts, 3.
    bed.fake.transport.peers = {
        {"c1", "192.0.2.10:50000", "CN=\"q\"\x01", "0a:0b", "uuid-1", true, ahead100ns, 0, 12, 3}};
    const std::string body = bed.Ask("GET", "/api/status").body;
    // The comparison stops at the value of "since", which depends on the time of the run; the next
    // check takes up the text behind it.
    EXPECT_NE(body.find(R"("devices":[{"address":"192.0.2.10:50000","subject":"CN=\"q\"\u0001","vmac":"0a:0b",)"
                        R"("uuid":"uuid-1","accepted":true,"droppedBroadcasts":12,"droppedUnicasts":3,"since":")"),
              std::string::npos)
        << body;
    // The connect time lies an hour ahead, so the plain difference would be negative; the duration
    // is held at zero.
    EXPECT_NE(body.find(R"(","duration":"0m 0s"}])"), std::string::npos) << body;
    // This list has the same fields in the same order but leaves out "since" and "duration", so
    // the whole text can be compared.
    EXPECT_EQ(bed.routes.ConnectedDevicesJson(),
              R"([{"address":"192.0.2.10:50000","subject":"CN=\"q\"\u0001","vmac":"0a:0b","uuid":"uuid-1",)"
              R"("accepted":true,"droppedBroadcasts":12,"droppedUnicasts":3}])");

    // With no checks nothing has failed, so an empty model counts as healthy. A fresh update
    // result has the state "checking" while its flag "checking" is false: the state is the
    // starting value, the flag tells whether a check runs now.
    ZyrSc::StatusPageModel none;
    EXPECT_EQ(ZyrSc::WebRoutes::StatusJson(none, "1", 5, "wss://x/"),
              R"({"version":"1","healthy":true,"uptimeSeconds":5,"summary":{"pass":0,"warn":0,"fail":0},"checks":[],)"
              R"("system":[],"traffic":[],"devices":[],"hubUri":"wss://x/","update":{"state":"checking","checking":)"
              R"(false,"current":"1","latest":"","url":"","checkedAt":"","error":""}})");
}

// A view of a hub whose state changes between any two reads: each read is
// a newer copy, its number in every field.
class ChangingView final : public ZyrSc::ScStatusView {
public:
    // Each call makes a new copy, so one that a caller still holds does not change. The flags are
    // true at odd reads and false at even ones, and the number goes into the address, the
    // connection count and the peer, so fields from two successive reads can't agree.
    std::shared_ptr<const ZyrSc::HubStateCopy> Current() const override {
        ++reads;
        const bool odd = reads % 2 == 1;
        ZyrSc::HubStateCopy copy;
        copy.listening = odd;
        copy.listeningUri = "wss://copy-" + std::to_string(reads) + "/";
        copy.counters.openConnections = reads;
        copy.stagedCertChanges = odd;
        copy.peers = {{"c", "copy-" + std::to_string(reads), "CN=device", "", "", true, 0}};
        copy.taken = true;
        return std::make_shared<const ZyrSc::HubStateCopy>(std::move(copy));
    }

    // Counts the reads and is also the number of the newest copy. It is mutable because Current()
    // is const.
    mutable std::uint64_t reads = 0;
};

// Every answer of the pages reads one copy of the hub's state, so that its
// fields never mix two moments.
TEST(WebRoutes, EachAnswerReadsOneCopyOfTheHubsState) {
    RoutesBed bed;
    ChangingView view;
    const FakeStatusSources& fake = bed.fake;
    // The same sources as the bed's, with only the view exchanged. The order follows the struct's
    // members, as the values are given by position.
    const ZyrSc::HubStatusSources sources{fake.settings,
                                          fake.paths,
                                          view,
                                          fake.keyLog,
                                          fake.updates,
                                          fake.sources.validateCertificates,
                                          fake.sources.uptimeSeconds,
                                          fake.sources.hubUri};
    const ZyrSc::StatusPage page(sources, bed.chrome, true);
    // There is no set-up hook, as this test calls only the builders and routes no request.
    ZyrSc::WebRoutes routes(sources, page, bed.about, nullptr);
    bool healthy = false;
    // Each entry builds one answer from the shared sources. The lambdas capture by reference, so
    // `healthy` is only a place for BuildHealthJson() to write to.
    const std::pair<const char*, std::function<std::string()>> answers[] = {
        {"health", [&] { return ZyrSc::BuildHealthJson(sources, healthy); }},
        {"metrics", [&] { return ZyrSc::BuildMetricsJson(sources); }},
        {"status page", [&] { return page.Build(); }},
        {"status document", [&] { return routes.BuildStatusJson(); }},
        {"connected devices", [&] { return routes.ConnectedDevicesJson(); }},
        {"report", [&] { return ZyrSc::BuildDiagnosticReport(sources, "Linux"); }},
    };
    for (const auto& [name, answer] : answers) {
        // Compares the number of reads instead of the text: an answer that asked the view twice
        // would add 2, even if the two copies were used for fields that look unrelated.
        const std::uint64_t before = view.reads;
        static_cast<void>(answer());
        EXPECT_EQ(view.reads, before + 1) << name;
    }
    // Checks the content as well: the two flags and the number must belong to the latest copy. If
    // that is read 7, the text must hold true, 7 and true; after read 8 it would be false, 8 and
    // false.
    const std::string health = ZyrSc::BuildHealthJson(sources, healthy);
    const char* odd = view.reads % 2 == 1 ? "true" : "false";
    EXPECT_NE(health.find(std::string(R"("sc_hub_function_listening":)") + odd + R"(,"sc_hub_connections_current":)" +
                          std::to_string(view.reads) + R"(,"staged_certificate_changes":)" + odd),
              std::string::npos)
        << health;
}

TEST(WebRoutes, AnswersItsOwnThreeAndHandsTheRestOnInOrder) {
    RoutesBed bed;
    for (const std::string path : {"/status.js", "/setup-key.js"}) {
        const ZyrSc::HttpResponse script = bed.Ask("GET", path);
        EXPECT_EQ(script.status, 200) << path;
        EXPECT_EQ(script.contentType, "text/javascript; charset=utf-8");
        // no-cache lets a browser keep the script but makes it ask again before using it, so a
        // newer hub's page doesn't run with an old script. nosniff holds the browser to the
        // declared type.
        EXPECT_EQ(script.headers, (std::vector<std::pair<std::string, std::string>>{
                                      {"cache-control", "no-cache"}, {"x-content-type-options", "nosniff"}}));
        EXPECT_NE(script.body.find("'use strict'"), std::string::npos);
    }
    EXPECT_NE(bed.Ask("GET", "/setup-key.js").body.find("var BrenvikSetupKey"), std::string::npos);

    // Only GET is answered at this path. Any other method here goes on to the set-up hook, whose
    // false leaves the status at 0.
    EXPECT_EQ(bed.Ask("POST", "/api/status").status, 0);
    EXPECT_EQ(bed.Ask("GET", "/setup").status, 0);
    // The list also proves what did not arrive: the scripts fetched above are missing from it
    // because the routes answered them.
    EXPECT_EQ(bed.setupSaw, (std::vector<std::string>{"POST /api/status", "GET /setup"}));

    bed.fake.settings.scPort = 4443;
    // The address the hub names comes first and the loopback one with the configured port second.
    // When the hub's own address is already the loopback one, it is listed once.
    EXPECT_EQ(bed.routes.ListHubUris(), (std::vector<std::string>{"wss://192.0.2.7:4443/", "wss://127.0.0.1:4443/"}));
    bed.fake.hubUri = "wss://127.0.0.1:4443/";
    EXPECT_EQ(bed.routes.ListHubUris(), (std::vector<std::string>{"wss://127.0.0.1:4443/"}));
}

TEST(AboutPage, RoutesItsPathsAndNoOthers) {
    RoutesBed bed;
    // A status of 0 stands for a request that the page leaves to others. An empty body text
    // matches any response, since find() of an empty string returns 0.
    struct Case {
        const char* method;
        const char* path;
        int status;
        const char* body;  // a part of the body
    };
    // Paths match whole, with a slash at the end allowed: /about/ is the page, /aboutx is not. The
    // feedback API is wider and answers /api/feedbackx with its own 404. A wrong method gets 405
    // on the page but is passed on for the script. /about stands twice at the start to look for
    // two separate parts of its body.
    const Case cases[] = {
        {"GET", "/about", 200, "<title>About the Brenvik BACnet SC Hub</title>"},
        {"GET", "/about", 200,
         "<a href=\"mailto:support@brenvik.com\">support@brenvik.com</a> (support and problems) or <a "
         "href=\"mailto:sales@brenvik.com\">sales@brenvik.com</a>"},
        {"GET", "/about/", 200,
         "<script src=\"/setup-key.js\" defer></script>\n<script src=\"/about.js\" defer></script>"},
        {"POST", "/about", 405, R"({"ok":false,"error":"use GET","fix":"Open /about in a web browser."})"},
        {"GET", "/about.js", 200, "'use strict'"},
        {"POST", "/about.js", 0, ""},
        {"GET", "/feedback/", 301, "Moved to /about\n"},
        {"POST", "/feedback", 0, ""},
        {"GET", "/api/about", 200, "{}"},
        {"GET", "/api/feedback", 404, R"("error":"unknown feedback API path /api/feedback")"},
        {"POST", "/api/feedbackx", 404, R"("error":"unknown feedback API path /api/feedbackx")"},
        {"GET", "/api/feedback/info", 200, R"({"available":false,"service":"","app":"brenvik-bacnet-sc-hub")"},
        {"GET", "/api/feedback/status", 404, R"("error":"no such message")"},
        {"POST", "/api/feedback", 503, R"("error":"feedback can't be sent from this hub")"},
        {"GET", "/aboutx", 0, ""},
    };
    for (const Case& c : cases) {
        // The JSON type goes with every case, and Ask() adds the key, so the POST to /api/feedback
        // gets as far as the 503 of a hub that can't send.
        const ZyrSc::HttpResponse response = bed.Ask(c.method, c.path, "application/json");
        EXPECT_EQ(response.status, c.status) << c.method << " " << c.path;
        EXPECT_NE(response.body.find(c.body), std::string::npos) << c.method << " " << c.path << ": " << response.body;
    }
    const ZyrSc::HttpResponse page = bed.Ask("GET", "/about");
    // Two requests give the same bytes, so the page holds nothing that changes from one request to
    // the next.
    EXPECT_EQ(page.body, bed.Ask("GET", "/about").body);
    EXPECT_EQ(page.body.find("<script>"), std::string::npos) << "no inline script";
    // The chrome leaves markers with an unknown key in the text, so a mistyped one in the template
    // would be found here.
    EXPECT_EQ(page.body.find("<!--@"), std::string::npos);
    ASSERT_EQ(page.headers.size(), 3U);
    EXPECT_EQ(page.headers[2].first, "content-security-policy");
    EXPECT_EQ(page.headers[2].second, ZyrSc::PageChrome::SelfScriptCsp());
    const ZyrSc::HttpResponse moved = bed.Ask("GET", "/feedback");
    // The redirect leads to the feedback part of the page, although the plain text of the 301
    // names only /about.
    EXPECT_EQ(moved.headers, (std::vector<std::pair<std::string, std::string>>{{"location", "/about#feedback"}}));
}

TEST(AboutPage, AChecksNowRequestIsGuardedTypedAndPaced) {
    RoutesBed bed;
    // Calls the About page directly, without the routes before it. The defaults describe a request
    // that is accepted, so each call below changes just what it tests. A refusal is an answer too,
    // so Route() must return true for all of them.
    const auto check = [&bed](const std::string& contentType, const std::string& host = "localhost:8080",
                              bool loopback = true, const std::string& setupKey = kSetupKey) {
        ZyrSc::HttpRequest request;
        request.method = "POST";
        request.path = "/api/updates/check";
        request.contentType = contentType;
        request.setupKey = setupKey;
        request.host = host;
        request.peerAddress = loopback ? "127.0.0.1" : "192.0.2.9";
        request.isLoopback = loopback;
        ZyrSc::HttpResponse response;
        EXPECT_TRUE(bed.about.Route(request, response));
        return response;
    };
    EXPECT_EQ(check("application/json", "localhost", true, "").status, 401);
    // The wrong key has the same 48 characters' length as the right one, so it is its value that
    // is refused and not its length.
    EXPECT_EQ(check("application/json", "localhost", true, std::string(48, 'f')).status, 401);
    // The right key does not help a request from another computer.
    EXPECT_EQ(check("application/json", "localhost", false).status, 403);
    const ZyrSc::HttpResponse rebound = check("application/json", "evil.example:8080");
    EXPECT_EQ(rebound.status, 403);
    EXPECT_NE(rebound.body.find("open this page as http://127.0.0.1 (or localhost)"), std::string::npos);
    EXPECT_NE(
        bed.log.Text().find(
            "about: REFUSED check for updates - Host \"evil.example:8080\" is not a loopback name (DNS rebinding?) "
            "(from 127.0.0.1)"),
        std::string::npos)
        << bed.log.Text();
    // The name begins with the loopback address but is another host, so the whole name has to
    // match, not its start.
    EXPECT_EQ(check("application/json", "127.0.0.1.evil.example").status, 403);
    // A form on another site can send text/plain without asking first, while a JSON type makes the
    // browser send a preflight request.
    EXPECT_EQ(check("text/plain").status, 415);

    // Checks are off until the checker runs: refused, and the pace is not touched.
    bed.fake.updates.ConfigureOff({});
    // Had this refusal counted for the pace, the request that follows it would get 429, because
    // the clock has not moved.
    const ZyrSc::HttpResponse off = check("application/json");
    EXPECT_EQ(off.status, 409);
    EXPECT_NE(off.body.find("--no-update-check (or check-for-updates = false"), std::string::npos);
    bed.fake.CheckForUpdates(R"({"version":"1.1.1"})");
    // A parameter behind the media type, here the charset, does not matter.
    EXPECT_EQ(check("application/json; charset=utf-8").body, R"({"ok":true,"state":"checking"})");
    EXPECT_NE(bed.log.Text().find("update check: checking now (asked from the About page, 127.0.0.1)"),
              std::string::npos);
    // The pace is 30 seconds from the last accepted request. After 10 of them 20 remain, and the
    // message names 21, one more than the rest, so that whoever waits that long is past the limit.
    // Another 20 seconds make 30 in all, and the request is accepted again.
    bed.clock.Advance(10s);
    const ZyrSc::HttpResponse soon = check("application/json");
    EXPECT_EQ(soon.status, 429);
    EXPECT_NE(soon.body.find("checked moments ago - wait 21 s"), std::string::npos) << soon.body;
    bed.clock.Advance(20s);
    EXPECT_EQ(check("application/json").status, 202);
    bed.fake.updates.Stop();
}

TEST(AboutPage, TheAboutDocumentNamesTheBuildAndEscapesTheDevice) {
    ZyrSc::HubSettings settings;
    settings.stackVersion = "6.1.0.0";
    // The quotes and the line break must arrive escaped in the device row at the end of the
    // document.
    settings.deviceName = "Plant \"7\"\n";
    settings.deviceInstance = 42;
    ZyrSc::UpdateCheckResult update;
    update.state = ZyrSc::UpdateCheckState::UpToDate;
    const std::string json = ZyrSc::AboutPage::BuildAboutJson(settings, update, "Windows (version unknown)");
    // Build id, platform and helper version differ from build to build, so they are put into the
    // expected text instead of being written out; only the form of the id is checked, 12
    // lower-case hex digits.
    const std::string build = ZyrSc::BuildId();
    const std::string platform = ZyrSc::PlatformName();
    EXPECT_EQ(platform, ZyrPlatform::BuildPlatformPath()) << "the platform this program was built for";
    EXPECT_EQ(build.size(), 12U);
    EXPECT_EQ(build.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The delimiter j is needed because the text itself holds a closing bracket followed by a
    // quote, which would end a plain raw string. Inside it \n is a backslash and an n, as the JSON
    // must have it.
    const std::string expected =
        R"j({"app":"Brenvik BACnet SC Hub","version":"1.1.1","stack":"6.1.0.0","common":")j" +
        settings.helperLibraryVersion + R"j(","commit":")j" + build + R"j(","platform":")j" + platform +
        R"j(","os":"Windows (version unknown)","rows":[)j"
        R"j({"key":"product","label":"Product","value":"Brenvik BACnet SC Hub 1.1.1"},)j"
        R"j({"key":"stack","label":"Zyr BACnet Stack","value":"6.1.0.0"},)j"
        R"j({"key":"common","label":"Common helper (common/)","value":")j" +
        settings.helperLibraryVersion + R"j("},{"key":"build","label":"Build","value":")j" + build + " (" + platform +
        R"j()"},{"key":"os","label":"Operating system","value":"Windows (version unknown)"},)j"
        R"j({"key":"device","label":"Device","value":"Plant \"7\"\n (instance 42)"}],)j"
        R"j("update":{"state":"up-to-date","checking":false,"current":"1.1.1","latest":"","url":"",)j"
        R"j("checkedAt":"","error":""}})j";
    EXPECT_EQ(json, expected);
}

TEST(DiagnosticReport, TenLinesOfTheHubWithoutItsSecrets) {
    // Without a Windows record the text is that of the running system, or the build's system name
    // with "(version unknown)" if that is empty. The last number of a record is the product type:
    // 1 reads as a workstation, 2 and 3 as a server.
    const std::pair<std::optional<ZyrPlatform::WindowsVersionRecord>, std::string> versions[] = {
        {std::nullopt, ZyrPlatform::RunningSystemText().empty()
                           ? std::string(ZyrPlatform::BuildSystemName()) + " (version unknown)"
                           : ZyrPlatform::RunningSystemText()},
        {ZyrPlatform::WindowsVersionRecord{10, 0, 22631, 1}, "Windows 10.0 build 22631 (workstation)"},
        {ZyrPlatform::WindowsVersionRecord{10, 0, 20348, 3}, "Windows 10.0 build 20348 (server)"},
        {ZyrPlatform::WindowsVersionRecord{10, 0, 17763, 2}, "Windows 10.0 build 17763 (server)"},
    };
    for (const auto& [record, text] : versions) {
        ZyrPlatform::FakeWindowsVersion source(record);
        EXPECT_EQ(ZyrSc::OperatingSystemText(source), text);
    }

    FakeStatusSources fake;
    fake.settings.stackVersion = "6.1.0.0";
    // These values and the address in the fake's hub URI are put in only so that the loop at the
    // end can look for them in the report.
    fake.settings.deviceName = "Secret plant";
    fake.settings.uploadToken = "upload-secret";
    fake.settings.feedbackSigningKey = std::string(64, 'f');
    fake.transport.listening = false;
    fake.transport.counters.openConnections = 1;
    // 3661 seconds are 3600 + 60 + 1, which the report gives as 1h 1m 1s.
    fake.uptime = 3661;
    const std::string report = ZyrSc::BuildDiagnosticReport(fake.sources, "Windows 10.0 build 22631 (workstation)");
    const std::string head = "Product: Brenvik BACnet SC Hub 1.1.1 (" + std::string(ZyrSc::PlatformName()) +
                             ")\nBuild: " + ZyrSc::BuildId() +
                             "\nOperating system: Windows 10.0 build 22631 (workstation)\nZyr BACnet Stack: "
                             "6.1.0.0\nUptime: 1h 1m 1s\nBACnet/SC hub listening: no\nConnections: 1 of 4\n"
                             "Certificate folder layout: ";
    // Compares the report only up to the name of the layout line; its value is left open.
    EXPECT_EQ(report.substr(0, head.size()), head) << report;
    EXPECT_NE(report.find("\nHTTPS for the web pages: off\nHealth checklist: certificates="), std::string::npos);
    EXPECT_NE(report.find(" listening=fail"), std::string::npos);
    // Ten line breaks, with one as the last character, mean ten lines that are all ended.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 10);
    EXPECT_EQ(report.back(), '\n');
    // Eight characters of the signing key are enough to look for, so a shortened key in the report
    // would be found as well.
    for (const char* secret : {"Secret plant", "upload-secret", "ffffffff", "192.0.2.7"}) {
        EXPECT_EQ(report.find(secret), std::string::npos) << secret;
    }
}

}  // namespace
}  // namespace ZyrTest
