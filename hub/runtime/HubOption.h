#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/DeviceIdOption.h"
#include "hub/runtime/HubSettings.h"

namespace ZyrSc {

// One row of hub/runtime/HubOptions.def each.
enum class HubOption {
#define ZYR_HUB_OPTION(Id, CommandLine, FileKey, Kind, Value, Group, Layout, Help) Id,
#include "hub/runtime/HubOptions.def"
};

// The sections of the help text.
enum class HelpGroup {
#define ZYR_HUB_HELP_GROUP(Id, Heading, Lead, Closing) Id,
#include "hub/runtime/HubOptions.def"
};

// The command-line grammar of an option.
enum class OptionKind {
    Value,    // followed by a value
    OnOff,    // optionally followed by on, off, true, false, yes, no, 1 or 0
    Flag,     // no value
    Secret,   // refused on the command line, also as "--name=value"; a file key only
    OneShot,  // a command that runs, then ends the program; followed by a value when it names one
    Removed,  // an option of older releases: warned about and skipped with its value
};

// How the values of an option are read and checked.
enum class OptionCheck {
    None,             // no value kept
    Text,             // any text; an empty file value counts
    TextUnlessEmpty,  // any text; an empty file value counts as absent
    ListenAddress,    // an IP address to listen on, or localhost (IsListenAddress); an empty value leaves
                      // the default, any other is refused on the command line and in the file
    HubUri,           // the URI of a hub to dial (IsHubUri); an empty value leaves none, any other is
                      // refused on the command line and in the file
    Password,         // text of at most Maximum bytes; a longer file value is fatal
    Token,            // empty (switched off) or text of at least Minimum bytes; a shorter file value is fatal
    UnsignedNumber,   // a whole unsigned decimal number of Minimum..Maximum
    SignedNumber,     // the same converted as signed; its warning names the value used
    Port,             // a port to listen on, read as SignedNumber; an invalid command-line value is refused
    DeviceId,         // a device instance, read by the device-identifier reader; an invalid command-line
                      // value is refused
    OnOff,            // one of the on/off words
    OffFlag,          // on/off in the file; the command-line flag turns it off
};

// How the help text shows an option.
enum class HelpLayout {
    Line,    // on a line of its own
    Joined,  // after the option before it, on that option's line
    Hidden,  // not at all
};

// What a row of the table says, but the types and members it fills.
struct HubOptionInfo {
    HubOption id;
    const char* commandLine;  // the option as typed
    const char* fileKey;      // the configuration-file key; "" when there is none
    OptionKind kind;
    OptionCheck check;
    unsigned minimum;
    unsigned maximum;
    std::string_view value;  // the placeholder of the value in the help; "" when none
    HelpGroup group;
    HelpLayout layout;
    std::string_view help;
};

inline constexpr HubOptionInfo kHubOptions[] = {
#define ZYR_HUB_OPTION(Id, CommandLine, FileKey, Kind, Value, Group, Layout, Help)                    \
    {HubOption::Id,    CommandLine,        FileKey, OptionKind::Kind, OptionCheck::None, 0, 0, Value, \
     HelpGroup::Group, HelpLayout::Layout, Help},
#define ZYR_HUB_CHECKED_OPTION(Id, CommandLine, Kind, Check, Value, Group, Layout, Help)           \
    {HubOption::Id,    CommandLine,        "",  OptionKind::Kind, OptionCheck::Check, 0, 0, Value, \
     HelpGroup::Group, HelpLayout::Layout, Help},
#define ZYR_HUB_FILE_OPTION(Id, CommandLine, FileKey, Kind, Check, Type, Field, Minimum, Maximum, Value, Group,    \
                            Layout, Help)                                                                          \
    {HubOption::Id,    CommandLine,        FileKey, OptionKind::Kind, OptionCheck::Check, Minimum, Maximum, Value, \
     HelpGroup::Group, HelpLayout::Layout, Help},
#include "hub/runtime/HubOptions.def"
};

constexpr const HubOptionInfo& OptionInfo(HubOption id) {
    return kHubOptions[static_cast<std::size_t>(id)];
}

// The option as typed on the command line.
constexpr const char* CommandLineName(HubOption id) {
    return OptionInfo(id).commandLine;
}

// Whether a value must follow the option on the command line.
constexpr bool TakesValue(const HubOptionInfo& option) {
    return option.kind == OptionKind::Value || (option.kind == OptionKind::OneShot && !option.value.empty());
}

// Whether `text` is a value an OptionCheck::ListenAddress option takes: an
// IPv4 or IPv6 address ("0.0.0.0" and "::" are every address) or "localhost".
bool IsListenAddress(std::string_view text);
// What such an option wants, for the error that refuses another value, and
// the most of that value the error repeats.
inline constexpr const char* kListenAddressWanted =
    "an IP address of this computer, 0.0.0.0 or :: for every address, or localhost";
inline constexpr std::size_t kShownValueLimit = 128;

// Whether `text` is a value an OptionCheck::HubUri option takes: a URI the
// hub connector dials, "wss://" with a host and a port of 1..65535.
bool IsHubUri(std::string_view text);
inline constexpr const char* kHubUriWanted = "wss://<host>:<port>/<path>, such as wss://hub.example.com:4443/";
// What an on/off option takes.
inline constexpr const char* kOnOffWanted = "on or off, or true, false, yes, no, 1 or 0";

// A text given to an option, on the command line or in the configuration
// file, read as the option's OptionCheck reads it. `wanted` is empty when the
// text is taken, else it says what the option takes, for the error that
// refuses the text.
struct OptionValue {
    std::string wanted;
    std::uint32_t number = 0;  // of a numeric option
    bool on = false;           // of an on/off option
};
OptionValue ReadOptionValue(const HubOptionInfo& option, std::string_view text);

// The option that is exactly `name`; nullptr when there is none.
const HubOptionInfo* FindCommandLineOption(std::string_view name);

// The option with the configuration-file key `key`; nullptr when there is none.
const HubOptionInfo* FindFileKey(std::string_view key);

}  // namespace ZyrSc
