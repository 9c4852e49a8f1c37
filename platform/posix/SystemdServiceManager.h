#pragma once

#include <initializer_list>
#include <string>

#include "platform/ServiceManager.h"

namespace ZyrPlatform {

// The service manager of a Linux system, systemd. A service is a unit file
// "<name>.service" in the unit folder, enabled to start with the system and
// driven with systemctl; it runs in the foreground as a notify service that
// reports readiness and stopping on the manager's notify socket, and a stop
// request reaches it as SIGTERM.
class SystemdServiceManager final : public ServiceManager {
public:
    // `systemctl` is the program that drives the manager.
    SystemdServiceManager(std::string unitFolder, std::string systemctl);
    ~SystemdServiceManager() override;
    SystemdServiceManager(const SystemdServiceManager&) = delete;
    SystemdServiceManager& operator=(const SystemdServiceManager&) = delete;

    const ServiceManagerWords& Words() const override;
    std::optional<std::string> ProgramPath() override;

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

    // The unit file of a service, and the command line it starts. False
    // when a value holds a control character, which a unit file cannot carry.
    static bool UnitFileText(const ServiceDefinition& definition, std::string& text,
                             std::string& commandLine);

private:
    std::string UnitPath(std::string_view name) const;
    // systemctl's exit status, or -1 with `error` set when it did not run.
    int Systemctl(std::initializer_list<std::string> arguments, int& error) const;

    std::string unitFolder_;
    std::string systemctl_;
    int notifyFd_ = -1;
};

}  // namespace ZyrPlatform
