/*
 * Drives the hub's web interface through whole lives against fakes and checks what reaches the
 * log, the console, the browser and an HTTP client. A test sets up the bed's fields first, since
 * Run hands them over, then acts in a callback between Start and Stop, and reads the fakes
 * afterwards. Requests travel over real loopback sockets, with Service pumped by the client side
 * of the exchange. The update check and the feedback message finish in their own time, so those
 * tests call PollResults in a bounded loop until the outcome shows.
 */
#include "hub/web/HubWebInterface.h"

#include <gtest/gtest.h>
#include <libwebsockets.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "hub/log/LogLevel.h"
#include "hub/web/DiagnosticReport.h"
#include "hub/web/VersionDocument.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeConsole.h"
#include "platform/fake/FakeHeapMemory.h"
#include "platform/fake/FakeRuntimeFiles.h"
#include "platform/fake/FakeWebBrowser.h"
#include "platform/fake/FakeWindowsVersion.h"
#include "platform/posix/CurlHttpClient.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/FakeStatusSources.h"
#include "tests/support/FixedKeyPassword.h"
#include "tests/support/ScTransportTestBed.h"
#include "tests/support/TestHttpExchange.h"
#include "tests/support/TestHttpsService.h"

namespace ZyrTest {
namespace {

constexpr const char* kSetupKey = "0123456789abcdef0123456789abcdef0123456789abcdef";

// The web interface as the start-up hands it the running hub: fakes for the
// transport, the console, the browser and the update service, a real HTTP
// server on a free loopback port.
struct WebInterfaceBed {
    // Run builds the web interface as a local from these members, so they outlive it and still
    // hold their records once Run has returned.
    FakeLogSink log;
    ZyrPlatform::FakeClock clock;
    FakeKeyLog keyLog;
    CannedHttpClient client;
    // Points at the canned client declared just above it. A test that wants real requests repoints
    // it before Run, as the feedback test does, and the client it names must live until Run
    // returns.
    ZyrPlatform::HttpClient* httpClient = &client;  // what the web interface asks through
    ZyrPlatform::FakeWebBrowser browser;
    ZyrPlatform::FakeRuntimeFiles runtimeFiles;
    ZyrPlatform::FakeConsole console;
    ZyrPlatform::FakeWindowsVersion windowsVersion;
    FakeStatusView transport;
    ZyrPlatform::FakeHeapMemory heap;
    ZyrSc::CertLayout::HubCertPaths paths;
    FixedKeyPassword keyPassword;
    // The second argument is the place the log names to the operator; the key text itself is
    // expected only in the console's plain output and in the page file.
    ZyrSc::SetupKey setupKey{kSetupKey, "/hub/certs/setup-key.txt"};
    ZyrSc::HubSettings settings;
    bool runningAsService = false;

    // Sets defaults that keep a test quiet and independent: libwebsockets prints errors only (a
    // process-wide setting), each bed picks its own port, and no update check runs unless a test
    // turns it on. The client's error text comes back word for word in the log line the update
    // test looks for, so the two must change together.
    WebInterfaceBed() {
        lws_set_log_level(LLL_ERR, nullptr);
        settings.httpPort = FreeTcpPort();
        settings.checkForUpdates = false;
        client.answer.error = "no service in this test";
    }

    // Starts a web interface on the bed's parts and runs `use` with it.
    template <typename Use>
    void Run(Use use) {
        ZyrSc::HubWebInterface web(ZyrSc::HubWebInterface::Services{
            log, clock, keyLog, *httpClient, browser, runtimeFiles, console, windowsVersion, heap, runningAsService});
        // The hub's parts are handed over before Start. The state callback captures the bed and
        // copies when it is called, so it gives the transport's state of that moment. The last
        // callback refuses with 503, so nothing that goes through it can pass for a success.
        web.UseHub(ZyrSc::HubWebParts{[this] { return CopyState(); },
                                      paths,
                                      keyPassword,
                                      setupKey,
                                      [](std::string&) { return true; },
                                      [](const std::string&, const std::string&, std::string& message) {
                                          message = "not in this test";
                                          return 503;
                                      },
                                      {},
                                      {}});
        web.Start(settings);
        use(web);
        web.Stop();
    }

    // What the main thread would copy for the pages.
    ZyrSc::HubStateCopy CopyState() const { return *transport.Current(); }

    // Ends in a slash, so tests append "setup" or "#key=" to it directly.
    std::string StatusUrl() const { return "http://127.0.0.1:" + std::to_string(settings.httpPort) + "/"; }
};

// The address with the set-up key goes to the interactive console alone
// (plain text on a terminal, never a log line, which may reach a log file or
// the journal) and to the browser opened from there.
TEST(HubWebInterface, ShowsTheKeyedAddressAndOpensItOnlyFromAnInteractiveConsoleOutsideAService) {
    // One row is one hub life. `line` doubles as the switch for the expectations: null means that
    // no key is shown and no browser is tried. A non-empty `failure` makes the fake opener refuse.
    struct Case {
        const char* name;
        bool input, output, service;
        const char* failure;
        const char* line;  // the browser's INFO line, or none
    };
    // The last three rows each break one condition alone: the service row keeps both terminals,
    // and each piped row loses just one of them. A check that looked at only two of the three
    // conditions would fail one of these rows.
    const Case cases[] = {
        {"interactive", true, true, false, "", "asked the desktop to open the status page in your web browser"},
        {"opener fails", true, true, false, "no opener",
         "did not open a web browser (no opener); open the address shown above yourself"},
        {"a service", true, true, true, "", nullptr},
        {"output piped", true, false, false, "", nullptr},
        {"input piped", false, true, false, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebInterfaceBed bed;
        bed.console.inputIsTerminal = c.input;
        bed.console.outputIsTerminal = c.output;
        bed.runningAsService = c.service;
        bed.browser.failure = c.failure;
        std::string page;
        bed.Run([&](ZyrSc::HubWebInterface& web) {
            // Start has already tried the browser by now, so the page can be copied while the hub
            // still runs; after Stop the file is gone.
            const std::string path = web.BrowserPagePath();
            // The guard matters because indexing `files` with an empty path would add an entry to
            // the fake, and the later check that no file is left would fail.
            if (!path.empty()) {
                page = bed.runtimeFiles.files[path];
            }
        });
        const std::string info = bed.log.Lines(ZyrSc::kLogInfo);
        // The status and set-up addresses are logged in all five rows, without the key; only the
        // keyed address depends on the console.
        EXPECT_NE(bed.log.Lines(ZyrSc::kLogOk).find("status page: " + bed.StatusUrl() + " - health checklist"),
                  std::string::npos);
        EXPECT_NE(info.find("certificate set-up guide: " + bed.StatusUrl() + "setup - "), std::string::npos);
        EXPECT_NE(info.find("set-up key: the pages need it to install a certificate, inspect a file, check the key "
                            "password, send feedback or check for updates. The set-up key is in "
                            "\"/hub/certs/setup-key.txt\" on the hub's computer.\n"),
                  std::string::npos)
            << info;
        // The key goes in the fragment, the part after '#', which a browser keeps to itself and
        // does not send with its request.
        const std::string keyed = bed.StatusUrl() + "#key=" + kSetupKey;
        const bool interactive = c.line != nullptr;
        // Compared as a whole, so any other plain output fails too. The row with the failing
        // opener still expects the address, since its log line tells the operator to open "the
        // address shown above".
        EXPECT_EQ(bed.log.Plain(ZyrSc::LogStream::Output),
                  interactive ? "\n  The hub's pages, with the set-up key: " + keyed + "\n\n" : "");
        // In the "opener fails" row `interactive` is true but `failure` is not empty, so `opened`
        // is false: the address is printed and one page is made, yet no browser is recorded and no
        // page is there for the callback to copy.
        const bool opened = interactive && std::string(c.failure).empty();
        // The browser is handed a page file that sends it on; the key is in the file alone.
        EXPECT_EQ(bed.browser.opened,
                  opened ? std::vector<std::string>{"/run/test/bacnet-sc-hub-1.html"} : std::vector<std::string>{});
        // Counts pages written, including those removed since, so the failing opener still gives
        // 1: the page has to exist before the opener can be given its path.
        EXPECT_EQ(bed.runtimeFiles.made, interactive ? 1 : 0);
        EXPECT_TRUE(bed.runtimeFiles.files.empty()) << "removed when the hub stops, or when the opener failed";
        EXPECT_EQ(page, opened ? ZyrSc::KeyedPageHandoff::PageFor(keyed) : "");
        if (interactive) {
            EXPECT_NE(info.find(c.line), std::string::npos) << info;
        } else {
            EXPECT_EQ(info.find("web browser"), std::string::npos) << info;
        }
        // `line` tells log lines from plain output. Plain output may hold the key; an entry that
        // is a log line may not, at whatever level it was written.
        for (const ZyrTest::FakeLogSink::Entry& entry : bed.log.entries) {
            EXPECT_TRUE(!entry.line || entry.text.find(kSetupKey) == std::string::npos) << entry.text;
        }
    }
}

// A port already taken leaves the hub without pages but running: one
// warning, no status-page lines, no browser, and servicing does nothing.
TEST(HubWebInterface, APortInUseOnlyWarns) {
    WebInterfaceBed bed;
    // With both terminals on, a browser would be opened if the server started, so its absence
    // below is due to the port.
    bed.console.inputIsTerminal = bed.console.outputIsTerminal = true;
    ZyrSc::ScEventLoop other;
    ZyrSc::WebRefusalLines refusals(bed.log, bed.clock);
    ZyrSc::HttpServer holder(bed.log, refusals, bed.clock, other, bed.heap);
    ZyrSc::HttpServerSettings taken;
    taken.port = bed.settings.httpPort;
    // Fatal, because without a server holding the port the rest would test an ordinary start.
    ASSERT_TRUE(holder.Start(taken));
    // The holder writes to the same log, so its own lines are cleared once it has started and
    // before the web interface adds any.
    bed.log.Clear();
    // Both calls are made with no server running and have to return without harm, since a main
    // loop can go on calling them.
    bed.Run([](ZyrSc::HubWebInterface& web) {
        web.Service();
        web.PollResults();
    });
    EXPECT_NE(bed.log.Lines(ZyrSc::kLogWarning)
                  .find("the status page and set-up guide are not available this run (the HTTP server did not start)"),
              std::string::npos)
        << bed.log.Text();
    // The colon is needed: the warning itself contains "the status page and", which a search
    // without it would find.
    EXPECT_EQ(bed.log.Text().find("status page: "), std::string::npos);
    EXPECT_TRUE(bed.browser.opened.empty());
}

// The update check runs only when it is on and has a service to ask; a
// failed check is one INFO line and the hub runs on.
TEST(HubWebInterface, StartsTheUpdateCheckOnlyWithABaseUrlAndReportsItsResultOnce) {
    // Runs all four combinations; only the check turned on together with a base URL may ask.
    for (const bool on : {false, true}) {
        for (const char* base : {"", "https://updates.example.com/"}) {
            SCOPED_TRACE(std::string(on ? "on " : "off ") + base);
            WebInterfaceBed bed;
            bed.settings.checkForUpdates = on;
            bed.settings.updateBaseUrl = base;
            const bool asks = on && *base != '\0';
            bed.Run([&](ZyrSc::HubWebInterface& web) {
                if (!asks) {
                    // Leaves the callback at once; the log checks after Run cover the combinations
                    // that do not ask.
                    return;
                }
                const std::string failed =
                    "update check: could not check for a newer version (no service in this "
                    "test) - the hub works without it";
                // The answer arrives in its own time, so this polls up to 2000 times with 5 ms
                // between, about 10 seconds at worst, and ends as soon as the line is logged.
                for (int i = 0; i < 2000 && bed.log.Lines(ZyrSc::kLogInfo).find(failed) == std::string::npos; ++i) {
                    web.PollResults();
                    usleep(5000);
                }
                // One poll more after the result was reported, so that a second report would show
                // in the log.
                web.PollResults();
                const std::string info = bed.log.Lines(ZyrSc::kLogInfo);
                EXPECT_NE(info.find(failed), std::string::npos) << info;
                // Equal first and last positions mean a single occurrence. They would also be
                // equal if the text were missing, which is why its presence is checked first.
                EXPECT_EQ(info.find(failed), info.rfind(failed)) << "reported once";
            });
            const std::string info = bed.log.Lines(ZyrSc::kLogInfo);
            // The "off" line is expected for the three combinations that do not ask, so a check
            // turned on without a base URL counts as off as well.
            EXPECT_EQ(info.find("update check: off") != std::string::npos, !asks) << info;
            EXPECT_EQ(info.find("update check: asking https://updates.example.com/brenvik-bacnet-sc-hub/") !=
                          std::string::npos,
                      asks)
                << info;
        }
    }
}

// HTTPS only with http-tls: a certificate named without it leaves the pages on plain HTTP.
TEST(HubWebInterface, ACertificateWithoutHttpTlsLeavesThePagesOnPlainHttp) {
    WebInterfaceBed bed;
    bed.settings.httpTls = false;
    // With `httpTls` false the two paths must play no part: the server has to start and answer
    // plain HTTP despite them.
    bed.settings.httpTlsCert = "/nowhere/cert.pem";
    bed.settings.httpTlsKey = "/nowhere/key.pem";
    // Makes the health answer 503 while its body still lists the checks, so the status comes from
    // the hub's state and not from a page that is missing.
    bed.transport.listening = false;
    bed.Run([&](ZyrSc::HubWebInterface& web) {
        ASSERT_NE(web.Server(), nullptr);
        TestHttpTarget target;
        target.port = bed.settings.httpPort;
        // The exchange drives the server through this hook; nothing else in this test calls
        // Service.
        target.pump = [&web] { web.Service(); };
        const auto health = ExchangeHttp(target, HttpRequestText("GET", "/health"));
        EXPECT_EQ(health.status, 503) << "the hub function is not listening: " << health.error;
        EXPECT_NE(health.body.find("\"checks\""), std::string::npos) << health.body;
    });
    EXPECT_NE(bed.log.Lines(ZyrSc::kLogOk).find("status page: http://"), std::string::npos) << bed.log.Text();
}

// Every route of the status page, the About page and the feedback API over
// loopback, and a message from the About page's API to the feedback service.
TEST(HubWebInterface, ServesTheStatusAndAboutRoutesAndSendsFeedbackToTheService) {
    // The service and the client are declared before the bed, so they are destroyed after it.
    TestHttpsService service;
    ZyrPlatform::CurlHttpClient curl;
    WebInterfaceBed bed;
    bed.httpClient = &curl;
    // The base URL carries a path, so the request line checked below shows that "feedback" is
    // added to that path and does not replace it.
    bed.settings.updateBaseUrl = service.Url("/svc/");
    bed.settings.feedbackSigningKey = std::string(64, '5');
    bed.transport.peers = {{"c1", "192.0.2.10:50000", "CN=device", "0a:0b:0c:0d:0e:0f", "uuid-1", true, 0}};
    bed.Run([&](ZyrSc::HubWebInterface& web) {
        TestHttpTarget target;
        target.port = bed.settings.httpPort;
        target.pump = [&web] { web.Service(); };
        struct Case {
            const char* method;
            const char* path;
            std::vector<std::string> headers;
            std::string body;
            int status;
            const char* part;  // of the body
        };
        const std::vector<std::string> json = {"Content-Type: application/json",
                                               std::string("X-Hub-Setup-Key: ") + kSetupKey};
        // The system the hub runs on, by its own words on a system that is not Windows.
        const std::string osMember = "\"os\":\"" + ZyrSc::OperatingSystemText(bed.windowsVersion) + "\"";
        // `part` is a bare pointer, so `osMember` has to outlive the table. The status of message
        // 1 is 404 here because nothing has been sent yet; the same path is polled further down.
        // The update check answers 409 because the bed leaves it turned off although a base URL is
        // set. The last row shows that a longer name does not match the feedback route by its
        // beginning.
        const Case cases[] = {
            {"GET", "/api/status", {}, "", 200, R"("devices":[{"address":"192.0.2.10:50000")"},
            {"GET", "/status.js", {}, "", 200, "setTimeout(poll, PERIOD_MS)"},
            {"GET", "/", {}, "", 200, "<script src=\"/status.js\" defer></script>"},
            {"GET", "/about", {}, "", 200, "id=\"formpanel\""},
            {"GET", "/about.js", {}, "", 200, "/api/feedback/info"},
            {"GET", "/feedback", {}, "", 301, "Moved to /about"},
            {"GET", "/api/about", {}, "", 200, osMember.c_str()},
            {"GET", "/api/feedback/info", {}, "", 200, R"({"available":true,"service":"https://127.0.0.1:)"},
            {"GET", "/api/feedback/status?id=1", {}, "", 404, "no such message"},
            {"POST", "/api/updates/check", json, "{}", 409, "checking for updates is turned off"},
            {"POST",
             "/api/feedback",
             {"Content-Type: application/json", "Authorization: HubKey -"},
             R"({"message":"hi"})",
             401,
             "the hub's set-up key is needed"},
            {"GET", "/api/feedbacks", {}, "", 404, "unknown feedback API path /api/feedbacks"},
        };
        for (const Case& c : cases) {
            const auto answer = ExchangeHttp(target, HttpRequestText(c.method, c.path, c.headers, c.body));
            EXPECT_EQ(answer.status, c.status) << c.method << " " << c.path << ": " << answer.error;
            EXPECT_NE(answer.body.find(c.part), std::string::npos) << c.method << " " << c.path << ": " << answer.body;
        }

        const auto sent = ExchangeHttp(target, HttpRequestText("POST", "/api/feedback", json,
                                                               R"({"message":"From the page","diagnostics":true})"));
        // 202 means taken for sending, not yet sent. The id is 1, so the message refused with 401
        // in the table used up no number.
        ASSERT_EQ(sent.status, 202) << sent.body;
        EXPECT_EQ(sent.body, R"({"ok":true,"id":1})");
        std::string state;
        // Each round serves one status request and collects results, which moves the message on to
        // "sent"; the round limit stops a lost message from hanging the test.
        for (int i = 0; i < 2000 && state.find("\"sent\"") == std::string::npos; ++i) {
            state = ExchangeHttp(target, HttpRequestText("GET", "/api/feedback/status?id=1")).body;
            web.PollResults();
        }
        EXPECT_EQ(state, R"({"id":1,"state":"sent","message":"Brenvik has your message."})");
        ASSERT_TRUE(service.WaitForRequests(1));
        const TestServiceRequest request = service.Requests().at(0);
        EXPECT_EQ(request.requestLine, "POST /svc/feedback HTTP/1.1");
        // The diagnostics follow the message because the request set `diagnostics` to true; the
        // listening line comes from the fake transport's state.
        EXPECT_NE(request.body.find("Message:\nFrom the page\n\nDiagnostics (the sender ticked"), std::string::npos);
        EXPECT_NE(request.body.find("\nBACnet/SC hub listening: yes\n"), std::string::npos) << request.body;
        EXPECT_EQ(request.Header("User-Agent"),
                  "Brenvik-BACnet-SC-Hub/1.1.1 (" + std::string(ZyrSc::PlatformName()) + ")");
        web.PollResults();
    });
    EXPECT_NE(bed.log.Text().find("feedback: message 1 from 127.0.0.1 sent to Brenvik"), std::string::npos)
        << bed.log.Text();
    // The signing key must not turn up in the log at any level.
    EXPECT_EQ(bed.log.Text().find(std::string(64, '5')), std::string::npos);
}

}  // namespace
}  // namespace ZyrTest
