#pragma once

#include <string>

#include "hub/web/HubStatusSources.h"
#include "platform/WindowsVersion.h"

namespace ZyrSc {

// The commit the program was built from: 12 lower-case hexadecimal digits.
const char* BuildId();

// The system the hub runs on: "Windows <major>.<minor> build <build>
// (workstation)" or "(server)" from the source; where it has no answer, the
// system's own words (RunningSystemText), else the name of the system the
// program was built for and " (version unknown)".
std::string OperatingSystemText(ZyrPlatform::WindowsVersionSource& source);

// The running hub in ten plain-text lines, each ending in "\n": product and
// build, operating system, stack version, uptime, listener and connections,
// certificate folder layout, HTTPS of the pages, and every health check's
// id and state on the last line. It holds no key, password, certificate,
// address or device name.
std::string BuildDiagnosticReport(const HubStatusSources& sources, const std::string& systemText);

}  // namespace ZyrSc
