#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZyrPlatform {

// How a service is set up: what the manager starts, where, and what it does
// when the service fails.
struct ServiceDefinition {
    std::string name;
    std::string displayName;
    std::string description;
    std::string programPath;             // absolute
    std::vector<std::string> arguments;  // after the program path
    std::string workingFolder;           // absolute; empty leaves the manager's choice
    // A service that ends abnormally or with a non-zero exit code is started
    // again after these delays (the first, the second, and every later
    // failure); the count starts again after failureResetPeriod.
    std::vector<std::chrono::milliseconds> restartDelays;
    std::chrono::seconds failureResetPeriod{0};
    // Where the manager keeps a start limit: after `startLimit` starts
    // within `startLimitPeriod` it starts the service no more, until an
    // administrator does (0: no limit of the service's own).
    std::uint32_t startLimit = 0;
    std::chrono::seconds startLimitPeriod{0};
    // Exit codes after which the service is not started again: another
    // start would fail the same way.
    std::vector<int> finalExitCodes;
    // The user and group (of this one name) the service runs as, where the
    // manager runs services as an account of their own; empty: the
    // manager's own choice.
    std::string account;
    // The service starts once the network is up.
    bool needsNetwork = false;
    // Where the manager can: the service never gains privileges, has a
    // temporary folder of its own, and may write only to `writableFolders`
    // (absolute; those that do not exist when it starts are left out). The
    // users' home folders are hidden from it, or only read-only to it when
    // `usesHomeFolders`.
    // A confined service also keeps no capability, but the one to listen on
    // a port below 1024 when `bindsLowPort` (which `account` then holds),
    // cannot reach the kernel's settings, modules, log, control groups or
    // devices, makes only IPv4, IPv6, local and netlink (reading the network
    // adapters) sockets, makes no namespaces, makes no memory both writable
    // and executable, keeps to the system calls of ordinary services, and
    // makes files for its user alone.
    bool confined = false;
    std::vector<std::string> writableFolders;
    bool usesHomeFolders = false;
    bool bindsLowPort = false;
};

// The outcome of a call to the service manager: done, or the system's error
// code; `exists` marks the refusal to create a service whose name is taken.
struct ServiceOutcome {
    bool done = true;
    std::uint32_t error = 0;
    bool exists = false;

    static ServiceOutcome Done() { return {}; }
    static ServiceOutcome Failed(std::uint32_t error, bool exists = false) { return {false, error, exists}; }
};

// A request the manager sends to a running service.
enum class ServiceControl { Stop, Shutdown, Interrogate, Other };

// What a running service tells the manager.
enum class ServiceState { Running, StopPending, Stopped };

struct ServiceStatus {
    ServiceState state = ServiceState::Running;
    bool acceptsStop = false;      // stop and shutdown requests are taken
    std::int32_t exitCode = 0;     // of a stopped service: the program's result
    std::uint32_t waitHintMs = 0;  // how long the pending step may take
};

// How messages name this system's service manager, so that they read as its
// administrators expect.
struct ServiceManagerWords {
    const char* manager;            // "could not open <manager>"
    const char* administratorHint;  // what to do when it refuses access
    const char* serviceOnlyFor;     // "--service is only for <serviceOnlyFor>"
    const char* startCommand;       // typed before the service name to start it
};

// The system's service manager: installs, stops and removes a service, and
// runs this program as one. A process opens the manager (Connect) before it
// creates, opens, stops, queries or deletes a service, and Closes it after.
class ServiceManager {
public:
    using ServiceMainFunction = void (*)();
    using ControlHandler = void (*)(ServiceControl control, void* context);

    virtual ~ServiceManager() = default;

    virtual const ServiceManagerWords& Words() const = 0;

    // The full path of this program as the manager is to start it; nothing
    // when it cannot be found.
    virtual std::optional<std::string> ProgramPath() = 0;

    virtual ServiceOutcome Connect() = 0;
    // Installs the service to start with the system. `commandLine` is the
    // command the manager runs, as it is written in its configuration.
    virtual ServiceOutcome Create(const ServiceDefinition& definition, std::string& commandLine) = 0;
    // The service is installed and may be stopped and deleted.
    virtual ServiceOutcome Open(std::string_view name) = 0;
    // Asks the service to stop; true when the request was taken.
    virtual bool Stop(std::string_view name) = 0;
    // Whether the service has stopped; nothing when the query failed.
    virtual std::optional<bool> IsStopped(std::string_view name) = 0;
    virtual ServiceOutcome Delete(std::string_view name) = 0;
    virtual void Close() = 0;

    // Hands the process to the manager, which runs `serviceMain` and returns
    // once it has returned. Fails at once with the system's error when the
    // process was not started by the manager.
    virtual ServiceOutcome RunDispatcher(std::string_view name, ServiceMainFunction serviceMain) = 0;
    // Registers the handler of the manager's requests to the running
    // service. The handler may run on another thread or in a signal handler:
    // it may only report a stop-pending status and set an atomic flag.
    virtual bool RegisterControlHandler(std::string_view name, ControlHandler handler, void* context) = 0;
    // One whole status report. A stop-pending report is safe in a signal
    // handler.
    virtual void ReportStatus(const ServiceStatus& status) = 0;
};

// The service manager of this system.
ServiceManager& ProcessServiceManager();

}  // namespace ZyrPlatform
