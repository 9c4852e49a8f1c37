#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ServiceManager.h"

namespace ZyrPlatform {

// A service manager for tests: it keeps the services it is asked to create,
// records every call in order ("Connect", "Create <name>", "Stop <name>",
// ...) and every status report, fails the calls a test sets up to fail, and
// runs the service main function at once when the test says the process was
// started by it.
class FakeServiceManager final : public ServiceManager {
public:
    struct Service {
        ServiceDefinition definition;
        bool running = false;
        int queriesUntilStopped = 0;  // queries after a stop before it reports stopped
    };

    ServiceManagerWords words{"the Service Control Manager", "Run this from an Administrator command prompt.",
                              "the Windows Service Control Manager", "sc start"};
    std::optional<std::string> programPath = std::string("/opt/hub/bacnet-sc-hub");
    std::map<std::string, Service, std::less<>> services;
    std::vector<std::string> calls;
    std::vector<ServiceStatus> reports;

    std::uint32_t connectError = 0;  // 0: the call succeeds
    std::uint32_t createError = 0;
    std::uint32_t deleteError = 0;
    bool stopFails = false;
    bool queryFails = false;
    bool registerFails = false;
    bool startedByManager = false;
    std::uint32_t dispatcherError = 1063;  // when not started by the manager

    // Sends a control request to the registered handler, as the manager
    // does from its own thread.
    void SendControl(ServiceControl control);

    const ServiceManagerWords& Words() const override { return words; }
    std::optional<std::string> ProgramPath() override { return programPath; }
    ServiceOutcome Connect() override;
    ServiceOutcome Create(const ServiceDefinition& definition, std::string& commandLine) override;
    ServiceOutcome Open(std::string_view name) override;
    bool Stop(std::string_view name) override;
    std::optional<bool> IsStopped(std::string_view name) override;
    ServiceOutcome Delete(std::string_view name) override;
    void Close() override;
    ServiceOutcome RunDispatcher(std::string_view name, ServiceMainFunction serviceMain) override;
    bool RegisterControlHandler(std::string_view name, ControlHandler handler, void* context) override;
    void ReportStatus(const ServiceStatus& status) override;

private:
    ControlHandler handler_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace ZyrPlatform
