#include "hub/runtime/HubService.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/OptionScan.h"
#include "hub/runtime/CommandLine.h"
#include "hub/runtime/ConfigFile.h"
#include "hub/runtime/ExitCodes.h"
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

// Folders that a confined service does not see as they are: its temporary
// folders are its own, and the users' home folders are hidden from it.
constexpr std::string_view kTemporaryFolders[] = {"/tmp", "/var/tmp"};
constexpr std::string_view kHomeFolders[] = {"/home", "/root", "/run/user"};
// Folders the system and its other programs share: never the service's own.
constexpr std::string_view kSharedFolders[] = {"/",          "/bin",   "/boot",    "/dev",     "/etc",    "/home",
                                               "/lib",       "/media", "/mnt",     "/opt",     "/proc",   "/root",
                                               "/run",       "/sbin",  "/srv",     "/sys",     "/tmp",    "/usr",
                                               "/usr/local", "/var",   "/var/lib", "/var/log", "/var/tmp"};
// Listening on a port below this takes a privilege.
constexpr std::uint16_t kFirstFreePort = 1024;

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

bool IsWithin(const std::filesystem::path& path, std::string_view folder) {
    const std::string text = path.string();
    return text.compare(0, folder.size(), folder) == 0 && (text.size() == folder.size() || text[folder.size()] == '/');
}

bool IsWithinAny(const std::filesystem::path& path, std::span<const std::string_view> folders) {
    for (const std::string_view folder : folders) {
        if (IsWithin(path, folder)) {
            return true;
        }
    }
    return false;
}

// Warns about each option of the install's command line that the service's
// command line does not get (all but --config): it runs with the file.
void WarnAboutOptionsLeftOut(int argc, const char* const argv[]) {
    for (int i = 1; i < argc; ++i) {
        const HubOptionInfo* option = FindCommandLineOption(argv[i]);
        if (option == nullptr) {
            continue;
        }
        bool takes = TakesValue(*option);
        bool ignored = false;
        if (option->kind == OptionKind::OnOff && i + 1 < argc) {
            takes = ParseOnOff(argv[i + 1], ignored);
        }
        const HubOption id = option->id;
        const bool carried = id == HubOption::InstallService || id == HubOption::UninstallService ||
                             id == HubOption::Service || id == HubOption::Config || option->kind == OptionKind::Removed;
        if (!carried) {
            if (option->fileKey[0] != '\0') {
                std::fprintf(stderr,
                             "Warning: --install-service does not carry %s into the service; set %s in the --config "
                             "file instead.\n",
                             option->commandLine, option->fileKey);
            } else {
                std::fprintf(stderr,
                             "Warning: --install-service does not carry %s into the service (it has no "
                             "configuration-file key).\n",
                             option->commandLine);
            }
        }
        i += takes && i + 1 < argc ? 1 : 0;
    }
}

// Confines the service to the folders it writes to, from its configuration
// file (the certificate folder, and the log file's folder; relative paths
// taken in the service's working folder), and checks what the confinement
// means for them and for the program and its file. A temporary folder is
// one the service does not see (it gets one of its own): a program, a file
// or a folder there is refused, and so is a program in the users' home
// folders, which the service's account may not enter; any other path there
// is warned about and kept readable. 0, or the exit code after the error.
int ConfineService(ZyrPlatform::ServiceDefinition& definition, const ConfigFileValues& file,
                   const std::optional<std::filesystem::path>& config) {
    const std::filesystem::path working = definition.workingFolder;
    const auto inWorkingFolder = [&](const std::string& path) {
        const std::filesystem::path given(path);
        return (given.is_absolute() ? given : working / given).lexically_normal();
    };
    std::vector<std::filesystem::path> writable;
    const std::string certDir = file.scCertDir.value_or(kDefaultCertDir);
    if (!certDir.empty()) {
        writable.push_back(inWorkingFolder(certDir));
    }
    if (file.logFile) {
        writable.push_back(inWorkingFolder(*file.logFile).parent_path());
    }
    const std::filesystem::path program(definition.programPath);
    const bool temporaryProgram = IsWithinAny(program, kTemporaryFolders);
    if (temporaryProgram || IsWithinAny(program, kHomeFolders)) {
        std::fprintf(stderr,
                     "Error: the program \"%s\" is in %s. Install it where the system keeps programs, for example "
                     "from the repository with \"cmake --install build/hub --component hub --prefix /usr/local\" after "
                     "scripts/run-hub.sh has built it, and run /usr/local/bin/%s --install-service.\n",
                     definition.programPath.c_str(),
                     temporaryProgram ? "a temporary folder, which the service does not see (it gets one of its own)"
                                      : "the users' home folders, which the service's account may not enter",
                     program.filename().string().c_str());
        return kExitConfigurationError;
    }
    std::vector<std::filesystem::path> used = writable;
    if (config) {
        used.push_back(*config);
    }
    for (const std::filesystem::path& path : used) {
        if (IsWithinAny(path, kTemporaryFolders)) {
            std::fprintf(stderr,
                         "Error: \"%s\" is in a temporary folder, which the service does not see (it gets one of "
                         "its own). Move it elsewhere (for example under /etc/bacnet-sc-hub or "
                         "/var/lib/bacnet-sc-hub).\n",
                         path.string().c_str());
            return kExitConfigurationError;
        }
    }

    definition.confined = true;
    const auto lowPort = [](const std::optional<std::uint16_t>& port) { return port && *port < kFirstFreePort; };
    definition.bindsLowPort = lowPort(file.scPort) || lowPort(file.httpPort);
    for (const std::filesystem::path& folder : writable) {
        definition.writableFolders.push_back(folder.string());
    }
    for (const std::filesystem::path& path : used) {
        if (IsWithinAny(path, kHomeFolders)) {
            definition.usesHomeFolders = true;
            std::fprintf(stderr,
                         "Warning: \"%s\" is in the users' home folders, which the service's account \"%s\" may "
                         "not be let into. Move it elsewhere (for example under /etc or /opt).\n",
                         path.string().c_str(), kServiceAccount);
        }
    }
    return 0;
}

// Warns about each writable folder that does not exist (where the system has
// not made it for the service's account).
void WarnAboutMissingFolders(const ZyrPlatform::ServiceDefinition& definition) {
    for (const std::string& folder : definition.writableFolders) {
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) {
            std::fprintf(stderr,
                         "Warning: the folder \"%s\" does not exist yet; make it before the service starts (the "
                         "service may write only to folders that exist when it starts).\n",
                         folder.c_str());
        }
    }
}

// Has the service run as its own account: makes the account, gives it the
// service's writable folders and lets it read the configuration file. 0, or
// the exit code after the error is told.
int SetUpServiceAccount(ZyrPlatform::ServiceAccounts& accounts, ZyrPlatform::ServiceDefinition& definition,
                        const std::optional<std::filesystem::path>& config) {
    for (const std::string& folder : definition.writableFolders) {
        std::filesystem::path path(folder);
        if (path.has_relative_path() && !path.has_filename()) {
            path = path.parent_path();  // a trailing "/"
        }
        for (const std::string_view shared : kSharedFolders) {
            if (path == std::filesystem::path(shared)) {
                std::fprintf(stderr,
                             "Error: \"%s\" is a folder the system shares; the service's account \"%s\" takes "
                             "over its certificate folder and its log file's folder: give it folders of its own.\n",
                             folder.c_str(), kServiceAccount);
                return kExitConfigurationError;
            }
        }
    }
    std::string error;
    if (!accounts.Ensure(kServiceAccount, error)) {
        std::fprintf(stderr, "Error: could not make the service's account \"%s\": %s.\n", kServiceAccount,
                     error.c_str());
        return kExitFailure;
    }
    for (const std::string& folder : definition.writableFolders) {
        if (!accounts.GiveFolder(kServiceAccount, folder, error)) {
            std::fprintf(stderr, "Error: could not give the folder \"%s\" to the service's account \"%s\": %s.\n",
                         folder.c_str(), kServiceAccount, error.c_str());
            return kExitFailure;
        }
    }
    if (config && !accounts.LetRead(kServiceAccount, config->string(), error)) {
        std::fprintf(stderr, "Error: could not let the service's account \"%s\" read \"%s\": %s.\n", kServiceAccount,
                     config->string().c_str(), error.c_str());
        return kExitFailure;
    }
    definition.account = kServiceAccount;
    return 0;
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
    bool startedReported = false;
    // The arguments as the service runs with them: --config made absolute.
    std::vector<std::string> arguments;
    std::vector<const char*> argumentPointers;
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
    // Running is reported by ReportServiceStarted, once the start-up is done.
    const int result = g_service.run(g_service.argc, g_service.argv);
    g_service.exitCode = result;

    ServiceStatus stopped;
    stopped.state = ServiceState::Stopped;
    stopped.exitCode = result;
    manager.ReportStatus(stopped);
}

}  // namespace

void ReportServiceStarted() {
    if (g_service.manager == nullptr || g_service.startedReported) {
        return;
    }
    g_service.startedReported = true;
    ServiceStatus running;
    running.state = ServiceState::Running;
    running.acceptsStop = true;
    g_service.manager->ReportStatus(running);
}

bool HandleServiceCommands(int argc, const char* const argv[], int& exitCode) {
    return HandleServiceCommands(ZyrPlatform::ProcessServiceManager(), ZyrPlatform::ProcessServiceAccounts(), argc,
                                 argv, exitCode);
}

bool HandleServiceCommands(ServiceManager& manager, ZyrPlatform::ServiceAccounts& accounts, int argc,
                           const char* const argv[], int& exitCode) {
    if (HasFlag(argc, argv, CommandLineName(HubOption::InstallService))) {
        exitCode = InstallService(manager, accounts, argc, argv);
        return true;
    }
    if (!HasFlag(argc, argv, CommandLineName(HubOption::UninstallService))) {
        return false;
    }
    exitCode = UninstallService(manager);
    return true;
}

int InstallService(ServiceManager& manager, ZyrPlatform::ServiceAccounts& accounts, int argc,
                   const char* const argv[]) {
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
    definition.startLimit = 5;
    definition.startLimitPeriod = std::chrono::seconds(600);
    // A configuration error is not mended by starting again.
    definition.finalExitCodes = {kExitConfigurationError};
    definition.needsNetwork = true;

    ConfigFileValues file;
    std::optional<std::filesystem::path> configPath;
    if (const std::optional<std::string> config = ConfigOption(argc, argv)) {
        configPath = Absolute(*config);
        if (!configPath) {
            std::fprintf(stderr, "Error: could not resolve --config \"%s\".\n", config->c_str());
            return 1;
        }
        // The service is to start with the file, not fail on it at every start.
        if (!ParseConfigFile(configPath->string(), file)) {
            std::fprintf(stderr, "Error: %s\n", file.error.c_str());
            return kExitConfigurationError;
        }
        definition.arguments.push_back(CommandLineName(HubOption::Config));
        definition.arguments.push_back(configPath->string());
        definition.workingFolder = configPath->parent_path().string();
    } else {
        std::fprintf(stderr,
                     "Warning: no --config given; the service will run with the built-in defaults and ./certs "
                     "relative to %s.\n",
                     program->c_str());
        // The service runs where that warning says.
        definition.workingFolder = std::filesystem::path(*program).parent_path().string();
    }
    WarnAboutOptionsLeftOut(argc, argv);
    if (const int refused = ConfineService(definition, file, configPath); refused != 0) {
        return refused;
    }

    const ServiceOutcome connected = manager.Connect();
    if (!connected.done) {
        PrintManagerError(manager, connected.error);
        return 1;
    }
    if (const int refused = SetUpServiceAccount(accounts, definition, configPath); refused != 0) {
        manager.Close();
        return refused;
    }
    WarnAboutMissingFolders(definition);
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
    return RunAsServiceOrConsole(ZyrPlatform::ProcessServiceManager(), ZyrPlatform::ProcessStopSignals(),
                                 ZyrPlatform::ProcessConsole(), argc, argv, run);
}

int RunAsServiceOrConsole(ServiceManager& manager, ZyrPlatform::StopSignals& signals, ZyrPlatform::Console& console,
                          int argc, const char* const argv[], RunFunction run) {
    signals.Install(RequestStop);
    const bool service = HasFlag(argc, argv, CommandLineName(HubOption::Service));
    // A hang-up without a terminal is the request to open the log file
    // again; with one, the terminal has closed. Under nohup it stays ignored.
    if (service || !console.HasControllingTerminal()) {
        signals.InstallHangUp(RequestLogReopen);
    } else if (!signals.HangUpIgnored()) {
        signals.InstallHangUp(RequestStop);
    }
    if (!service) {
        return run(argc, argv);
    }
    SetRunningAsService();
    g_service = ServiceRun{};
    g_service.manager = &manager;
    g_service.argc = argc;
    g_service.run = run;
    g_service.arguments.assign(argv, argv + argc);
    if (const std::optional<std::string> config = ConfigOption(argc, argv)) {
        // Relative settings such as "./certs" and the log file resolve next
        // to the configuration file, and the file itself is named so that
        // it is still found from there.
        if (const std::optional<std::filesystem::path> absolute = Absolute(*config)) {
            std::vector<std::string>& arguments = g_service.arguments;
            for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
                if (arguments[i] == CommandLineName(HubOption::Config)) {
                    arguments[i + 1] = absolute->string();
                    break;
                }
            }
            std::error_code ignored;
            std::filesystem::current_path(absolute->parent_path(), ignored);
        }
    }
    for (const std::string& argument : g_service.arguments) {
        g_service.argumentPointers.push_back(argument.c_str());
    }
    g_service.argumentPointers.push_back(nullptr);
    g_service.argv = g_service.argumentPointers.data();
    const ServiceOutcome dispatched = manager.RunDispatcher(kServiceName, ServiceMain);
    if (!dispatched.done) {
        std::fprintf(stderr, "Error: --service is only for %s (error %lu). Install it with --install-service.\n",
                     manager.Words().serviceOnlyFor, static_cast<unsigned long>(dispatched.error));
        return 1;
    }
    return g_service.exitCode;
}

}  // namespace ZyrSc
