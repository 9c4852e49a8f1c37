#pragma once

#include <string>

#include "hub/runtime/HubSettings.h"

namespace ZyrSc {

// The web interface (HTTP server, status page, set-up guide) and the update
// check, as the start-up, the main loop and the shutdown use them.
class WebInterface {
public:
    virtual ~WebInterface() = default;

    // The built-in base URL of the update and feedback services.
    virtual std::string DefaultUpdateBaseUrl() const = 0;
    // Starts the HTTP server and the update check; their failures never end the program.
    virtual void Start(const HubSettings& settings) = 0;
    // One servicing of the HTTP server without waiting.
    virtual void Service() = 0;
    // Logs what the update check and the feedback sender have finished.
    virtual void PollResults() = 0;
    // Stops the HTTP server, the update check and the feedback sender.
    virtual void Stop() = 0;
};

// A hub without a web interface or an update check: every step does nothing.
class NoWebInterface final : public WebInterface {
public:
    std::string DefaultUpdateBaseUrl() const override { return {}; }
    void Start(const HubSettings&) override {}
    void Service() override {}
    void PollResults() override {}
    void Stop() override {}
};

}  // namespace ZyrSc
