/*
 * Prints the help from the option table, so that names, limits and defaults follow the table
 * rather than a second text. PrintHelpText goes through the sections in order; for each,
 * PrintOptions picks the matching options and ExplanationOf fills in their numbers.
 * AnswerHelpOrVersion is the entry for start-up and decides whether anything is printed at all.
 */
#include "hub/runtime/HelpText.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/VersionBanner.h"
#include "hub/runtime/CommandLine.h"
#include "hub/runtime/HubOption.h"
#include "hub/runtime/HubSettings.h"

namespace ZyrSc {

namespace {

struct HelpGroupInfo {
    HelpGroup id;
    std::string_view heading;
    std::string_view lead;     // lines before the section's options
    std::string_view closing;  // lines after them
};

constexpr HelpGroupInfo kHelpGroups[] = {
#define ZYR_HUB_HELP_GROUP(Id, Heading, Lead, Closing) {HelpGroup::Id, Heading, Lead, Closing},
#include "hub/runtime/HubOptions.def"
};

template <typename T>
std::string ShownValue(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "on" : "off";
    } else {
        return std::to_string(value);
    }
}

// The default of the setting an option fills, as the help shows it.
std::string DefaultText(HubOption id) {
    // A fresh object holds the built-in defaults; the settings in effect may already differ. An
    // option that fills no setting gives an empty text.
    const HubSettings defaults;
    switch (id) {
#define ZYR_HUB_SETTING(Id, CommandLine, FileKey, Kind, Check, Type, Field, Minimum, Maximum, \
                        Member, Default, Value, Group, Layout, Help)                          \
    case HubOption::Id:                                                                       \
        return ShownValue(defaults.Member);
#include "hub/runtime/HubOptions.def"
        default:
            return {};
    }
}

// The explanation of an option with its limits and default filled in.
std::string ExplanationOf(const HubOptionInfo& option) {
    std::string text(option.help);
    const std::pair<std::string_view, std::string> fields[] = {
        {"{min}", std::to_string(option.minimum)},
        {"{max}", std::to_string(option.maximum)},
        {"{default}", DefaultText(option.id)},
    };
    for (const auto& [placeholder, value] : fields) {
        // The search goes on behind the inserted value, so a value that contained its own
        // placeholder could not loop for ever. With a minimum of 1 and a maximum of 9, "{min} to
        // {max}" becomes "1 to 9".
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size())) {
            text.replace(at, placeholder.size(), value);
        }
    }
    return text;
}

// Each line of `lines` after `indent`, one printf a line.
void PrintLines(const char* indent, std::string_view lines) {
    while (!lines.empty()) {
        // The last line may lack a line break; find then gives npos and min turns it into the
        // remaining length. For "a\nb" the first turn removes two characters and the second only
        // one, which ends the loop. Empty text prints nothing.
        const std::size_t end = std::min(lines.find('\n'), lines.size());
        std::printf("%s%.*s\n", indent, static_cast<int>(end), lines.data());
        lines.remove_prefix(std::min(end + 1, lines.size()));
    }
}

// The options of one section: each usage line (options joined to the one
// before them share it), then the explanation.
void PrintOptions(HelpGroup group) {
    // Holds a usage line that is not printed yet, because the next option may still join it.
    std::string usage;
    const auto printUsage = [&usage] {
        if (!usage.empty()) {
            std::printf("%s\n", usage.c_str());
            usage.clear();
        }
    };
    for (const HubOptionInfo& option : kHubOptions) {
        if (option.group != group || option.layout == HelpLayout::Hidden) {
            continue;
        }
        std::string entry = option.commandLine;
        if (!option.value.empty()) {
            entry.append(" ").append(option.value);
        }
        // An option -b joined to -a gives "  -a, -b" on one line. Any other layout first prints
        // what is waiting and then starts its own line.
        if (option.layout == HelpLayout::Joined) {
            usage.append(", ").append(entry);
        } else {
            printUsage();
            usage = "  " + entry;
        }
        // The usage line has to come out before its explanation. An option that is to share the
        // line must therefore follow one without help text.
        if (!option.help.empty()) {
            printUsage();
            PrintLines("      ", ExplanationOf(option));
        }
    }
    // Prints the line still waiting when the section's last options have no explanation.
    printUsage();
}

}  // namespace

void PrintHelpText() {
    std::printf("\nUsage: %s [options]\n", kProgramName);
    std::printf("\nThe hub is reachable only over BACnet/SC (there is no BACnet/IP port).\n");
    for (const HelpGroupInfo& group : kHelpGroups) {
        std::printf("\n%.*s\n", static_cast<int>(group.heading.size()), group.heading.data());
        PrintLines("  ", group.lead);
        PrintOptions(group.id);
        PrintLines("  ", group.closing);
    }
}

std::optional<int> AnswerHelpOrVersion(int argc, const char* const argv[]) {
    const bool help = HasFlag(argc, argv, CommandLineName(HubOption::Help)) ||
                      HasFlag(argc, argv, CommandLineName(HubOption::HelpShort)) ||
                      HasFlag(argc, argv, CommandLineName(HubOption::HelpQuestion));
    // Nothing means that start-up goes on; a number is the exit code to end with. Help wins over
    // version when both are given, as the banner is printed either way.
    if (!help && !HasFlag(argc, argv, CommandLineName(HubOption::Version))) {
        return std::nullopt;
    }
    const HubSettings& settings = Settings();
    ZyrCommon::PrintVersionBanner(settings.productName.c_str(), settings.productVersion.c_str());
    if (help) {
        PrintHelpText();
    }
    return 0;
}

}  // namespace ZyrSc
