#pragma once

#include "platform/StopSignals.h"

namespace ZyrPlatform {

// Stop signals for tests: keeps the handler and calls it when the test
// raises a signal.
class FakeStopSignals final : public StopSignals {
public:
    Handler handler = nullptr;
    int installs = 0;

    void Install(Handler installed) override {
        handler = installed;
        ++installs;
    }
    void Raise() const {
        if (handler != nullptr) {
            handler();
        }
    }
};

}  // namespace ZyrPlatform
