#pragma once

#include "platform/StopSignals.h"

namespace ZyrPlatform {

// Stop signals for tests: keeps the handlers and calls them when the test
// raises a signal.
class FakeStopSignals final : public StopSignals {
public:
    Handler handler = nullptr;
    Handler hangUpHandler = nullptr;
    int installs = 0;
    bool hangUpIgnored = false;

    void Install(Handler installed) override {
        handler = installed;
        ++installs;
    }
    void InstallHangUp(Handler installed) override { hangUpHandler = installed; }
    bool HangUpIgnored() override { return hangUpIgnored; }

    void Raise() const {
        if (handler != nullptr) {
            handler();
        }
    }
    void HangUp() const {
        if (hangUpHandler != nullptr) {
            hangUpHandler();
        }
    }
};

}  // namespace ZyrPlatform
