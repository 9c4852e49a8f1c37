#pragma once

namespace ZyrPlatform {

// The signals that ask the process to stop: the interrupt (Ctrl+C, SIGINT)
// and the termination request (SIGTERM).
class StopSignals {
public:
    using Handler = void (*)();

    virtual ~StopSignals() = default;

    // The next of each signal calls `handler`, in the signal's context: it
    // may only set an atomic flag. Calls that the signal interrupts are
    // resumed. A second signal of the same kind has its default effect and
    // ends the process at once.
    virtual void Install(Handler handler) = 0;
};

// The signals of this process.
StopSignals& ProcessStopSignals();

}  // namespace ZyrPlatform
