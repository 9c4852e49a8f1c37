#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hub/log/LogSink.h"
#include "hub/runtime/ConfigFile.h"
#include "hub/runtime/HubSettings.h"

namespace ZyrSc {

// The start-up fills the settings from the command line, the configuration
// file and the built-in defaults, in that order of precedence: the command
// line's value wins, else the file's value, else the default. An empty text
// on the command line counts as not given. A value the option does not take
// is refused, on the command line as in the file, so that a typing error
// never starts the hub on a value nobody chose. The functions run in the
// order of the start-up, between which it does its other work; their errors
// go to `log`.

// The log file, its rotation size and file count. False after the error
// line for a refused value.
bool ApplyLogFileOptions(int argc, const char* const argv[], const ConfigFileValues& file, HubSettings& settings,
                         LogSink& log);

// The values of the checked options without a setting (--cert-hub-uri):
// false after the error line for a refused one.
bool CheckCommandLineOnlyValues(int argc, const char* const argv[], LogSink& log);

// The certificate folder as ApplyDeviceOptions resolves it, for what has to
// know it before (empty when it is to be refused).
std::string ResolveCertFolder(int argc, const char* const argv[], const ConfigFileValues& file);

// The device name (checked: 1 to 128 bytes of UTF-8), network number, device
// instance, the file-only secrets, the BACnet/SC port, the certificate folder
// (must not be empty) and the adapter to advertise. False after the error
// line for a refused value. `scPortIsDefault` tells whether neither the
// command line nor the file named a port.
bool ApplyDeviceOptions(int argc, const char* const argv[], const ConfigFileValues& file, HubSettings& settings,
                        bool& scPortIsDefault, LogSink& log);

// The hub connector's URIs, the connection and rate limits, the I/O
// threads (DefaultIoThreads of this computer's cores when not given), the
// compatibility switches, the HTTP server and the update check. False after
// the error line for a refused value.
bool ApplyConnectionOptions(int argc, const char* const argv[], const ConfigFileValues& file, HubSettings& settings,
                            LogSink& log);

// The I/O threads of a computer with `cores` cores (0: not known): one a
// core, at least 1 and at most kMaximumIoThreads.
std::uint32_t DefaultIoThreads(unsigned cores);

// The base URL of the update and feedback services: the environment's value
// when set and not empty, else the built-in one; trailing "/" removed.
std::string ResolveUpdateBaseUrl(const char* environmentValue, std::string_view builtInUrl);

}  // namespace ZyrSc
