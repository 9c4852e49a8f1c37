#pragma once

namespace ZyrPlatform {

// The signals that ask the process to stop: the interrupt (Ctrl+C, SIGINT)
// and the termination request (SIGTERM); and the hang-up (SIGHUP), which a
// closed terminal sends and which a service takes as the request to open its
// log file again.
class StopSignals {
public:
    using Handler = void (*)();

    virtual ~StopSignals() = default;

    // The next of each signal calls `handler`, in the signal's context: it
    // may only set an atomic flag. Calls that the signal interrupts are
    // resumed. A second signal of the same kind has its default effect and
    // ends the process at once, after the console's terminal is put back.
    virtual void Install(Handler handler) = 0;

    // Every hang-up calls `handler`, in the signal's context; calls that it
    // interrupts are resumed.
    virtual void InstallHangUp(Handler handler) = 0;
    // True when hang-ups were ignored before anything was installed (the
    // process runs under nohup).
    virtual bool HangUpIgnored() = 0;
};

// The signals of this process.
StopSignals& ProcessStopSignals();

}  // namespace ZyrPlatform
