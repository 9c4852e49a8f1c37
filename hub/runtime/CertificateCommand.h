#pragma once

#include <string>

#include "hub/runtime/HubSettings.h"

namespace ZyrSc {

// The start of a command line with which a one-shot certificate command
// (--generate-csr, --import-cari <zip>) acts on this hub's own folder and
// device: the program, its --config when one was given, --sc-cert-dir and
// --deviceID, each as a word of this system's shell, paths made absolute so
// that it works from any folder. `configOption` is the --config value as
// given; empty for none.
std::string CertificateCommand(const std::string& program, const std::string& configOption,
                               const HubSettings& settings);

}  // namespace ZyrSc
