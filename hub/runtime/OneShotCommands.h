#pragma once

#include <optional>

namespace ZyrSc {

// The one-shot certificate commands (--inspect, --generate-csr,
// --import-cari, --migrate-certs), each of which ends the program. This
// build of the hub has none of them: a command given is refused with an
// error. --inspect is looked at first; more than one of the other three is
// refused as such. The exit code when a command was given, else nothing.
std::optional<int> RunOneShotCommand(int argc, const char* const argv[]);

}  // namespace ZyrSc
