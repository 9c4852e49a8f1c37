#include "platform/posix/SystemdServiceManager.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/ControlCharacters.h"
#include "platform/posix/ChildProcess.h"
#include "platform/posix/WriteAll.h"

namespace ZyrPlatform {
namespace {

constexpr const char* kUnitSuffix = ".service";

// What every confined service gets besides its folders and capabilities.
constexpr const char* kConfinement =
    "ProtectKernelTunables=yes\n"
    "ProtectKernelModules=yes\n"
    "ProtectKernelLogs=yes\n"
    "ProtectControlGroups=yes\n"
    "ProtectClock=yes\n"
    "ProtectHostname=yes\n"
    "PrivateDevices=yes\n"
    "RestrictAddressFamilies=AF_INET AF_INET6 AF_UNIX AF_NETLINK\n"
    "RestrictNamespaces=yes\n"
    "RestrictRealtime=yes\n"
    "RestrictSUIDSGID=yes\n"
    "LockPersonality=yes\n"
    "MemoryDenyWriteExecute=yes\n"
    "SystemCallArchitectures=native\n"
    "SystemCallFilter=@system-service\n"
    "UMask=0077\n";

const ServiceManagerWords kWords{
    "the systemd service manager",
    "Run this as root (for example with sudo).",
    "the systemd service manager",
    "systemctl start",
};

// A value of a unit-file setting: "%" would start a specifier.
std::string UnitValue(std::string_view text) {
    std::string value;
    for (const char c : text) {
        value += c;
        if (c == '%') {
            value += '%';
        }
    }
    return value;
}

bool IsPlainWord(std::string_view word) {
    if (word.empty()) {
        return false;
    }
    for (const char c : word) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!plain) {
            return false;
        }
    }
    return true;
}

// One word of a unit's command line: a word of letters, digits and dashes as
// it stands, anything else in double quotes, with the backslash and the
// double quote escaped and "%" and "$" doubled, so that systemd neither
// splits it nor expands specifiers or variables in it.
std::string CommandWord(std::string_view word, bool alwaysQuote) {
    if (!alwaysQuote && IsPlainWord(word)) {
        return std::string(word);
    }
    std::string quoted = "\"";
    for (const char c : word) {
        if (c == '\\' || c == '"') {
            quoted += '\\';
        } else if (c == '%' || c == '$') {
            quoted += c;
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// One path of a unit's path list: a path of letters, digits and "/._-" as
// it stands, anything else in double quotes with the backslash and the
// double quote escaped; "%" is doubled. `prefix` ("-": a missing path is
// left out) comes first, inside the quotes.
std::string PathWord(std::string_view prefix, std::string_view path) {
    bool plain = true;
    for (const char c : path) {
        plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                          c == '.' || c == '_' || c == '-');
    }
    std::string word = plain ? "" : "\"";
    word += prefix;
    for (const char c : path) {
        if (!plain && (c == '\\' || c == '"')) {
            word += '\\';
        }
        word += c;
        if (c == '%') {
            word += '%';
        }
    }
    return plain ? word : word + "\"";
}

// The control handler of the running service, reached from SIGTERM.
std::atomic<ServiceManager::ControlHandler> g_controlHandler{nullptr};
std::atomic<void*> g_controlContext{nullptr};

void OnTerminate(int) {
    const ServiceManager::ControlHandler handler = g_controlHandler.load();
    if (handler != nullptr) {
        handler(ServiceControl::Stop, g_controlContext.load());
    }
}

// Sends one notification; safe in a signal handler.
void Notify(int fd, const char* message, std::size_t length) {
    if (fd < 0) {
        return;
    }
    while (send(fd, message, length, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
}

// Connects a datagram socket to the manager's notify socket: a path, or a
// name in the abstract namespace written with a leading "@". The descriptor,
// or -1 with `error` set.
int ConnectNotifySocket(const std::string& address, int& error) {
    sockaddr_un target{};
    target.sun_family = AF_UNIX;
    if (address.empty() || (address[0] != '/' && address[0] != '@') || address.size() > sizeof(target.sun_path)) {
        error = EINVAL;
        return -1;
    }
    std::memcpy(target.sun_path, address.data(), address.size());
    if (address[0] == '@') {
        target.sun_path[0] = '\0';
    }
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size());
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (connect(fd, reinterpret_cast<const sockaddr*>(&target), length) != 0) {
        error = errno;
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

SystemdServiceManager::SystemdServiceManager(std::string unitFolder, std::string systemctl)
    : unitFolder_(std::move(unitFolder)), systemctl_(std::move(systemctl)) {}

SystemdServiceManager::~SystemdServiceManager() {
    if (notifyFd_ >= 0) {
        close(notifyFd_);
    }
}

const ServiceManagerWords& SystemdServiceManager::Words() const {
    return kWords;
}

std::optional<std::string> SystemdServiceManager::ProgramPath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || path.empty()) {
        return std::nullopt;
    }
    return path.string();
}

std::string SystemdServiceManager::UnitPath(std::string_view name) const {
    return unitFolder_ + "/" + std::string(name) + kUnitSuffix;
}

int SystemdServiceManager::Systemctl(std::initializer_list<std::string> arguments, int& error) const {
    std::vector<std::string> command{systemctl_};
    command.insert(command.end(), arguments);
    return RunAndWait(command, error);
}

bool SystemdServiceManager::UnitFileText(const ServiceDefinition& definition, std::string& text,
                                         std::string& commandLine) {
    if (HoldsControlCharacter(definition.displayName) || HoldsControlCharacter(definition.programPath) ||
        HoldsControlCharacter(definition.workingFolder) || HoldsControlCharacter(definition.account)) {
        return false;
    }
    for (const std::string& folder : definition.writableFolders) {
        if (HoldsControlCharacter(folder)) {
            return false;
        }
    }
    commandLine = CommandWord(definition.programPath, true);
    for (const std::string& argument : definition.arguments) {
        if (HoldsControlCharacter(argument)) {
            return false;
        }
        commandLine += ' ';
        commandLine += CommandWord(argument, false);
    }

    text.clear();
    std::string_view description = definition.description;
    while (!description.empty()) {
        const std::size_t end = description.find('\n');
        text += "# ";
        text += description.substr(0, end);
        text += '\n';
        description = end == std::string_view::npos ? std::string_view() : description.substr(end + 1);
    }
    text += "[Unit]\nDescription=" + UnitValue(definition.displayName) + "\n";
    if (definition.needsNetwork) {
        text += "Wants=network-online.target\nAfter=network-online.target\n";
    }
    if (definition.startLimit != 0) {
        // A service that keeps failing is started so often and then left failed.
        text += "StartLimitIntervalSec=" + std::to_string(definition.startLimitPeriod.count()) +
                "s\nStartLimitBurst=" + std::to_string(definition.startLimit) + "\n";
    }
    text += "\n[Service]\nType=notify\nExecStart=" + commandLine + "\n";
    if (!definition.account.empty()) {
        text += "User=" + UnitValue(definition.account) + "\nGroup=" + UnitValue(definition.account) + "\n";
    }
    if (!definition.workingFolder.empty()) {
        text += "WorkingDirectory=" + UnitValue(definition.workingFolder) + "\n";
    }
    if (!definition.restartDelays.empty()) {
        // systemd waits the same time before every restart: the first delay.
        text += "Restart=on-failure\nRestartSec=" + std::to_string(definition.restartDelays.front().count()) + "ms\n";
    }
    if (!definition.finalExitCodes.empty()) {
        text += "RestartPreventExitStatus=";
        for (std::size_t i = 0; i < definition.finalExitCodes.size(); ++i) {
            if (i != 0) {
                text += ' ';
            }
            text += std::to_string(definition.finalExitCodes[i]);
        }
        text += "\n";
    }
    if (definition.confined) {
        text += "NoNewPrivileges=yes\nProtectSystem=strict\n";
        for (const std::string& folder : definition.writableFolders) {
            text += "ReadWritePaths=" + PathWord("-", folder) + "\n";
        }
        text += "PrivateTmp=yes\nProtectHome=";
        text += definition.usesHomeFolders ? "read-only\n" : "yes\n";
        text += definition.bindsLowPort ? "CapabilityBoundingSet=CAP_NET_BIND_SERVICE\n" : "CapabilityBoundingSet=\n";
        if (definition.bindsLowPort && !definition.account.empty()) {
            // A user other than root holds a capability only when it is handed on.
            text += "AmbientCapabilities=CAP_NET_BIND_SERVICE\n";
        }
        text += kConfinement;
    }
    text += "\n[Install]\nWantedBy=multi-user.target\n";
    return true;
}

ServiceOutcome SystemdServiceManager::Connect() {
    if (access(unitFolder_.c_str(), W_OK) != 0) {
        return ServiceOutcome::Failed(static_cast<std::uint32_t>(errno));
    }
    return ServiceOutcome::Done();
}

ServiceOutcome SystemdServiceManager::Create(const ServiceDefinition& definition, std::string& commandLine) {
    std::string text;
    if (!UnitFileText(definition, text, commandLine)) {
        return ServiceOutcome::Failed(EINVAL);
    }
    const std::string path = UnitPath(definition.name);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        const int error = errno;
        return ServiceOutcome::Failed(static_cast<std::uint32_t>(error), error == EEXIST);
    }
    if (!WriteAll(fd, text)) {
        const int error = errno;
        close(fd);
        unlink(path.c_str());
        return ServiceOutcome::Failed(static_cast<std::uint32_t>(error));
    }
    if (close(fd) != 0) {
        const int error = errno;
        unlink(path.c_str());
        return ServiceOutcome::Failed(static_cast<std::uint32_t>(error));
    }

    int error = 0;
    Systemctl({"daemon-reload"}, error);
    const int status = Systemctl({"enable", definition.name + kUnitSuffix}, error);
    if (status != 0) {
        // Not enabled is not installed: nothing is left behind.
        unlink(path.c_str());
        Systemctl({"daemon-reload"}, error);
        return ServiceOutcome::Failed(static_cast<std::uint32_t>(status < 0 ? error : status));
    }
    return ServiceOutcome::Done();
}

ServiceOutcome SystemdServiceManager::Open(std::string_view name) {
    struct stat status {};
    if (lstat(UnitPath(name).c_str(), &status) != 0) {
        return ServiceOutcome::Failed(static_cast<std::uint32_t>(errno));
    }
    return ServiceOutcome::Done();
}

bool SystemdServiceManager::Stop(std::string_view name) {
    int error = 0;
    return Systemctl({"stop", std::string(name) + kUnitSuffix}, error) == 0;
}

std::optional<bool> SystemdServiceManager::IsStopped(std::string_view name) {
    int error = 0;
    const int status = Systemctl({"is-active", "--quiet", std::string(name) + kUnitSuffix}, error);
    if (status < 0) {
        return std::nullopt;
    }
    return status != 0;
}

ServiceOutcome SystemdServiceManager::Delete(std::string_view name) {
    int error = 0;
    const int status = Systemctl({"disable", std::string(name) + kUnitSuffix}, error);
    if (status != 0) {
        return ServiceOutcome::Failed(static_cast<std::uint32_t>(status < 0 ? error : status));
    }
    if (unlink(UnitPath(name).c_str()) != 0) {
        return ServiceOutcome::Failed(static_cast<std::uint32_t>(errno));
    }
    Systemctl({"daemon-reload"}, error);
    return ServiceOutcome::Done();
}

void SystemdServiceManager::Close() {}

ServiceOutcome SystemdServiceManager::RunDispatcher(std::string_view, ServiceMainFunction serviceMain) {
    const char* address = std::getenv("NOTIFY_SOCKET");
    if (address == nullptr || address[0] == '\0') {
        return ServiceOutcome::Failed(ENOENT);
    }
    int error = 0;
    const int fd = ConnectNotifySocket(address, error);
    if (fd < 0) {
        return ServiceOutcome::Failed(static_cast<std::uint32_t>(error));
    }
    // Programs this one starts are not the service and must not report for it.
    unsetenv("NOTIFY_SOCKET");
    notifyFd_ = fd;
    serviceMain();
    g_controlHandler = nullptr;
    notifyFd_ = -1;
    close(fd);
    return ServiceOutcome::Done();
}

bool SystemdServiceManager::RegisterControlHandler(std::string_view, ControlHandler handler, void* context) {
    g_controlContext = context;
    g_controlHandler = handler;
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGTERM, &action, nullptr) == 0;
}

void SystemdServiceManager::ReportStatus(const ServiceStatus& status) {
    static constexpr char kReady[] = "READY=1";
    static constexpr char kStopping[] = "STOPPING=1";
    switch (status.state) {
        case ServiceState::Running:
            Notify(notifyFd_, kReady, sizeof kReady - 1);
            break;
        case ServiceState::StopPending:
            Notify(notifyFd_, kStopping, sizeof kStopping - 1);
            break;
        case ServiceState::Stopped: {
            char message[64];
            const int length = std::snprintf(message, sizeof message, "STOPPING=1\nEXIT_STATUS=%d", status.exitCode);
            Notify(notifyFd_, message, static_cast<std::size_t>(length));
            break;
        }
    }
}

ServiceManager& ProcessServiceManager() {
    static SystemdServiceManager manager("/etc/systemd/system", "systemctl");
    return manager;
}

}  // namespace ZyrPlatform
