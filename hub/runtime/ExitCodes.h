#pragma once

namespace ZyrSc {

// The program's exit codes. The last two are the BSD sysexits values, which
// systemd names (CONFIG, UNAVAILABLE) and which a unit can exclude from its
// restarts.
inline constexpr int kExitStopped = 0;              // a normal stop, or a command done
inline constexpr int kExitFailure = 1;              // any other failure
inline constexpr int kExitUnavailable = 69;         // stopped while BACnet/SC could not listen
inline constexpr int kExitConfigurationError = 78;  // the command line or the configuration is wrong

}  // namespace ZyrSc
