/*
 * Tests the set-up guide's page and API through a real HTTP server on loopback, over a certificate
 * folder that starts empty. Send pumps the server from the client side; the server passes each
 * request to the current guide, which reads the folder and calls hooks that the bed answers and
 * records. Tests change the folder, the key password or the hook answers between requests, or swap
 * the guide for one built from other parts. Most bodies are compared whole, so the exact wording
 * of answers and errors is part of what is checked.
 */
#include "hub/web/SetupGuide.h"

#include <gtest/gtest.h>
#include <libwebsockets.h>
#include <openssl/x509.h>

#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "hub/certs/CertChangeLock.h"
#include "hub/certs/ZipWriter.h"
#include "hub/web/HttpServer.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeHeapMemory.h"
#include "tests/support/CertToolBed.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/FixedKeyPassword.h"
#include "tests/support/ScTransportTestBed.h"
#include "tests/support/TestHttpExchange.h"

namespace ZyrTest {
namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

// The device number in this path has to match the instance given in Parts, which is 7.
constexpr const char* kOpr = "cert1/device-7/port-2/opr-hub.pem";
constexpr const char* kIssuer1 = "cert1/issuer/iss-1.pem";
constexpr const char* kSetupKey = "0123456789abcdef0123456789abcdef0123456789abcdef";
const std::string kSetupKeyHeader = std::string("X-Hub-Setup-Key: ") + kSetupKey;

// Packs the entries in memory in the order given, so a test can send an archive without writing a
// file.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    ZyrSc::ZipArchive archive;
    for (const auto& [name, bytes] : entries) {
        ZyrSc::ZipAddFile(archive, name, bytes);
    }
    return ZyrSc::ZipWriter(archive, {});
}

// OpenSSL is called twice: with a null output it only returns the length, then it writes the
// bytes. The second call moves the pointer it is given past the end, hence the separate `out`.
std::string Der(const TestCertificate& certificate) {
    const int length = i2d_X509(certificate.cert.get(), nullptr);
    std::string der(static_cast<std::size_t>(length), '\0');
    unsigned char* out = reinterpret_cast<unsigned char*>(der.data());
    i2d_X509(certificate.cert.get(), &out);
    return der;
}

// The set-up guide of a hub of device 7 whose certificate folder starts
// empty, behind a real HTTP server on loopback; the hooks record and answer
// as a test sets them.
struct SetupBed {
    // Order matters in this struct, as members are initialised from top to bottom and later ones
    // use earlier ones. The guide is built by Parts, which reads the log, the guard, the chrome,
    // the paths and the change lock, so all of these stand above it.
    CertToolBed certs;
    ZyrSc::CertLayout::HubCertPaths paths = certs.Paths();
    FakeLogSink log;
    // A fake clock for the refusal lines, the guard and the server. The guide gets the process
    // clock in Parts, since its wait for the change lock is tested against a thread that takes
    // real time.
    ZyrPlatform::FakeClock limiterClock;
    FixedKeyPassword key;
    ZyrSc::SetupKey setupKey{kSetupKey, "/hub/certs/setup-key.txt"};
    ZyrSc::WebRefusalLines refusals{log, limiterClock};
    // Takes pointers to the password and the set-up key, so a text a test puts into `key` later
    // counts from the next request on.
    ZyrSc::HubKeyGuard guard{refusals, limiterClock, &key, &setupKey};
    ZyrSc::PageChrome chrome{"Brenvik BACnet SC Hub", "1.2.3"};
    std::vector<ZyrSc::ScEvent> events;
    // JSON text, handed on by the hook as it stands.
    std::string connected = "[{\"address\":\"127.0.0.1:5000\",\"subject\":\"dev\",\"accepted\":true}]";
    // What the install hook returns; any value but 200 also changes its message to a failure.
    int installStatus = 200;
    // A record of the files from each call of the install hook, including calls it answers with a
    // failure.
    std::vector<ZyrSc::CertTool::ResponseFiles> installed;
    ZyrSc::CertChangeLock changeLock;
    // Held by pointer so that a test can put another guide in its place while the server keeps
    // running.
    std::unique_ptr<ZyrSc::SetupGuide> guide = std::make_unique<ZyrSc::SetupGuide>(Parts(true));
    ZyrSc::ScEventLoop loop;
    ZyrPlatform::FakeHeapMemory heap;
    ZyrSc::HttpServer server{log, refusals, limiterClock, loop, heap};
    std::uint16_t port = FreeTcpPort();

    SetupBed() {
        lws_set_log_level(LLL_ERR, nullptr);
        ZyrSc::HttpServerSettings settings;
        settings.port = port;
        settings.routePrefixes = {"/setup", "/api/"};
        // Looks up `guide` at each request and does not bind to the first one, which is what makes
        // swapping it work.
        settings.routeRequest = [this](const ZyrSc::HttpRequest& request, ZyrSc::HttpResponse& response) {
            return guide->Route(request, response);
        };
        // Not a fatal assertion, because GoogleTest's fatal ones cannot be used in a constructor.
        EXPECT_TRUE(server.Start(settings));
    }

    // The parts are filled by position, so this list follows the order of the struct's members.
    // Without hooks the callbacks stay empty, which is how tests see what the guide answers when
    // nothing stands behind it.
    ZyrSc::SetupGuideParts Parts(bool withHooks) {
        ZyrSc::SetupGuideParts parts{
            log,         ZyrPlatform::ProcessClock(),
            guard,       chrome,
            paths,       [] { return std::vector<std::string>{"wss://192.168.1.20:4443/", "wss://127.0.0.1:4443/"}; },
            {},          {},
            {},          "Brenvik BACnet SC Hub",
            "1.2.3",     "4.5.6.7",
            "Plant hub", 7,
            4443,        "/opt/hub/bacnet-sc-hub --sc-cert-dir /opt/hub/certs --deviceID 7"};
        parts.certificateChangeLock = &changeLock;
        if (withHooks) {
            parts.connectedDevicesJson = [this] { return connected; };
            // The cursor is the last sequence the caller has seen, so the comparison is strict:
            // with events 1 to 3, a cursor of 2 gives only event 3, and 0 gives all of them.
            parts.eventsAfter = [this](std::uint64_t cursor) {
                std::vector<ZyrSc::ScEvent> after;
                for (const ZyrSc::ScEvent& event : events) {
                    if (event.sequence > cursor) {
                        after.push_back(event);
                    }
                }
                return after;
            };
            parts.installCariResponse = [this](const ZyrSc::CertTool::ResponseFiles& files, std::string& message) {
                // Recorded before the status is looked at, so a test can tell "the installer
                // refused" from "the installer was not asked".
                installed.push_back(files);
                message = installStatus == 200 ? "installed; reloading BACnet/SC TLS" : "it went wrong";
                return installStatus;
            };
        }
        return parts;
    }

    // Client and server take turns on the calling thread: the exchange runs the server through
    // `pump`, so no server thread is needed.
    TestHttpAnswer Send(const std::string& method, const std::string& path,
                        const std::vector<std::string>& headers = {}, const std::string& body = {}) {
        TestHttpTarget target;
        target.port = port;
        target.pump = [this] { server.Service(); };
        return ExchangeHttp(target, HttpRequestText(method, path, headers, body));
    }
    Json GetJson(const std::string& path) {
        const auto answer = Send("GET", path);
        EXPECT_EQ(answer.status, 200) << path << answer.body;
        // Parsing without exceptions turns a malformed body into a discarded value, so the checks
        // that follow fail instead of the test being thrown out of.
        return Json::parse(answer.body, nullptr, false);
    }
    // The hub's CSR made and signed by the test CA: the CARI response.
    std::string Response() {
        // Has a lasting effect on the folder: the request made here stays there, so the guide
        // reports a certificate request from then on.
        EXPECT_TRUE(certs.GenerateCsr());
        return Zip({{kOpr, certs.SignRequest(certs.ca).CertPem()}, {kIssuer1, certs.ca.CertPem()}});
    }
};

// The ordered JSON type keeps the members as written here; the plain one would sort them by name,
// and the comparison with the whole body would fail. It also escapes quotes in the error text.
std::string Envelope(const std::string& error, const std::string& fix, const std::string& detail = {}) {
    return nlohmann::ordered_json{{"ok", false}, {"error", error}, {"fix", fix}, {"detail", detail}}.dump();
}

TEST(SetupGuide, RoutesThePageAndAnswersUnknownApiPathsWithTheEnvelope) {
    SetupBed bed;
    const auto page = bed.Send("GET", "/setup");
    ASSERT_EQ(page.status, 200) << page.body;
    EXPECT_EQ(page.Header("content-type"), "text/html; charset=utf-8");
    EXPECT_NE(page.body.find("<title>Brenvik BACnet SC Hub set-up guide</title>"), std::string::npos);
    // Leftovers of the page's template would show as one of these three markers.
    EXPECT_EQ(page.body.find("<!--@"), std::string::npos) << "every marker is expanded";
    EXPECT_EQ(page.body.find("/*@BRENVIK_CSS@*/"), std::string::npos);
    EXPECT_EQ(page.body.find("/*@SETUP_KEY_SCRIPT@*/"), std::string::npos);
    EXPECT_NE(page.body.find("<script>\n// The hub's set-up key in its pages."), std::string::npos)
        << "the set-up key's script, inline like the rest";
    // The page is served to a caller who gave no key, so it may carry the script that handles the
    // key but not the key.
    EXPECT_EQ(page.body.find(kSetupKey), std::string::npos);
    std::vector<std::string> names;
    for (const auto& [name, value] : page.headers) {
        names.push_back(name);
    }
    // The full list in order, so a header that is added, lost or moved fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"content-type", "content-length", "cache-control",
                                               "x-content-type-options", "content-security-policy", "connection"}));
    EXPECT_EQ(page.Header("content-security-policy"), ZyrSc::PageChrome::InlineScriptCsp());
    EXPECT_EQ(bed.Send("GET", "/setup/").body, page.body);

    // "/setupx" begins like the page's route but must not be taken for it.
    for (const std::string path : {"/setup/x", "/setupx"}) {
        EXPECT_EQ(bed.Send("GET", path).body, "not found.\n") << path;
    }
    EXPECT_EQ(bed.Send("POST", "/setup").body, "not found.\n");
    struct Case {
        std::string method;
        std::string path;
        std::string error;
    };
    // A known path with the wrong method is answered as an unknown one. The path with a quote in
    // it checks that the error stays valid JSON.
    for (const Case& c : std::vector<Case>{
             {"POST", "/api/setup/info", "unknown API path /api/setup/info"},
             {"GET", "/api/inspect", "unknown API path /api/inspect"},
             {"GET", "/api/n\"o", "unknown API path /api/n\"o"},
         }) {
        const auto answer = bed.Send(c.method, c.path);
        EXPECT_EQ(answer.status, 404) << c.path;
        EXPECT_EQ(answer.Header("content-type"), "application/json");
        EXPECT_EQ(answer.Header("cache-control"), "no-store");
        EXPECT_EQ(answer.body, Envelope(c.error, "See docs/manual.md, \"Set-up guide API\".")) << c.path;
    }
    // With nothing after the last slash the file name is empty, so the error text begins with the
    // space that would follow it.
    const auto noName = bed.Send("GET", "/api/setup/issuer/");
    EXPECT_EQ(noName.body, Envelope(" is not there", "The hub has no such issuer file."));
}

TEST(SetupGuide, InfoShowsTheFolderFromEmptyToSigned) {
    SetupBed bed;
    Json info = bed.GetJson("/api/setup/info");
    EXPECT_EQ(info["app"], "Brenvik BACnet SC Hub");
    EXPECT_EQ(info["stack"], "4.5.6.7");
    EXPECT_EQ(info["deviceInstance"], 7);
    EXPECT_EQ(info["scPort"], 4443);
    EXPECT_EQ(info["hubUris"], Json::array({"wss://192.168.1.20:4443/", "wss://127.0.0.1:4443/"}));
    EXPECT_EQ(info["layout"], "CARI (cert1/)");
    // The commands the guide shows, as they work for this hub.
    EXPECT_EQ(info["commands"]["generateCsr"],
              "/opt/hub/bacnet-sc-hub --sc-cert-dir /opt/hub/certs --deviceID 7 --generate-csr");
    EXPECT_EQ(info["commands"]["importCari"],
              "/opt/hub/bacnet-sc-hub --sc-cert-dir /opt/hub/certs --deviceID 7 --import-cari <response.zip>");
    EXPECT_FALSE(info["hubCertificate"]["present"]);
    // A certificate that is not there still gets one item, of kind "missing", so a reader of the
    // answer finds an entry in either case.
    EXPECT_EQ(info["hubCertificate"]["items"][0]["kind"], "missing");
    EXPECT_FALSE(info["hubRequest"]["present"]);
    EXPECT_EQ(info["hubRequest"]["url"], "/api/hub/request");
    // Slot 1 is listed even while its file is missing; slot 2 appears only after its file is put
    // there below.
    ASSERT_EQ(info["issuers"].size(), 1U);
    EXPECT_EQ(info["issuers"][0]["slot"], 1);
    EXPECT_EQ(info["issuers"][0]["items"][0]["kind"], "missing");
    const Json gate = info["gate"];
    EXPECT_FALSE(gate["passwordProtectedKey"]);
    EXPECT_TRUE(gate["allowedHere"]);
    EXPECT_NE(gate["explanation"].get<std::string>().find("/hub/certs/setup-key.txt"), std::string::npos);
    EXPECT_TRUE(gate["youAreLoopback"]);
    EXPECT_FALSE(gate["tls"]);

    // Called mainly for the request it leaves in the folder, which `hubRequest` shows next.
    const std::string response = bed.Response();
    bed.certs.Put("cert1/issuer/iss-2.pem", bed.certs.ca.CertPem());
    // Giving the key a password turns `passwordProtectedKey` on in the next answer, with the same
    // guide.
    bed.key.text = "pw";
    info = bed.GetJson("/api/setup/info");
    EXPECT_TRUE(info["hubRequest"]["present"]);
    ASSERT_EQ(info["issuers"].size(), 2U);
    EXPECT_EQ(info["issuers"][1]["slot"], 2);
    EXPECT_EQ(info["issuers"][1]["items"][0]["kind"], "certificate");
    EXPECT_TRUE(info["gate"]["passwordProtectedKey"]);
    EXPECT_FALSE(response.empty());
}

TEST(SetupGuide, DownloadsTheRequestAndTheIssuersButNothingElse) {
    SetupBed bed;
    const auto none = bed.Send("GET", "/api/hub/request");
    EXPECT_EQ(none.status, 404);
    const Json error = Json::parse(none.body);
    EXPECT_EQ(error["error"], "the hub has no certificate request yet");
    EXPECT_FALSE(error["detail"].get<std::string>().empty()) << "the writer's reason";

    // Fatal, since the download below needs a request in the folder.
    ASSERT_TRUE(bed.certs.GenerateCsr());
    const auto request = bed.Send("GET", "/api/hub/request");
    ASSERT_EQ(request.status, 200) << request.body;
    EXPECT_EQ(request.Header("content-type"), "application/zip");
    // The two letters that a zip file starts with.
    EXPECT_EQ(request.body.substr(0, 2), "PK");
    ASSERT_GE(request.headers.size(), 4U);
    // Looked up by position, so the order of the headers is checked here as well as their values.
    EXPECT_EQ(request.headers[2], (std::pair<std::string, std::string>{
                                      "content-disposition", "attachment; filename=\"hub-cari-request.zip\""}));
    EXPECT_EQ(request.headers[3], (std::pair<std::string, std::string>{"cache-control", "no-store"}));

    // An issuer whose Base64 runs well past 4096 characters, with CRLF line ends.
    TestCertificateOptions large;
    // Two hundred names make the certificate large enough for the size this case needs.
    for (int i = 0; i < 200; ++i) {
        large.subjectAltNames.push_back("DNS:building-" + std::to_string(i) + ".site.example.com");
    }
    const TestCertificate& issuer = bed.certs.pki.MakeLeaf("large-issuer", bed.certs.ca, large);
    std::string crlf;
    // Turns each line feed into a carriage return and line feed, leaving the Base64 itself as it
    // was.
    for (const char c : issuer.CertPem()) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    // Guards the premise: a shorter text would pass without trying what this case is for.
    ASSERT_GT(crlf.size(), 6000U);
    bed.certs.Put("cert1/issuer/iss-1.pem", crlf);
    const auto der = bed.Send("GET", "/api/setup/issuer/iss-1.cer");
    ASSERT_EQ(der.status, 200) << der.body;
    EXPECT_EQ(der.Header("content-type"), "application/pkix-cert");
    EXPECT_EQ(der.Header("content-disposition"), "attachment; filename=\"iss-1.cer\"");
    EXPECT_EQ(der.Header("cache-control"), "");
    // Equal to the DER encoding of the same certificate, so neither the length nor the line ends
    // cost a byte in the conversion.
    EXPECT_EQ(der.body, Der(issuer));
    const auto pem = bed.Send("GET", "/api/setup/issuer/iss-1.pem");
    EXPECT_EQ(pem.Header("content-type"), "application/x-pem-file");
    // The PEM download is the file as it lies in the folder, line ends included, whereas the .cer
    // form is converted.
    EXPECT_EQ(pem.body, crlf);
    bed.certs.Put("cert1/issuer/iss-1.pem", bed.certs.ca.CertPem());
    EXPECT_EQ(bed.Send("GET", "/api/setup/issuer/iss-1.cer").body, Der(bed.certs.ca)) << "PEM of the CA";

    // An empty slot in both forms, a name in other letter case, and the hub's own certificate
    // file: the route serves issuer files by their exact name and nothing else.
    for (const std::string name : {"iss-2.pem", "iss-2.cer", "ISS-1.PEM", "opr-hub.pem"}) {
        const auto answer = bed.Send("GET", "/api/setup/issuer/" + name);
        EXPECT_EQ(answer.status, 404) << name;
        EXPECT_NE(answer.body.find(" is not there\""), std::string::npos) << name;
    }
    // The file is there but holds no certificate to convert, so the .cer form is answered as not
    // found.
    bed.certs.Put("cert1/issuer/iss-1.pem", "not a certificate");
    EXPECT_EQ(bed.Send("GET", "/api/setup/issuer/iss-1.cer").status, 404);
}

// What the guide shows of the certificate files it reads under their
// change lock: a read while a change saves them waits for it to end and
// shows the new file whole; a change that outlasts the guide's wait is
// answered 503, on every route that reads the files.
TEST(SetupGuide, ItReadsTheCertificateFilesNeverMidwayThroughAChange) {
    SetupBed bed;
    bed.certs.Put(kIssuer1, bed.certs.ca.CertPem());
    const std::string renewed = bed.certs.pki.MakeRoot("renewed").CertPem();
    // Set once the half-written file is in place and the lock is held, so the request below is
    // sure to start in the middle of the change.
    std::promise<void> saving;
    auto change = std::async(std::launch::async, [&] {
        const std::lock_guard<ZyrSc::CertChangeLock> lock(bed.changeLock);
        // Half of the new certificate; an answer read at this point would be neither the old file
        // nor the new one.
        bed.certs.Put(kIssuer1, renewed.substr(0, renewed.size() / 2));
        saving.set_value();
        std::this_thread::sleep_for(50ms);
        bed.certs.Put(kIssuer1, renewed);
    });
    saving.get_future().wait();
    // Comparing with the whole renewed certificate rules out the half file and the old issuer
    // alike, so the request must have waited for the lock.
    EXPECT_EQ(bed.Send("GET", "/api/setup/issuer/iss-1.pem").body, renewed);
    change.get();

    ZyrSc::SetupGuideParts parts = bed.Parts(true);
    // Shortened so that the requests against the held lock give up quickly.
    parts.certificateChangeWait = 20ms;
    bed.guide = std::make_unique<ZyrSc::SetupGuide>(parts);
    std::promise<void> held;
    std::promise<void> done;
    // Holds the lock until `done` is set, so all four requests below meet a change that outlasts
    // their wait.
    auto stuck = std::async(std::launch::async, [&] {
        const std::lock_guard<ZyrSc::CertChangeLock> lock(bed.changeLock);
        held.set_value();
        done.get_future().wait();
    });
    held.get_future().wait();
    // Only non-fatal checks belong in this loop. A fatal one would return before `done` is set,
    // and the destructor of `stuck` would then wait for its thread without end.
    for (const char* path : {"/api/setup/info", "/api/setup/issuer/iss-1.cer", "/api/hub/request", "/api/report"}) {
        const auto answer = bed.Send("GET", path);
        EXPECT_EQ(answer.status, 503) << path;
        EXPECT_EQ(answer.Header("retry-after"), "1") << path;
        EXPECT_EQ(answer.body, Envelope("a change of the hub's certificates is being saved", "Try again in a moment."))
            << path;
    }
    // Has to come before `stuck.get()`, which waits for the thread that is waiting for this.
    done.set_value();
    stuck.get();
    // The guide recovers by itself once the lock is free; a refused read leaves nothing behind.
    EXPECT_EQ(bed.Send("GET", "/api/setup/info").status, 200);
}

TEST(SetupGuide, TheInspectorTakesUploadsOnlyFromTheOperator) {
    SetupBed bed;
    // Neither a missing header nor an Authorization header with an unusable password gets an
    // upload inspected.
    EXPECT_EQ(bed.Send("POST", "/api/inspect?name=a.pem", {}, bed.certs.ca.CertPem()).status, 401);
    EXPECT_EQ(bed.Send("POST", "/api/inspect?name=a.pem", {"Authorization: HubKey -"}, bed.certs.ca.CertPem()).status,
              401);
    // An empty upload is not an error: it is answered 200 with "nothing" detected.
    const auto empty = bed.Send("POST", "/api/inspect", {kSetupKeyHeader});
    EXPECT_EQ(empty.status, 200);
    EXPECT_EQ(Json::parse(empty.body)["detected"], "nothing");
    const auto certificate = bed.Send("POST", "/api/inspect?name=ca.pem", {kSetupKeyHeader}, bed.certs.ca.CertPem());
    const Json answer = Json::parse(certificate.body);
    EXPECT_EQ(answer["items"][0]["kind"], "certificate");
    // The label is taken from the `name` in the query, since the body carries only the file's
    // bytes.
    EXPECT_EQ(answer["items"][0]["label"], "ca.pem");
}

TEST(SetupGuide, ImportChecksTheResponseAndAnswersWhatTheInstallerSays) {
    SetupBed bed;
    const std::string key = kSetupKeyHeader;
    // Refused for want of the key before the body is looked at, although "anything" is no zip file
    // either.
    const auto unguarded = bed.Send("POST", "/api/hub/import", {"Authorization: HubKey -"}, "anything");
    EXPECT_EQ(unguarded.status, 401);
    EXPECT_EQ(bed.Send("POST", "/api/hub/import", {key}).body,
              Envelope("no file was sent", "Choose the CARI response zip your Certificate Authority sent back."));
    const auto notZip = bed.Send("POST", "/api/hub/import", {key}, "not a zip");
    EXPECT_EQ(notZip.status, 400);
    EXPECT_EQ(Json::parse(notZip.body)["error"],
              "this file can't be installed: not a zip file (a CARI file is a .zip with a cert1/ folder in it)");
    // None of the three refusals above got as far as the installer.
    EXPECT_TRUE(bed.installed.empty());

    const std::string response = bed.Response();
    const auto done = bed.Send("POST", "/api/hub/import?name=r.zip", {key}, response);
    ASSERT_EQ(done.status, 200) << done.body;
    const Json answer = Json::parse(done.body);
    EXPECT_TRUE(answer["ok"]);
    EXPECT_EQ(answer["issuers"], 1);
    EXPECT_EQ(answer["source"], kOpr);
    // The installer's own message, passed on unchanged.
    EXPECT_EQ(answer["message"], "installed; reloading BACnet/SC TLS");
    EXPECT_EQ(answer["fingerprint"].get<std::string>().size(), 95U);
    // Checked before the failing rounds below, which add entries of their own.
    ASSERT_EQ(bed.installed.size(), 1U);
    EXPECT_EQ(bed.installed[0].issuerPems, std::vector<std::string>{bed.certs.ca.CertPem()});
    EXPECT_NE(
        bed.log.Lines(ZyrSc::kLogInfo).find("setup guide: installed the hub's certificate from a CARI response: "),
        std::string::npos);

    struct Case {
        int installer;
        int status;
        std::string fix;
    };
    // A 409 is passed on and comes with the advice that nothing was changed. The other two share
    // the advice about the folder and the log, and 42, which is no HTTP status, becomes 500.
    for (const Case& c : std::vector<Case>{
             {409, 409, "Nothing was changed. Fix the problem above and try again."},
             {500, 500, "Check that the hub can write to its certificate folder, and the hub's log."},
             {42, 500, "Check that the hub can write to its certificate folder, and the hub's log."},
         }) {
        // The same good response is sent each time, so only the installer's answer makes the
        // difference.
        bed.installStatus = c.installer;
        const auto failed = bed.Send("POST", "/api/hub/import", {key}, response);
        EXPECT_EQ(failed.status, c.status);
        EXPECT_EQ(failed.body, Envelope("the certificate was not installed: it went wrong", c.fix));
    }
    EXPECT_NE(bed.log.Lines(ZyrSc::kLogInfo)
                  .find("FAILED install the hub's certificate (CARI response) (HTTP 409) - it went wrong"),
              std::string::npos);

    // Without an install hook even a good response with the right key ends in 500.
    bed.guide = std::make_unique<ZyrSc::SetupGuide>(bed.Parts(false));
    EXPECT_EQ(bed.Send("POST", "/api/hub/import", {key}, response).status, 500);
}

TEST(SetupGuide, CheckPasswordAnswersOkOnlyForTheKeysPassword) {
    SetupBed bed;
    // While the key has no password, the set-up key alone is enough.
    EXPECT_EQ(bed.Send("POST", "/api/check-password", {kSetupKeyHeader}).body, "{\"ok\":true}")
        << "a key without password";
    bed.key.text = "pw";
    // The right password is accepted without the set-up key, the wrong one is not. The set-up key
    // alone no longer passes once there is a password, because this route answers for the
    // password.
    EXPECT_EQ(bed.Send("POST", "/api/check-password", {"Authorization: HubKey cHc="}).body, "{\"ok\":true}");
    EXPECT_EQ(bed.Send("POST", "/api/check-password", {"Authorization: HubKey cHg="}).status, 401);
    EXPECT_EQ(bed.Send("POST", "/api/check-password").status, 401);
    EXPECT_EQ(bed.Send("POST", "/api/check-password", {kSetupKeyHeader}).status, 401) << "the password is checked";
    EXPECT_EQ(bed.Send("POST", "/api/check-password", {kSetupKeyHeader, "Authorization: HubKey cHc="}).body,
              "{\"ok\":true}");
}

TEST(SetupGuide, DiagnosticsSendTheEventsAfterTheCursorAndTheConnections) {
    SetupBed bed;
    for (std::uint64_t sequence = 1; sequence <= 3; ++sequence) {
        // The sequence number is also the last digit of the time, which works only while it stays
        // below ten.
        bed.events.push_back(
            {sequence, "2026-12-27T10:00:0" + std::to_string(sequence) + "Z", "tcp", "10.0.0.9:1", "", "", ""});
    }
    // A cursor that is missing, empty or unreadable counts as the start, so a page that has lost
    // its place gets all events and not an error.
    for (const std::string after : {"", "?after=", "?after=x", "?after=%20%200"}) {
        const Json answer = bed.GetJson("/api/diagnostics" + after);
        EXPECT_EQ(answer["events"].size(), 3U) << after;
        EXPECT_EQ(answer["events"][0]["sequence"], 1) << after;
    }
    const Json later = bed.GetJson("/api/diagnostics?after=2");
    ASSERT_EQ(later["events"].size(), 1U);
    // Compared whole: fields without a value are sent as empty strings and not left out.
    EXPECT_EQ(
        later["events"][0],
        Json::parse("{\"sequence\":3,\"time\":\"2026-12-27T10:00:03Z\",\"kind\":\"tcp\",\"address\":\"10.0.0.9:1\","
                    "\"subject\":\"\",\"issuer\":\"\",\"detail\":\"\"}"));
    // No new events does not hold back the list of connections, which comes with each answer.
    const Json none = bed.GetJson("/api/diagnostics?after=3");
    EXPECT_TRUE(none["events"].empty());
    EXPECT_EQ(none["connected"][0]["subject"], "dev");

    bed.guide = std::make_unique<ZyrSc::SetupGuide>(bed.Parts(false));
    // Without hooks both lists are empty but present, so a reader need not test for them.
    EXPECT_EQ(bed.Send("GET", "/api/diagnostics").body, "{\"events\":[],\"connected\":[]}");
}

TEST(SetupGuide, TheReportHoldsWhatSupportNeedsAndNoSecret) {
    SetupBed bed;
    bed.key.text = "the-key-pass";
    // The line break in the subject comes from a peer's certificate. The report must show it as
    // \x0a, or the rest would look like a line of its own.
    bed.events.push_back({1, "2026-12-27T10:00:01Z", "tls-refused", "10.0.0.9:1", "dev\nFAKE LINE", "Some CA",
                          "certificate has expired"});
    bed.events.push_back({2, "2026-12-27T10:00:02Z", "tcp", "10.0.0.9:2", "", "", ""});
    const auto answer = bed.Send("GET", "/api/report");
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(answer.Header("content-type"), "text/plain; charset=utf-8");
    EXPECT_EQ(answer.Header("cache-control"), "no-store");
    const std::string& report = answer.body;
    // The report's opening, up to the first text that varies. The comparison below takes just this
    // length, so what follows is left to the later checks.
    const std::string head =
        "BACnet/SC hub diagnostic report (no keys or passwords in it)\n" + std::string(60, '=') +
        "\nBrenvik BACnet SC Hub v1.2.3, Zyr BACnet Stack 4.5.6.7\nDevice: Plant hub (instance "
        "7)\nHub URI(s) for devices: wss://192.168.1.20:4443/ wss://127.0.0.1:4443/\n"
        "Certificate folder: " +
        bed.paths.certDir +
        " (CARI (cert1/))\nHub key password-protected: yes\nHub certificate request (CSR): none - run "
        "/opt/hub/bacnet-sc-hub --sc-cert-dir /opt/hub/certs --deviceID 7 --generate-csr\n\n--- Hub certificate (";
    EXPECT_EQ(report.substr(0, head.size()), head);
    EXPECT_NE(report.find("\n--- Issuer slot 1 ---\n{\"items\":[{"), std::string::npos);
    // Slots without a file are left out after the first, as in the info answer.
    EXPECT_EQ(report.find("--- Issuer slot 2 ---"), std::string::npos);
    EXPECT_NE(report.find("\n--- Connected devices ---\n" + bed.connected + "\n\n"), std::string::npos);
    // The second event has no subject, issuer or detail: their separators stay as trailing blanks,
    // while the bracketed issuer is dropped altogether.
    EXPECT_TRUE(report.ends_with(
        "--- Recent BACnet/SC connection events (oldest first) ---\n"
        "2026-12-27T10:00:01Z  tls-refused  10.0.0.9:1  dev\\x0aFAKE LINE (issuer Some CA)  certificate has expired\n"
        "2026-12-27T10:00:02Z  tcp  10.0.0.9:2    \n"))
        << report;
    // The password was set to this text above, and the report may say only that there is one.
    EXPECT_EQ(report.find("the-key-pass"), std::string::npos);

    ASSERT_TRUE(bed.certs.GenerateCsr());
    const std::string withCsr = bed.Send("GET", "/api/report").body;
    EXPECT_NE(withCsr.find("Hub certificate request (CSR): cert1/device-7/port-2/"), std::string::npos) << withCsr;
    // Making the request leaves a private key with the hub, so this is the report most likely to
    // show one.
    EXPECT_EQ(withCsr.find("PRIVATE KEY"), std::string::npos);
}

}  // namespace
}  // namespace ZyrTest
