#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/ServiceManager.h"

namespace ZyrPlatform {

// The Windows Service Control Manager. A service is installed to start with
// the system (delayed, after the network, when it needs the network), with
// its recovery actions and their reset period; what the manager itself
// cannot hold (the working folder, the exit codes after which the service is
// not started again) is kept in the service's Parameters key and applied by
// the running service. Privileges beyond the basic ones are dropped from a
// confined service.
class ScmServiceManager final : public ServiceManager {
public:
    ScmServiceManager() = default;
    ~ScmServiceManager() override;
    ScmServiceManager(const ScmServiceManager&) = delete;
    ScmServiceManager& operator=(const ScmServiceManager&) = delete;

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

    // One word of a command line as CommandLineToArgvW splits it: as it
    // stands when it has no blank and no double quote, else in double quotes
    // with the backslashes before a quote doubled and the quote escaped.
    static std::string CommandLineWord(std::string_view word);

private:
    SC_HANDLE manager_ = nullptr;
};

}  // namespace ZyrPlatform
