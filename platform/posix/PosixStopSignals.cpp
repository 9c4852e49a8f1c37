#include <csignal>

#include <atomic>

#include "platform/StopSignals.h"

namespace ZyrPlatform {
namespace {

std::atomic<StopSignals::Handler> g_stopHandler{nullptr};

void OnStopSignal(int) {
    const StopSignals::Handler handler = g_stopHandler.load();
    if (handler != nullptr) {
        handler();
    }
}

class PosixStopSignals final : public StopSignals {
public:
    void Install(Handler handler) override {
        g_stopHandler = handler;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        // The handler runs once: a second Ctrl+C ends the process at once.
        action.sa_flags = static_cast<int>(SA_RESTART | SA_RESETHAND);
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
    }
};

}  // namespace

StopSignals& ProcessStopSignals() {
    static PosixStopSignals signals;
    return signals;
}

}  // namespace ZyrPlatform
