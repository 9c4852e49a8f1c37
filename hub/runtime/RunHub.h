#pragma once

namespace ZyrSc {

// The run function of the program: checks the stack, answers --help and
// --version, resolves the settings from the command line and the
// configuration file, opens the log file, prepares the certificates and the
// BACnet/SC transport, builds the hub's device in the stack, runs the main
// loop until a stop is requested and shuts down. The exit code: 0 after a
// normal stop, --help or --version; 1 after a start-up error, whose last
// line begins "Error: ".
int RunHub(int argc, const char* const argv[]);

}  // namespace ZyrSc
