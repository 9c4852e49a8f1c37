#include <windows.h>

#include <atomic>

#include "platform/StopSignals.h"
#include "platform/windows/WindowsConsole.h"

namespace ZyrPlatform {
namespace {

std::atomic<StopSignals::Handler> g_stopHandler{nullptr};
std::atomic<bool> g_interrupted{false};
std::atomic<bool> g_broken{false};

// Runs on a thread the system starts for the event. Ctrl+C and Ctrl+Break
// stand for the interrupt, closing the console window, logging off and
// shutting down for the termination request.
BOOL WINAPI OnConsoleControl(DWORD event) {
    std::atomic<bool>* seen = nullptr;
    switch (event) {
        case CTRL_C_EVENT:
            seen = &g_interrupted;
            break;
        case CTRL_BREAK_EVENT:
            seen = &g_broken;
            break;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT: {
            const StopSignals::Handler handler = g_stopHandler.load();
            if (handler != nullptr) {
                handler();
            }
            return TRUE;
        }
        default:
            return FALSE;
    }
    if (seen->exchange(true)) {
        // The second one ends the process as the event's default does, with
        // the console as it was.
        RestoreConsoleModes();
        return FALSE;
    }
    const StopSignals::Handler handler = g_stopHandler.load();
    if (handler != nullptr) {
        handler();
    }
    return TRUE;
}

// Windows has no hang-up: a closed console window is a termination request.
class ConsoleStopSignals final : public StopSignals {
public:
    void Install(Handler handler) override {
        g_stopHandler = handler;
        SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    }

    void InstallHangUp(Handler) override {}

    bool HangUpIgnored() override { return false; }
};

}  // namespace

StopSignals& ProcessStopSignals() {
    static ConsoleStopSignals signals;
    return signals;
}

}  // namespace ZyrPlatform
