#include "hub/runtime/HubService.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "common/OptionScan.h"
#include "hub/runtime/CommandLine.h"
#include "hub/runtime/HubOption.h"
#include "hub/runtime/HubSettings.h"
#include "hub/runtime/StopRequest.h"

namespace ZyrSc {

namespace {

using ZyrPlatform::ServiceControl;
using ZyrPlatform::ServiceManager;
using ZyrPlatform::ServiceOutcome;
using ZyrPlatform::ServiceState;
using ZyrPlatform::ServiceStatus;

// Uninstalling waits this long for a running service to stop.
constexpr int kStopPolls = 100;
constexpr std::chrono::milliseconds kStopPollInterval{100};
// What a stop request may take, told to the manager.
constexpr std::uint32_t kStopWaitHintMs = 10000;

// The value of the first --config among the arguments, when one is given.
std::optional<std::string> ConfigOption(int argc, const char* const argv[]) {
    std::optional<std::string> value;
    ZyrCommon::ForEachOptionValue(argc, argv, CommandLineName(HubOption::Config), [&](const char* given) {
        value = given;
        return true;
    });
    return value;
}

// The path made absolute (without "." and ".." steps); nothing when it
// cannot be.
std::optional<std::filesystem::path> Absolute(const std::string& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) {
        return std::nullopt;
    }
    return absolute.lexically_normal();
}

void PrintManagerError(const ServiceManager& manager, std::uint32_t error) {
    std::fprintf(stderr, "Error: could not open %s (error %lu). %s\n", manager.Words().manager,
                 static_cast<unsigned long>(error), manager.Words().administratorHint);
}

int UninstallService(ServiceManager& manager) {
    const ServiceOutcome connected = manager.Connect();
    if (!connected.done) {
        PrintManagerError(manager, connected.error);
        return 1;
    }
    const ServiceOutcome opened = manager.Open(kServiceName);
    if (!opened.done) {
        std::fprintf(stderr, "Error: the \"%s\" service is not installed (error %lu).\n", kServiceName,
                     static_cast<unsigned long>(opened.error));
        manager.Close();
        return 1;
    }
    if (manager.Stop(kServiceName)) {
        for (int poll = 0; poll < kStopPolls; ++poll) {
            const std::optional<bool> stopped = manager.IsStopped(kServiceName);
            if (!stopped || *stopped) {
                break;
            }
            std::this_thread::sleep_for(kStopPollInterval);
        }
    }
    int exitCode = 0;
    const ServiceOutcome deleted = manager.Delete(kServiceName);
    if (deleted.done) {
        std::printf("Removed the \"%s\" service.\n", kServiceName);
    } else {
        std::fprintf(stderr, "Error: could not remove the service (error %lu).\n",
                     static_cast<unsigned long>(deleted.error));
        exitCode = 1;
    }
    manager.Close();
    return exitCode;
}

// What the service main function works with: stored before the dispatcher
// starts, read on the thread it runs the service on.
struct ServiceRun {
    ServiceManager* manager = nullptr;
    int argc = 0;
    const char* const* argv = nullptr;
    RunFunction run = nullptr;
    int exitCode = 1;  // stays 1 when the service never ran
};
ServiceRun g_service;

// Runs in the manager's context (a thread of its own, or a signal handler):
// only the stop-pending report and the stop flag.
void ServiceControlHandler(ServiceControl control, void*) {
    if (control != ServiceControl::Stop && control != ServiceControl::Shutdown) {
        return;
    }
    ServiceStatus pending;
    pending.state = ServiceState::StopPending;
    pending.waitHintMs = kStopWaitHintMs;
    g_service.manager->ReportStatus(pending);
    RequestStop();
}

void ServiceMain() {
    ServiceManager& manager = *g_service.manager;
    if (!manager.RegisterControlHandler(kServiceName, ServiceControlHandler, nullptr)) {
        return;
    }
    ServiceStatus running;
    running.state = ServiceState::Running;
    running.acceptsStop = true;
    manager.ReportStatus(running);

    const int result = g_service.run(g_service.argc, g_service.argv);
    g_service.exitCode = result;

    ServiceStatus stopped;
    stopped.state = ServiceState::Stopped;
    stopped.exitCode = result;
    manager.ReportStatus(stopped);
}

}  // namespace

bool HandleServiceCommands(int argc, const char* const argv[], int& exitCode) {
    return HandleServiceCommands(ZyrPlatform::ProcessServiceManager(), argc, argv, exitCode);
}

bool HandleServiceCommands(ServiceManager& manager, int argc, const char* const argv[], int& exitCode) {
    if (HasFlag(argc, argv, CommandLineName(HubOption::InstallService))) {
        exitCode = InstallService(manager, argc, argv);
        return true;
    }
    if (!HasFlag(argc, argv, CommandLineName(HubOption::UninstallService))) {
        return false;
    }
    exitCode = UninstallService(manager);
    return true;
}

int InstallService(ServiceManager& manager, int argc, const char* const argv[]) {
    const std::optional<std::string> program = manager.ProgramPath();
    if (!program) {
        std::fprintf(stderr, "Error: could not find this program's own path.\n");
        return 1;
    }
    ZyrPlatform::ServiceDefinition definition;
    definition.name = kServiceName;
    definition.displayName = kProductName;
    definition.description = kServiceDescription;
    definition.programPath = *program;
    definition.arguments = {CommandLineName(HubOption::Service)};
    definition.restartDelays = {std::chrono::milliseconds(5000), std::chrono::milliseconds(30000),
                                std::chrono::milliseconds(60000)};
    definition.failureResetPeriod = std::chrono::seconds(86400);

    if (const std::optional<std::string> config = ConfigOption(argc, argv)) {
        const std::optional<std::filesystem::path> absolute = Absolute(*config);
        if (!absolute) {
            std::fprintf(stderr, "Error: could not resolve --config \"%s\".\n", config->c_str());
            return 1;
        }
        definition.arguments.push_back(CommandLineName(HubOption::Config));
        definition.arguments.push_back(absolute->string());
        definition.workingFolder = absolute->parent_path().string();
    } else {
        std::fprintf(stderr,
                     "Warning: no --config given; the service will run with the built-in defaults and ./certs "
                     "relative to %s.\n",
                     program->c_str());
        // The service runs where that warning says.
        definition.workingFolder = std::filesystem::path(*program).parent_path().string();
    }

    const ServiceOutcome connected = manager.Connect();
    if (!connected.done) {
        PrintManagerError(manager, connected.error);
        return 1;
    }
    std::string commandLine;
    const ServiceOutcome created = manager.Create(definition, commandLine);
    if (!created.done) {
        std::fprintf(stderr, "Error: could not create the service (error %lu%s).\n",
                     static_cast<unsigned long>(created.error),
                     created.exists ? ": it is already installed - --uninstall-service first" : "");
        manager.Close();
        return 1;
    }
    std::printf("Installed the \"%s\" service: %s\nStart it with: %s %s\n", kServiceName, commandLine.c_str(),
                manager.Words().startCommand, kServiceName);
    manager.Close();
    return 0;
}

int RunAsServiceOrConsole(int argc, const char* const argv[], RunFunction run) {
    return RunAsServiceOrConsole(ZyrPlatform::ProcessServiceManager(), ZyrPlatform::ProcessStopSignals(), argc,
                                 argv, run);
}

int RunAsServiceOrConsole(ServiceManager& manager, ZyrPlatform::StopSignals& signals, int argc,
                          const char* const argv[], RunFunction run) {
    signals.Install(RequestStop);
    if (!HasFlag(argc, argv, CommandLineName(HubOption::Service))) {
        return run(argc, argv);
    }
    SetRunningAsService();
    g_service = ServiceRun{&manager, argc, argv, run};
    if (const std::optional<std::string> config = ConfigOption(argc, argv)) {
        // Relative settings such as "./certs" and the log file resolve next
        // to the configuration file.
        if (const std::optional<std::filesystem::path> absolute = Absolute(*config)) {
            std::error_code ignored;
            std::filesystem::current_path(absolute->parent_path(), ignored);
        }
    }
    const ServiceOutcome dispatched = manager.RunDispatcher(kServiceName, ServiceMain);
    if (!dispatched.done) {
        std::fprintf(stderr, "Error: --service is only for %s (error %lu). Install it with --install-service.\n",
                     manager.Words().serviceOnlyFor, static_cast<unsigned long>(dispatched.error));
        return 1;
    }
    return g_service.exitCode;
}

}  // namespace ZyrSc
