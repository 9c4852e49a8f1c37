#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ZyrSc {

// The option names of each command-line grammar, taken from
// hub/runtime/HubOptions.def. Names match exactly (case-sensitive, the whole
// argument).
// Options followed by a value.
extern const std::span<const std::string_view> kValuedOptions;
// On/off options; the value (on, off, true, false, yes, no, 1, 0) may be left out.
extern const std::span<const std::string_view> kOnOffOptions;
// BACnet/IP options of older releases: warned about and skipped with their value.
extern const std::span<const std::string_view> kRemovedOptions;
// Options without a value.
extern const std::span<const std::string_view> kFlags;
// Secrets that only the configuration file may hold, as option names.
extern const std::span<const std::string_view> kFileOnlySecretOptions;

// Checks every argument against the option tables; prints why and answers
// false for an argument that is refused. Removed options are warned about.
bool ValidateCommandLine(int argc, const char* const argv[]);

// Some argument from index 1 on is exactly `name`.
bool HasFlag(int argc, const char* const argv[], const char* name);

// The argument after the first occurrence of `name`; empty when there is none.
std::string ReadStringOption(int argc, const char* const argv[], const char* name);

// on, true, yes, 1 and off, false, no, 0 in any case. False for any other
// text, leaving `value` as it was.
bool ParseOnOff(std::string_view text, bool& value);

// The first occurrence of `name`: absent gives the default; followed by a
// word ParseOnOff knows, that word's value; otherwise (alone) true.
bool ReadOnOffOption(int argc, const char* const argv[], const char* name, bool defaultValue);

}  // namespace ZyrSc
