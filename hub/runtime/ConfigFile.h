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
    std::string error;  // set only when the parse failed

#define ZYR_HUB_FILE_OPTION(Id, CommandLine, FileKey, Kind, Check, Type, Field, Minimum, Maximum, Value, Group, \
                            Layout, Help)                                                                       \
    std::optional<Type> Field;
#include "hub/runtime/HubOptions.def"
};

// The path after the first --config; empty when there is none.
std::string FindConfigOption(int argc, const char* const argv[]);

// Reads a "key = value" file, checking each value as the command line checks
// it. False with `error` set when the file cannot be read or a line is
// refused: one that is no "key = value" line, an unknown key, or a value the
// key does not take; the error names the file, the line and the key, and
// parsing stops there. A key of a removed option and a key given twice (the
// later line wins) are warned about. Secret values never appear in a message.
bool ParseConfigFile(const std::string& path, ConfigFileValues& values);

// The text without leading and trailing white space.
std::string Trim(std::string_view text);

// True when users other than the owner, the administrators and the
// service's group (or the group this process runs as) may read the file;
// also when its permissions cannot be read.
bool CheckConfigFilePermissions(const std::string& path);

}  // namespace ZyrSc
