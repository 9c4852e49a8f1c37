#pragma once

namespace ZyrSc {

// The run function of the program: checks the stack, answers --help and
// --version, resolves the settings from the command line and the
// configuration file, opens the log file, prepares the certificates and the
// BACnet/SC transport, builds the hub's device in the stack, runs the main
// loop until a stop is requested and shuts down. The exit code
// (hub/runtime/ExitCodes.h): 0 after a normal stop, --help or --version; 78
// after an error in the command line's values or the configuration, 1 after
// any other start-up error, each told by an ERROR line or an "Error: " line;
// 69 after a stop while BACnet/SC was not listening.
int RunHub(int argc, const char* const argv[]);

}  // namespace ZyrSc
