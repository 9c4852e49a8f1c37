#pragma once

#include <string>
#include <vector>

namespace ZyrPlatform {

// Programs started with an argument vector, never through a command
// interpreter. The first argument names the program; a name without a slash
// is looked up along PATH.

// Runs the program and waits for it. Its exit status (128 plus the signal
// number when a signal ended it), or -1 with the system's error in `error`
// when it could not be started.
int RunAndWait(const std::vector<std::string>& arguments, int& error);

// Starts the program with its standard streams on the null device and
// returns without waiting; it is reaped when it ends. False with the
// system's error in `error` when it could not be started.
bool StartDetached(const std::vector<std::string>& arguments, int& error);

}  // namespace ZyrPlatform
