#include "platform/windows/ScmServiceManager.h"

#include <atomic>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/ControlCharacters.h"
#include "platform/windows/WideText.h"

namespace ZyrPlatform {
namespace {

const ServiceManagerWords kWords{
    "the Service Control Manager",
    "Run this from a command prompt started with \"Run as administrator\".",
    "the Windows Service Control Manager",
    "sc start",
};

constexpr wchar_t kParametersKey[] = L"SYSTEM\\CurrentControlSet\\Services\\%s\\Parameters";
constexpr wchar_t kWorkingFolderValue[] = L"WorkingFolder";
constexpr wchar_t kFinalExitCodesValue[] = L"FinalExitCodes";
constexpr DWORD kStartWaitHintMs = 30000;

std::wstring ParametersKey(std::string_view name) {
    const std::wstring wide = WideText(name);
    std::wstring key(kParametersKey);
    key.replace(key.find(L"%s"), 2, wide);
    return key;
}

// The running service: its status handle, its last status (repeated to an
// interrogation) and the handler of the manager's requests. The manager
// calls the handler on the dispatcher's thread.
struct RunningService {
    std::wstring name;
    ServiceManager::ServiceMainFunction main = nullptr;
    SERVICE_STATUS_HANDLE handle = nullptr;
    SERVICE_STATUS status{};
    std::atomic<ServiceManager::ControlHandler> handler{nullptr};
    std::atomic<void*> context{nullptr};
    std::vector<int> finalExitCodes;
};
RunningService g_running;

void WINAPI ServiceMainEntry(DWORD, LPWSTR*) {
    if (g_running.main != nullptr) {
        g_running.main();
    }
}

DWORD WINAPI OnControl(DWORD control, DWORD, LPVOID, LPVOID) {
    ServiceControl request = ServiceControl::Other;
    switch (control) {
        case SERVICE_CONTROL_STOP:
            request = ServiceControl::Stop;
            break;
        case SERVICE_CONTROL_SHUTDOWN:
        case SERVICE_CONTROL_PRESHUTDOWN:
            request = ServiceControl::Shutdown;
            break;
        case SERVICE_CONTROL_INTERROGATE:
            SetServiceStatus(g_running.handle, &g_running.status);
            return NO_ERROR;
        default:
            return ERROR_CALL_NOT_IMPLEMENTED;
    }
    const ServiceManager::ControlHandler handler = g_running.handler.load();
    if (handler != nullptr) {
        handler(request, g_running.context.load());
    }
    return NO_ERROR;
}

// The settings the running service applies itself, from its Parameters key.
void ApplyStoredParameters(std::string_view name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ParametersKey(name).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return;
    }
    wchar_t value[32768];
    DWORD size = sizeof value - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, kWorkingFolderValue, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
            ERROR_SUCCESS &&
        type == REG_SZ) {
        value[size / sizeof(wchar_t)] = L'\0';
        SetCurrentDirectoryW(value);
    }
    size = sizeof value - sizeof(wchar_t);
    if (RegQueryValueExW(key, kFinalExitCodesValue, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
            ERROR_SUCCESS &&
        type == REG_SZ) {
        value[size / sizeof(wchar_t)] = L'\0';
        std::wistringstream codes(value);
        int code = 0;
        while (codes >> code) {
            g_running.finalExitCodes.push_back(code);
        }
    }
    RegCloseKey(key);
}

bool StoreParameters(const ServiceDefinition& definition) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, ParametersKey(definition.name).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    bool stored = true;
    auto store = [&](const wchar_t* name, const std::wstring& text) {
        stored = stored && RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    };
    if (!definition.workingFolder.empty()) {
        store(kWorkingFolderValue, WideText(definition.workingFolder));
    }
    if (!definition.finalExitCodes.empty()) {
        std::wstring codes;
        for (const int code : definition.finalExitCodes) {
            codes += (codes.empty() ? L"" : L" ") + std::to_wstring(code);
        }
        store(kFinalExitCodesValue, codes);
    }
    RegCloseKey(key);
    return stored;
}

// The recovery actions: a restart after each delay (the last for every later
// failure), counted from nothing again after the reset period; a non-zero
// exit code counts as a failure as a crash does.
bool SetRecovery(SC_HANDLE service, const ServiceDefinition& definition) {
    if (definition.restartDelays.empty()) {
        return true;
    }
    std::vector<SC_ACTION> actions;
    for (const std::chrono::milliseconds delay : definition.restartDelays) {
        actions.push_back(SC_ACTION{SC_ACTION_RESTART, static_cast<DWORD>(delay.count())});
    }
    SERVICE_FAILURE_ACTIONSW failure{};
    failure.dwResetPeriod = static_cast<DWORD>(definition.failureResetPeriod.count());
    failure.cActions = static_cast<DWORD>(actions.size());
    failure.lpsaActions = actions.data();
    if (!ChangeServiceConfig2W(service, SERVICE_CONFIG_FAILURE_ACTIONS, &failure)) {
        return false;
    }
    // A manager without the setting (wine's) answers crashes only.
    SERVICE_FAILURE_ACTIONS_FLAG flag{};
    flag.fFailureActionsOnNonCrashFailures = TRUE;
    return ChangeServiceConfig2W(service, SERVICE_CONFIG_FAILURE_ACTIONS_FLAG, &flag) ||
           GetLastError() == ERROR_INVALID_LEVEL;
}

// What a service may do without: only the basic privilege of walking
// folders stays. Older systems (and wine) without the setting are left as
// they are.
void DropPrivileges(SC_HANDLE service) {
    wchar_t privileges[] = L"SeChangeNotifyPrivilege\0";
    SERVICE_REQUIRED_PRIVILEGES_INFOW info{};
    info.pmszRequiredPrivileges = privileges;
    ChangeServiceConfig2W(service, SERVICE_CONFIG_REQUIRED_PRIVILEGES_INFO, &info);
}

}  // namespace

ScmServiceManager::~ScmServiceManager() {
    Close();
}

const ServiceManagerWords& ScmServiceManager::Words() const {
    return kWords;
}

std::optional<std::string> ScmServiceManager::ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return std::nullopt;
        }
        if (length < path.size()) {
            path.resize(length);
            return Utf8Text(path);
        }
        path.resize(path.size() * 2);
    }
}

std::string ScmServiceManager::CommandLineWord(std::string_view word) {
    if (!word.empty() && word.find_first_of(" \t\"") == std::string_view::npos) {
        return std::string(word);
    }
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}

ServiceOutcome ScmServiceManager::Connect() {
    Close();
    manager_ = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT | SC_MANAGER_CREATE_SERVICE);
    if (manager_ == nullptr) {
        return ServiceOutcome::Failed(GetLastError());
    }
    return ServiceOutcome::Done();
}

ServiceOutcome ScmServiceManager::Create(const ServiceDefinition& definition, std::string& commandLine) {
    if (HoldsControlCharacter(definition.programPath) || HoldsControlCharacter(definition.displayName)) {
        return ServiceOutcome::Failed(ERROR_INVALID_PARAMETER);
    }
    // The program's path is always quoted: unquoted, a path with a blank
    // could start another program.
    commandLine = "\"" + definition.programPath + "\"";
    for (const std::string& argument : definition.arguments) {
        if (HoldsControlCharacter(argument)) {
            return ServiceOutcome::Failed(ERROR_INVALID_PARAMETER);
        }
        commandLine += ' ' + CommandLineWord(argument);
    }
    const SC_HANDLE service =
        CreateServiceW(manager_, WideText(definition.name).c_str(), WideText(definition.displayName).c_str(),
                       SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS, SERVICE_AUTO_START, SERVICE_ERROR_NORMAL,
                       WideText(commandLine).c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
    if (service == nullptr) {
        const DWORD error = GetLastError();
        return ServiceOutcome::Failed(error, error == ERROR_SERVICE_EXISTS);
    }
    std::wstring description = WideText(definition.description);
    SERVICE_DESCRIPTIONW describe{description.data()};
    bool ok = ChangeServiceConfig2W(service, SERVICE_CONFIG_DESCRIPTION, &describe) != 0 &&
              SetRecovery(service, definition) && StoreParameters(definition);
    const DWORD error = ok ? 0 : GetLastError();
    if (ok && definition.needsNetwork) {
        SERVICE_DELAYED_AUTO_START_INFO delayed{TRUE};
        ChangeServiceConfig2W(service, SERVICE_CONFIG_DELAYED_AUTO_START_INFO, &delayed);
    }
    if (ok && definition.confined) {
        DropPrivileges(service);
    }
    if (!ok) {
        // Half set up is not installed: nothing is left behind.
        DeleteService(service);
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, ParametersKey(definition.name).c_str());
    }
    CloseServiceHandle(service);
    return ok ? ServiceOutcome::Done() : ServiceOutcome::Failed(error != 0 ? error : ERROR_GEN_FAILURE);
}

ServiceOutcome ScmServiceManager::Open(std::string_view name) {
    const SC_HANDLE service = OpenServiceW(manager_, WideText(name).c_str(), SERVICE_QUERY_STATUS);
    if (service == nullptr) {
        return ServiceOutcome::Failed(GetLastError());
    }
    CloseServiceHandle(service);
    return ServiceOutcome::Done();
}

bool ScmServiceManager::Stop(std::string_view name) {
    const SC_HANDLE service = OpenServiceW(manager_, WideText(name).c_str(), SERVICE_STOP);
    if (service == nullptr) {
        return false;
    }
    SERVICE_STATUS status{};
    const bool taken = ControlService(service, SERVICE_CONTROL_STOP, &status) != 0;
    CloseServiceHandle(service);
    return taken;
}

std::optional<bool> ScmServiceManager::IsStopped(std::string_view name) {
    const SC_HANDLE service = OpenServiceW(manager_, WideText(name).c_str(), SERVICE_QUERY_STATUS);
    if (service == nullptr) {
        return std::nullopt;
    }
    SERVICE_STATUS status{};
    const bool read = QueryServiceStatus(service, &status) != 0;
    CloseServiceHandle(service);
    if (!read) {
        return std::nullopt;
    }
    return status.dwCurrentState == SERVICE_STOPPED;
}

ServiceOutcome ScmServiceManager::Delete(std::string_view name) {
    const SC_HANDLE service = OpenServiceW(manager_, WideText(name).c_str(), DELETE);
    if (service == nullptr) {
        return ServiceOutcome::Failed(GetLastError());
    }
    const bool deleted = DeleteService(service) != 0;
    const DWORD error = deleted ? 0 : GetLastError();
    CloseServiceHandle(service);
    if (!deleted) {
        return ServiceOutcome::Failed(error);
    }
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, ParametersKey(name).c_str());
    return ServiceOutcome::Done();
}

void ScmServiceManager::Close() {
    if (manager_ != nullptr) {
        CloseServiceHandle(manager_);
        manager_ = nullptr;
    }
}

ServiceOutcome ScmServiceManager::RunDispatcher(std::string_view name, ServiceMainFunction serviceMain) {
    g_running.name = WideText(name);
    g_running.main = serviceMain;
    g_running.finalExitCodes.clear();
    ApplyStoredParameters(name);
    SERVICE_TABLE_ENTRYW table[] = {{g_running.name.data(), ServiceMainEntry}, {nullptr, nullptr}};
    if (!StartServiceCtrlDispatcherW(table)) {
        return ServiceOutcome::Failed(GetLastError());
    }
    g_running.handler = nullptr;
    return ServiceOutcome::Done();
}

bool ScmServiceManager::RegisterControlHandler(std::string_view name, ControlHandler handler, void* context) {
    g_running.context = context;
    g_running.handler = handler;
    g_running.handle = RegisterServiceCtrlHandlerExW(WideText(name).c_str(), OnControl, nullptr);
    if (g_running.handle == nullptr) {
        return false;
    }
    // Until it reports running, the service is starting.
    g_running.status = SERVICE_STATUS{};
    g_running.status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    g_running.status.dwCurrentState = SERVICE_START_PENDING;
    g_running.status.dwCheckPoint = 1;
    g_running.status.dwWaitHint = kStartWaitHintMs;
    SetServiceStatus(g_running.handle, &g_running.status);
    return true;
}

void ScmServiceManager::ReportStatus(const ServiceStatus& status) {
    if (g_running.handle == nullptr) {
        return;
    }
    SERVICE_STATUS& report = g_running.status;
    report.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    report.dwWin32ExitCode = NO_ERROR;
    report.dwServiceSpecificExitCode = 0;
    report.dwWaitHint = status.waitHintMs;
    switch (status.state) {
        case ServiceState::Running:
            report.dwCurrentState = SERVICE_RUNNING;
            report.dwControlsAccepted = status.acceptsStop ? SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN : 0;
            report.dwCheckPoint = 0;
            break;
        case ServiceState::StopPending:
            report.dwCurrentState = SERVICE_STOP_PENDING;
            report.dwControlsAccepted = 0;
            ++report.dwCheckPoint;
            break;
        case ServiceState::Stopped: {
            report.dwCurrentState = SERVICE_STOPPED;
            report.dwControlsAccepted = 0;
            report.dwCheckPoint = 0;
            bool final = false;
            for (const int code : g_running.finalExitCodes) {
                final = final || code == status.exitCode;
            }
            // A failing exit code is the service's own error, which the
            // recovery actions answer; after a final one the service stays
            // stopped, so its stop is reported as a clean one.
            if (status.exitCode != 0 && !final) {
                report.dwWin32ExitCode = ERROR_SERVICE_SPECIFIC_ERROR;
                report.dwServiceSpecificExitCode = static_cast<DWORD>(status.exitCode);
            }
            break;
        }
    }
    SetServiceStatus(g_running.handle, &report);
}

ServiceManager& ProcessServiceManager() {
    static ScmServiceManager manager;
    return manager;
}

}  // namespace ZyrPlatform
