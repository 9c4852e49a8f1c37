#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "hub/log/KeyLog.h"
#include "hub/log/LogSink.h"
#include "hub/runtime/WebInterface.h"
#include "hub/web/AboutPage.h"
#include "hub/web/FeedbackSender.h"
#include "hub/web/HealthChecklistCache.h"
#include "hub/web/HttpServer.h"
#include "hub/web/HubKeyGuard.h"
#include "hub/web/HubStatusSources.h"
#include "hub/web/HubWebParts.h"
#include "hub/web/KeyedPageHandoff.h"
#include "hub/web/PageChrome.h"
#include "hub/web/PublishedHubState.h"
#include "hub/web/SetupGuide.h"
#include "hub/web/StatusPage.h"
#include "hub/web/UpdateChecker.h"
#include "hub/web/WebRefusalLines.h"
#include "hub/web/WebRoutes.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/HeapMemory.h"
#include "platform/HttpClient.h"
#include "platform/RuntimeFiles.h"
#include "platform/WebBrowser.h"
#include "platform/WindowsVersion.h"

namespace ZyrSc {

// The hub's web interface: the HTTP server with the status page and its
// document, the health and metrics documents, the certificate upload,
// the About page and the set-up guide, on the running hub's parts, the
// update check and the feedback sender. The server runs on a thread of its
// own (and its slow requests on its worker), so that no web request holds
// up the main thread, which relays; the pages read the main thread's state
// from the copies Service publishes. Start, Service, PollResults and Stop
// are the main thread's.
class HubWebInterface final : public WebInterface {
public:
    // What the web interface works with from its process; each must outlive it.
    struct Services {
        LogSink& log;
        const ZyrPlatform::Clock& clock;
        const KeyLog& keyLog;
        ZyrPlatform::HttpClient& httpClient;
        ZyrPlatform::WebBrowser& browser;
        ZyrPlatform::RuntimeFiles& runtimeFiles;  // where the page that opens the browser is kept
        ZyrPlatform::Console& console;
        ZyrPlatform::WindowsVersionSource& windowsVersion;
        ZyrPlatform::HeapMemory& heap;
        bool runningAsService = false;
        std::string computerName = {};  // this computer's host name, under which the pages are served too
    };

    static constexpr const char* kDefaultUpdateBaseUrl = "https://updates.brenvik.com";
    // The longest the server's thread waits for its sockets between passes.
    static constexpr std::int64_t kServiceWaitNs = 100'000'000;

    explicit HubWebInterface(const Services& services);
    ~HubWebInterface() override;

    // The running hub's parts; before Start.
    void UseHub(const HubWebParts& parts);

    std::string DefaultUpdateBaseUrl() const override { return kDefaultUpdateBaseUrl; }
    void Start(const HubSettings& settings) override;
    // Publishes a copy of the main thread's state when a page has asked for
    // one, and removes the page that opened the browser once it was read.
    void Service() override;
    void PollResults() override;
    void Stop() override;

    const HttpServer* Server() const { return server_.get(); }

    // Whether Start shows the address with the set-up key: on an interactive
    // console (standard input and output a terminal) outside a service.
    bool ShowsKeyedAddress() const;
    // The file the browser was handed, while it is kept.
    const std::string& BrowserPagePath() const { return handoff_.PagePath(); }

private:
    void StartUpdateCheck(const HubSettings& settings);
    void ConfigureFeedback(const HubSettings& settings);
    void StopServer();

    Services services_;
    std::optional<HubWebParts> parts_;
    UpdateChecker updates_;
    FeedbackSender feedback_;
    KeyedPageHandoff handoff_;
    std::string systemText_;    // the operating system, as the About page and the report name it
    WebRefusalLines refusals_;  // of the server and the guard
    std::unique_ptr<PublishedHubState> state_;
    std::unique_ptr<HubStatusSources> sources_;
    std::unique_ptr<HealthChecklistCache> checklist_;
    std::unique_ptr<PageChrome> chrome_;
    std::unique_ptr<StatusPage> page_;
    std::unique_ptr<HubKeyGuard> keyGuard_;
    std::unique_ptr<AboutPage> about_;
    std::unique_ptr<SetupGuide> setup_;
    std::unique_ptr<WebRoutes> routes_;
    ScEventLoop loop_;  // the server's, serviced on its thread
    std::unique_ptr<HttpServer> server_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace ZyrSc
