#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZyrSc {

// What one configuration file said: one member for each key of
// hub/runtime/HubOptions.def that is kept. A key that the file did not set
// (or set to a refused value) is empty.
struct ConfigFileValues {
    std::string error;  // set only when a fatal value stopped the parse

#define ZYR_HUB_FILE_OPTION(Id, CommandLine, FileKey, Kind, Check, Type, Field, Minimum, Maximum, \
                            Value, Group, Layout, Help)                                            \
    std::optional<Type> Field;
#include "hub/runtime/HubOptions.def"
};

// The path after the first --config; empty when there is none.
std::string FindConfigOption(int argc, const char* const argv[]);

// Reads a "key = value" file. False when it cannot be opened (error empty)
// or a fatal value was met (error set); warnings are logged and the line
// skipped. Secret values never appear in a warning.
bool ParseConfigFile(const std::string& path, ConfigFileValues& values);

// true/on/yes/1 and false/off/no/0 in any case; anything else is warned
// about and answers false, leaving `value` as it was.
bool ParseConfigBool(std::string_view key, std::string_view value, bool& result);

// The text without leading and trailing white space.
std::string Trim(std::string_view text);

// True when users other than the owner may read the file; also when its
// permissions cannot be read.
bool CheckConfigFilePermissions(const std::string& path);

}  // namespace ZyrSc
