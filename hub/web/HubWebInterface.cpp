/*
 * Wires the page objects over the running hub's parts and serves them from a thread of its own.
 * Start needs the parts UseHub stored, and builds the objects before it starts the server, so that
 * a request finds them in place. Requests read the published state copy, which Service refreshes
 * on the main thread when one is wanted; PollResults logs what the update check found. Stop ends
 * the server's thread first, then the services its requests may use.
 */
#include "hub/web/HubWebInterface.h"

#include "hub/certs/CertSlots.h"
#include "hub/log/LogText.h"
#include "hub/runtime/HubAddresses.h"
#include "hub/web/DiagnosticReport.h"
#include "hub/web/StatusDocuments.h"
#include "hub/web/VersionDocument.h"

namespace ZyrSc {

HubWebInterface::HubWebInterface(const Services& services)
    : services_(services),
      updates_(services.httpClient),
      feedback_(services.httpClient, services.log, services.clock),
      handoff_(services.browser, services.runtimeFiles, services.clock),
      refusals_(services.log, services.clock) {}

// Destroying a joinable std::thread ends the process, so the thread is joined here even when
// nobody called Stop.
HubWebInterface::~HubWebInterface() {
    Stop();
}

// HubWebParts has reference members and cannot be assigned, hence emplace. It destroys any earlier
// parts, into which the objects built by Start point, so it must not run while those are in use.
void HubWebInterface::UseHub(const HubWebParts& parts) {
    parts_.emplace(parts);
}

void HubWebInterface::Start(const HubSettings& settings) {
    // Without parts nothing is started, the update check included, and sources_ stays null, which
    // PollResults tests.
    if (!parts_) {
        return;
    }
    const HubWebParts& parts = *parts_;
    state_ = std::make_unique<PublishedHubState>(services_.clock);
    const PublishedHubState& state = *state_;
    // The settings and paths are held by reference, here and in later lambdas, so the caller's
    // settings must outlive the server's thread and the last PollResults.
    sources_ = std::make_unique<HubStatusSources>(
        HubStatusSources{settings, parts.paths, state, services_.keyLog, updates_, parts.validateCertificates,
                         [] { return UptimeSeconds(); }, [&settings] { return FormatHubUri(settings); }});
    const HubStatusSources& judged = *sources_;
    checklist_ = std::make_unique<HealthChecklistCache>(
        [&judged] {
            // One copy feeds both the snapshot and the inputs, so a publication between the two
            // calls cannot make the checks judge two different states.
            const std::shared_ptr<const HubStateCopy> copy = judged.transport.Current();
            return BuildHealthChecks(CollectStatusSnapshot(judged, *copy), HealthInputs(judged, *copy));
        },
        services_.clock);
    // Set once the cache exists: users of the sources now get the cached checklist, while the
    // cache judges through the same sources.
    sources_->checklist = [this] { return checklist_->Current(); };
    chrome_ = std::make_unique<PageChrome>(settings.productName, settings.productVersion);
    page_ = std::make_unique<StatusPage>(*sources_, *chrome_, true);
    systemText_ = OperatingSystemText(services_.windowsVersion);
    keyGuard_ = std::make_unique<HubKeyGuard>(refusals_, services_.clock, &parts.keyPassword, &parts.setupKey);
    about_ = std::make_unique<AboutPage>(
        AboutPage::Services{services_.log, services_.clock, *chrome_, updates_, feedback_, *keyGuard_});
    // The routes and the set-up guide need each other. Their lambdas reach the other through
    // `this` at call time, so setup_ may still be null here; it is set before the server starts.
    routes_ = std::make_unique<WebRoutes>(
        *sources_, *page_, *about_,
        [this](const HttpRequest& request, HttpResponse& response) { return setup_->Route(request, response); });
    setup_ = std::make_unique<SetupGuide>(SetupGuideParts{
        services_.log, services_.clock, *keyGuard_, *chrome_, parts.paths, [this] { return routes_->ListHubUris(); },
        [this] { return routes_->ConnectedDevicesJson(); }, parts.eventsAfter, parts.installCariResponse,
        settings.productName, settings.productVersion, settings.stackVersion, settings.deviceName,
        settings.deviceInstance, settings.scPort, settings.certificateCommand, parts.certificateChangeLock});
    ConfigureFeedback(settings);

    HttpServerSettings http;
    http.port = settings.httpPort;
    http.bindAddress = settings.httpBind;
    http.certDir = settings.certDir;
    // Certificate and key fall back separately: with httpTlsCert set and httpTlsKey empty, the
    // server gets the configured certificate and the hub's own private key.
    if (settings.httpTls) {
        http.tlsCertPath = settings.httpTlsCert.empty() ? parts.paths.operationalCertificate : settings.httpTlsCert;
        http.tlsKeyPath = settings.httpTlsKey.empty() ? parts.paths.privateKey : settings.httpTlsKey;
        http.keyPassword = &parts.keyPassword;
    }
    http.uploadToken = settings.uploadToken;
    http.maxConnections = settings.httpMaxConnections;
    if (!services_.computerName.empty()) {
        http.serverNames.push_back(services_.computerName);
    }
    const CertLayout::HubCertPaths& paths = parts.paths;
    http.lookupSlot = [&paths](const std::string& slot) {
        std::string shown;
        return LookupCertificateSlot(paths, slot, shown);
    };
    http.storeUpload = parts.installUpload;
    HubStatusSources& sources = *sources_;
    http.buildHealth = [&sources](bool& healthy) { return BuildHealthJson(sources, healthy); };
    http.buildMetrics = [&sources] { return BuildMetricsJson(sources); };
    http.buildStatusPage = [this] { return page_->Build(); };
    http.routePrefixes = {"/setup", "/api/", "/about", "/feedback", "/status.js"};
    http.routeRequest = [this](const HttpRequest& request, HttpResponse& response) {
        return routes_->Route(request, response);
    };
    server_ = std::make_unique<HttpServer>(services_.log, refusals_, services_.clock, loop_, services_.heap);
    // A failed start is not fatal: no thread is made, and the update check below is still set up.
    // server_ stays set until StopServer.
    if (!server_->Start(http)) {
        services_.log.Line(kLogWarning,
                           "the status page and set-up guide are not available this run (the HTTP server did not "
                           "start)");
    } else {
        // Cleared before the thread exists: an earlier StopServer leaves it true, and the loop
        // would end at once.
        stopping_.store(false);
        thread_ = std::thread([this] {
            while (!stopping_.load()) {
                server_->ServiceFor(kServiceWaitNs);
            }
        });
        const std::string url = StatusPageUrl(settings);
        services_.log.Line(kLogOk, "status page: %s - health checklist, connected devices and traffic", url.c_str());
        services_.log.Line(kLogInfo,
                           "certificate set-up guide: %ssetup - gets this hub's certificate signed and installed, "
                           "shows every field, and says why a connection failed",
                           url.c_str());
        services_.log.Line(kLogInfo,
                           "set-up key: the pages need it to install a certificate, inspect a file, check the key "
                           "password, send feedback or check for updates. %s",
                           parts.setupKey.Whereabouts().c_str());
        if (ShowsKeyedAddress()) {
            // Standard output is this terminal, not the log file's pipe nor
            // the journal: plain text there reaches the operator alone.
            const std::string keyed = parts.setupKey.AddressWithKey(url);
            services_.log.Print(LogStream::Output, "\n  The hub's pages, with the set-up key: %s\n\n", keyed.c_str());
            std::string error;
            if (handoff_.Open(keyed, error)) {
                services_.log.Line(kLogInfo, "asked the desktop to open the status page in your web browser");
            } else {
                services_.log.Line(kLogInfo, "did not open a web browser (%s); open the address shown above yourself",
                                   error.c_str());
            }
        }
    }
    StartUpdateCheck(settings);
}

bool HubWebInterface::ShowsKeyedAddress() const {
    ZyrPlatform::Console& console = services_.console;
    return !services_.runningAsService && console.IsTerminal(ZyrPlatform::ConsoleStream::Input) &&
           console.IsTerminal(ZyrPlatform::ConsoleStream::Output);
}

// An empty base URL turns the check off even when checkForUpdates is set; updates_ gets the
// settings in both cases.
void HubWebInterface::StartUpdateCheck(const HubSettings& settings) {
    UpdateCheckSettings check;
    check.baseUrl = settings.updateBaseUrl;
    check.version = settings.productVersion;
    check.userAgent = "Brenvik-BACnet-SC-Hub/" + settings.productVersion + " (" + PlatformName() + ")";
    if (settings.checkForUpdates && !settings.updateBaseUrl.empty()) {
        updates_.Start(check);
        services_.log.Line(kLogInfo,
                           "update check: asking %s now and every 24 hours (--no-update-check turns this off)",
                           UpdateChecker::VersionUrl(check).c_str());
    } else {
        updates_.ConfigureOff(check);
        services_.log.Line(kLogInfo, "update check: off");
    }
}

// Dereferences sources_ and copies systemText_, so Start calls it after both are set and before
// the server can take feedback.
void HubWebInterface::ConfigureFeedback(const HubSettings& settings) {
    FeedbackSettings feedback;
    std::string base = settings.updateBaseUrl;
    // A base ending in two slashes loses both before "/feedback" is added; one made of slashes
    // alone ends empty and yields an empty endpoint.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    feedback.endpoint = base.empty() ? std::string() : base + "/feedback";
    feedback.version = settings.productVersion;
    feedback.userAgent = "Brenvik-BACnet-SC-Hub/" + settings.productVersion + " (" + PlatformName() + ")";
    const HubStatusSources& sources = *sources_;
    const std::string systemText = systemText_;
    feedback.buildReport = [&sources, systemText] { return BuildDiagnosticReport(sources, systemText); };
    const UpdateChecker& updates = updates_;
    feedback.buildAboutJson = [&settings, &updates, systemText] {
        return AboutPage::BuildAboutJson(settings, updates.Status(), systemText);
    };
    // A missing or malformed key only leaves signingKey empty; Configure below still gets the
    // other settings.
    if (settings.feedbackSigningKey.empty()) {
        services_.log.Line(kLogInfo,
                           "feedback: off (the About page sends feedback once feedback-signing-key is set in the "
                           "config file)");
    } else if (!FeedbackSender::IsSigningKey(settings.feedbackSigningKey)) {
        services_.log.Line(kLogWarning,
                           "feedback: off - feedback-signing-key must be 64 lower-case hexadecimal digits");
    } else {
        feedback.signingKey = settings.feedbackSigningKey;
    }
    feedback_.Configure(feedback);
}

void HubWebInterface::Service() {
    handoff_.Service();
    // copyState may run on the main thread only, and a copy is made just when a page wants one, so
    // idle pages cost this thread no copying. Before Start state_ is null.
    if (state_ && parts_ && parts_->copyState && state_->Wanted()) {
        state_->Publish(parts_->copyState());
    }
}

void HubWebInterface::PollResults() {
    // Comes before the early return, so feedback is polled even when no update result is ready.
    feedback_.PollResults();
    UpdateCheckResult result;
    if (!sources_ || !updates_.PollResult(result)) {
        return;
    }
    const HubSettings& settings = sources_->settings;
    if (result.state == UpdateCheckState::Available) {
        // The version and download address come from the update service, so they are escaped
        // before they reach the log.
        services_.log.Line(kLogWarning,
                           "UPDATE AVAILABLE: %s %s (this hub runs %s). Download: %s - the hub never installs updates "
                           "itself.",
                           settings.productName.c_str(), EscapeForLog(result.latest, 40).c_str(),
                           settings.productVersion.c_str(), EscapeForLog(result.url, 512).c_str());
    } else if (result.state == UpdateCheckState::UpToDate) {
        services_.log.Line(kLogInfo, "update check: %s is the latest version", settings.productVersion.c_str());
    } else {
        services_.log.Line(kLogInfo,
                           "update check: could not check for a newer version (%s) - the hub works without it",
                           EscapeForLog(result.error, 200).c_str());
    }
}

// The flag is set before Wake, so the woken loop sees it instead of waiting again; join comes
// before Stop and reset, because the thread uses server_ to its end. A server that failed to start
// has no thread and is only stopped and released. A second call finds nothing to do.
void HubWebInterface::StopServer() {
    if (thread_.joinable()) {
        stopping_.store(true);
        server_->Wake();
        thread_.join();
    }
    if (server_) {
        server_->Stop();
        server_.reset();
    }
}

void HubWebInterface::Stop() {
    // The server's requests may use the update check and the feedback sender: it goes first.
    StopServer();
    handoff_.Remove();
    updates_.Stop();
    feedback_.Stop();
    refusals_.FlushAll();
}

}  // namespace ZyrSc
