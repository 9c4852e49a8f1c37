#pragma once

namespace ZyrPlatform {

// The signals that ask the process to stop: the interrupt (Ctrl+C, SIGINT)
// and the termination request (SIGTERM).
class StopSignals {
public:
    using Handler = void (*)();

    virtual ~StopSignals() = default;

    // From now on both signals call `handler`, in the signal's context: it may
    // only set an atomic flag. Calls that the signal interrupts are resumed.
    virtual void Install(Handler handler) = 0;
};

// The signals of this process.
StopSignals& ProcessStopSignals();

}  // namespace ZyrPlatform
