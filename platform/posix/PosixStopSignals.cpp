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
        action.sa_flags = SA_RESTART;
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
