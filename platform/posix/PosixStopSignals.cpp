#include <csignal>

#include <atomic>

#include "platform/StopSignals.h"
#include "platform/posix/PosixConsole.h"

namespace ZyrPlatform {
namespace {

std::atomic<StopSignals::Handler> g_stopHandler{nullptr};
std::atomic<StopSignals::Handler> g_hangUpHandler{nullptr};
std::atomic<bool> g_interrupted{false};
std::atomic<bool> g_terminated{false};

static_assert(std::atomic<bool>::is_always_lock_free);

void OnStopSignal(int signalNumber) {
    std::atomic<bool>& seen = signalNumber == SIGINT ? g_interrupted : g_terminated;
    if (seen.exchange(true)) {
        // The second one ends the process as the signal's default does, but
        // with the terminal as it was.
        RestoreConsoleTerminal();
        signal(signalNumber, SIG_DFL);
        raise(signalNumber);
        return;
    }
    const StopSignals::Handler handler = g_stopHandler.load();
    if (handler != nullptr) {
        handler();
    }
}

void OnHangUp(int) {
    const StopSignals::Handler handler = g_hangUpHandler.load();
    if (handler != nullptr) {
        handler();
    }
}

void Handle(int signalNumber, void (*function)(int)) {
    struct sigaction action {};
    action.sa_handler = function;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
}

class PosixStopSignals final : public StopSignals {
public:
    PosixStopSignals() {
        struct sigaction current {};
        hangUpIgnored_ = sigaction(SIGHUP, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
    }

    void Install(Handler handler) override {
        g_stopHandler = handler;
        Handle(SIGINT, OnStopSignal);
        Handle(SIGTERM, OnStopSignal);
    }

    void InstallHangUp(Handler handler) override {
        g_hangUpHandler = handler;
        Handle(SIGHUP, OnHangUp);
    }

    bool HangUpIgnored() override { return hangUpIgnored_; }

private:
    bool hangUpIgnored_ = false;
};

}  // namespace

StopSignals& ProcessStopSignals() {
    static PosixStopSignals signals;
    return signals;
}

}  // namespace ZyrPlatform
