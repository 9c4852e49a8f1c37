/*
 * Plays the service manager in memory, so that installing, stopping and running a service can be
 * tested without a system. Each request is noted in `calls` before its outcome is decided, so
 * refused ones show there too, while status reports go to `reports`. Create, IsStopped and Delete
 * work on the shared `services` map, and the error values and flags a test sets make single steps
 * fail.
 */
#include "platform/fake/FakeServiceManager.h"

namespace ZyrPlatform {
namespace {

// ERROR_SERVICE_EXISTS and ERROR_SERVICE_DOES_NOT_EXIST of the Windows manager.
constexpr std::uint32_t kServiceExists = 1073;
constexpr std::uint32_t kNoSuchService = 1060;

std::string Call(const char* what, std::string_view name) { return std::string(what) + " " + std::string(name); }

}  // namespace

void FakeServiceManager::SendControl(ServiceControl control) {
    // Without a registered handler the request is dropped; otherwise the handler runs on the
    // caller's thread and has returned when this does.
    if (handler_ != nullptr) {
        handler_(control, context_);
    }
}

ServiceOutcome FakeServiceManager::Connect() {
    calls.emplace_back("Connect");
    return connectError == 0 ? ServiceOutcome::Done() : ServiceOutcome::Failed(connectError);
}

ServiceOutcome FakeServiceManager::Create(const ServiceDefinition& definition, std::string& commandLine) {
    calls.push_back(Call("Create", definition.name));
    // A taken name is reported before `createError`, and neither refusal touches `commandLine` or
    // the map.
    if (services.count(definition.name) != 0) {
        return ServiceOutcome::Failed(kServiceExists, true);
    }
    if (createError != 0) {
        return ServiceOutcome::Failed(createError);
    }
    commandLine = "\"" + definition.programPath + "\"";
    for (const std::string& argument : definition.arguments) {
        // A space, slash or backslash brings quotes: program "/bin/x" with arguments "--service"
        // and "/etc/c" gives "/bin/x" --service "/etc/c", the program being quoted in every case.
        const bool quote = argument.find_first_of(" /\\") != std::string::npos;
        commandLine += quote ? " \"" + argument + "\"" : " " + argument;
    }
    services[definition.name] = Service{definition};
    return ServiceOutcome::Done();
}

ServiceOutcome FakeServiceManager::Open(std::string_view name) {
    calls.push_back(Call("Open", name));
    return services.count(name) != 0 ? ServiceOutcome::Done() : ServiceOutcome::Failed(kNoSuchService);
}

bool FakeServiceManager::Stop(std::string_view name) {
    calls.push_back(Call("Stop", name));
    auto found = services.find(name);
    if (stopFails || found == services.end() || !found->second.running) {
        return false;
    }
    // The service still counts as running here; the countdown in IsStopped ends it.
    return true;
}

std::optional<bool> FakeServiceManager::IsStopped(std::string_view name) {
    calls.push_back(Call("IsStopped", name));
    auto found = services.find(name);
    if (queryFails || found == services.end()) {
        return std::nullopt;
    }
    Service& service = found->second;
    // Counts down only while running: from 2, two queries answer false and the third true.
    if (service.running && service.queriesUntilStopped-- <= 0) {
        service.running = false;
    }
    return !service.running;
}

ServiceOutcome FakeServiceManager::Delete(std::string_view name) {
    calls.push_back(Call("Delete", name));
    if (deleteError != 0) {
        return ServiceOutcome::Failed(deleteError);
    }
    auto found = services.find(name);
    if (found == services.end()) {
        return ServiceOutcome::Failed(kNoSuchService);
    }
    services.erase(found);
    return ServiceOutcome::Done();
}

void FakeServiceManager::Close() { calls.emplace_back("Close"); }

ServiceOutcome FakeServiceManager::RunDispatcher(std::string_view name, ServiceMainFunction serviceMain) {
    calls.push_back(Call("RunDispatcher", name));
    if (!startedByManager) {
        return ServiceOutcome::Failed(dispatcherError);
    }
    // Runs on the caller's thread, so a service main that waits for a stop needs SendControl from
    // elsewhere.
    serviceMain();
    return ServiceOutcome::Done();
}

bool FakeServiceManager::RegisterControlHandler(std::string_view name, ControlHandler handler, void* context) {
    calls.push_back(Call("RegisterControlHandler", name));
    if (registerFails) {
        return false;
    }
    handler_ = handler;
    context_ = context;
    return true;
}

void FakeServiceManager::ReportStatus(const ServiceStatus& status) { reports.push_back(status); }

}  // namespace ZyrPlatform
