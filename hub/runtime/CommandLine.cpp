/*
 * Sorts the option table into name lists by kind at compile time, then checks and reads the
 * argument array against them. ValidateCommandLine walks the arguments once, stepping over each
 * value it accepts, and stores nothing. The readers below it scan the array again by name, so they
 * rely on that earlier walk to have refused what does not belong. ParseOnOff is shared by the walk
 * and the on/off reader, which keeps both agreed on which word counts as a value.
 */
#include "hub/runtime/CommandLine.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "common/OptionScan.h"
#include "hub/runtime/HubOption.h"

namespace ZyrSc {

namespace {

// The command-line names of the options that `pick` chooses, in table order.
template <bool (*pick)(const HubOptionInfo&)>
constexpr auto CommandLineNamesWhere() {
    // The array is sized with the same predicate that fills it, so no slot stays empty and none
    // overflows. `pick` must therefore be usable at compile time.
    std::array<std::string_view, static_cast<std::size_t>(std::ranges::count_if(kHubOptions, pick))> names{};
    std::size_t next = 0;
    for (const HubOptionInfo& option : kHubOptions) {
        if (pick(option)) {
            names[next++] = option.commandLine;
        }
    }
    return names;
}

template <OptionKind kind>
constexpr bool IsKind(const HubOptionInfo& option) {
    return option.kind == kind;
}

// A one-shot command falls on one side only: with a value it is listed among the valued options,
// without one it is a flag.
constexpr bool IsFlag(const HubOptionInfo& option) {
    return option.kind == OptionKind::Flag || (option.kind == OptionKind::OneShot && !TakesValue(option));
}

constexpr auto kValuedOptionNames = CommandLineNamesWhere<TakesValue>();
constexpr auto kOnOffOptionNames = CommandLineNamesWhere<IsKind<OptionKind::OnOff>>();
constexpr auto kRemovedOptionNames = CommandLineNamesWhere<IsKind<OptionKind::Removed>>();
constexpr auto kFlagNames = CommandLineNamesWhere<IsFlag>();
constexpr auto kSecretOptionNames = CommandLineNamesWhere<IsKind<OptionKind::Secret>>();

bool StartsWithDashes(const char* text) {
    // An empty text ends at its first character, so the second is not read. A single dash does not
    // count: "-5" can still be a value.
    return text[0] == '-' && text[1] == '-';
}

// The option an argument names: exactly, or a secret as "--name=value".
const HubOptionInfo* OptionOfArgument(std::string_view argument) {
    if (const HubOptionInfo* option = FindCommandLineOption(argument)) {
        return option;
    }
    // Reached when the whole argument is no option name. "--name=value" is recognised for a secret
    // only, so that it gets the refusal that leaves the value out; the unknown-option message
    // would print the argument whole. Any other option written with "=" stays unknown.
    const std::size_t equals = argument.find('=');
    const HubOptionInfo* option =
        equals == std::string_view::npos ? nullptr : FindCommandLineOption(argument.substr(0, equals));
    return option != nullptr && option->kind == OptionKind::Secret ? option : nullptr;
}

}  // namespace

const std::span<const std::string_view> kValuedOptions{kValuedOptionNames};
const std::span<const std::string_view> kOnOffOptions{kOnOffOptionNames};
const std::span<const std::string_view> kRemovedOptions{kRemovedOptionNames};
const std::span<const std::string_view> kFlags{kFlagNames};
const std::span<const std::string_view> kFileOnlySecretOptions{kSecretOptionNames};

bool ValidateCommandLine(int argc, const char* const argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool hasNext = i + 1 < argc;
        const HubOptionInfo* option = OptionOfArgument(argument);
        if (option == nullptr) {
            std::fprintf(stderr, "Error: unknown %s \"%s\" - see --help.\n",
                         argument.substr(0, 1) == "-" ? "option" : "argument", argv[i]);
            return false;
        }
        switch (option->kind) {
            case OptionKind::Secret:
                // Secrets never on the command line: they would show in
                // process listings. The value, if any, is not repeated.
                std::fprintf(stderr,
                             "Error: %s is not accepted on the command line (it would show in "
                             "process listings). Set %s in a --config file instead.\n",
                             option->commandLine, option->fileKey);
                return false;
            case OptionKind::Removed: {
                // The next word is skipped as the old option's value unless it starts with two
                // dashes. With "--old 5 --config f" the 5 is dropped; with "--old --config f"
                // nothing is, and --config is still checked.
                const bool takesValue = hasNext && !StartsWithDashes(argv[i + 1]);
                std::fprintf(stderr,
                             "Warning: ignoring %s%s%s - BACnet/IP was removed in version 1.1.0; "
                             "the hub is reachable only over BACnet/SC. Remove it from the "
                             "command line.\n",
                             argv[i], takesValue ? " " : "", takesValue ? argv[i + 1] : "");
                i += takesValue ? 1 : 0;
                break;
            }
            case OptionKind::OnOff: {
                bool ignored = false;
                // Only a word ParseOnOff knows is consumed. In "--x maybe" the word stays for the
                // next turn of the loop, which refuses it as an unknown argument.
                if (hasNext && ParseOnOff(argv[i + 1], ignored)) {
                    ++i;
                }
                break;
            }
            case OptionKind::Value:
            case OptionKind::OneShot:
            case OptionKind::Flag:
                if (!TakesValue(*option)) {
                    break;
                }
                // Only the presence of a value is checked here, not its range or form.
                if (!hasNext || StartsWithDashes(argv[i + 1])) {
                    std::fprintf(stderr, "Error: %s needs a value.\n", argv[i]);
                    return false;
                }
                ++i;
                break;
        }
    }
    return true;
}

bool HasFlag(int argc, const char* const argv[], const char* name) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) {
            return true;
        }
    }
    return false;
}

std::string ReadStringOption(int argc, const char* const argv[], const char* name) {
    std::string value;
    ZyrCommon::ForEachOptionValue(argc, argv, name, [&](const char* text) {
        value = text;
        return true;
    });
    return value;
}

bool ParseOnOff(std::string_view text, bool& value) {
    std::string lower(text);
    for (char& c : lower) {
        // tolower is defined only for unsigned char values and EOF, so a negative char must be
        // converted first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lower == "on" || lower == "true" || lower == "yes" || lower == "1") {
        value = true;
        return true;
    }
    if (lower == "off" || lower == "false" || lower == "no" || lower == "0") {
        value = false;
        return true;
    }
    return false;
}

// The first match decides and later ones are not looked at: "--x off --x on" gives false. "--x
// --y" gives true, since --y is no on/off word.
bool ReadOnOffOption(int argc, const char* const argv[], const char* name, bool defaultValue) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) != 0) {
            continue;
        }
        bool value = true;
        if (i + 1 < argc && ParseOnOff(argv[i + 1], value)) {
            return value;
        }
        return true;
    }
    return defaultValue;
}

}  // namespace ZyrSc
