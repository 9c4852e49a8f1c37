/*
 * Looks options up in the kHubOptions table and reads the texts given for them. A caller finds the
 * row by its command-line name or file key, then passes it with the text to ReadOptionValue(),
 * which applies the row's check and limits. Nothing here writes to the settings or prints: the
 * outcome goes back to the caller. The table's own rules are checked at compile time, so a row
 * that breaks them stops the build.
 */
#include "hub/runtime/HubOption.h"

#include "common/NumericText.h"
#include "hub/runtime/CommandLine.h"
#include "hub/runtime/TextFunctions.h"

#include "hub/transport/ListenAddressOptions.h"
#include "hub/transport/ParseWssUri.h"

namespace ZyrSc {

namespace {

// No two options share a command-line name or a configuration-file key, so
// a name or key finds one option whatever order the rows stand in.
constexpr bool NamesAreUnique() {
    for (std::size_t i = 0; i < std::size(kHubOptions); ++i) {
        for (std::size_t j = i + 1; j < std::size(kHubOptions); ++j) {
            const std::string_view key = kHubOptions[i].fileKey;
            // Compares the text, not the pointers. Rows without a file key all have "", which must
            // not count as a duplicate.
            if (std::string_view(kHubOptions[i].commandLine) == kHubOptions[j].commandLine ||
                (!key.empty() && key == kHubOptions[j].fileKey)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(NamesAreUnique());

// Valued options name their value in the help; flags take none.
constexpr bool ValuesMatchKinds() {
    // A OneShot row passes with or without a placeholder, because that is what decides in
    // TakesValue() whether a value follows it.
    for (const HubOptionInfo& option : kHubOptions) {
        if (std::string_view(option.commandLine).empty() ||
            (option.kind == OptionKind::Value && option.value.empty()) ||
            (option.kind == OptionKind::Flag && !option.value.empty())) {
            return false;
        }
    }
    return true;
}
static_assert(ValuesMatchKinds());

}  // namespace

bool IsListenAddress(std::string_view text) {
    return text == "localhost" || ListenInterface(text).has_value();
}

bool IsHubUri(std::string_view text) {
    std::string host;
    std::uint16_t port = 0;
    // The parsed host and port are dropped; they serve only to tell whether the text can be
    // dialled. A URI that parses but names no host is refused too.
    return ParseWssUri(std::string(text), host, port) && !host.empty();
}

OptionValue ReadOptionValue(const HubOptionInfo& option, std::string_view text) {
    OptionValue value;
    const std::string range = std::to_string(option.minimum) + ".." + std::to_string(option.maximum);
    // The number parsers take a C string, and a string_view need not end in a null character.
    const std::string whole(text);
    switch (option.check) {
        case OptionCheck::None:
        case OptionCheck::Text:
            break;
        case OptionCheck::TextUnlessEmpty:
            // A maximum of 0 switches off both the length and the UTF-8 test. Length is in bytes,
            // so "é" counts as 2.
            if (option.maximum != 0 && !text.empty() && (text.size() > option.maximum || !IsValidUtf8(text))) {
                value.wanted =
                    std::to_string(option.minimum) + " to " + std::to_string(option.maximum) + " bytes of UTF-8 text";
            }
            break;
        case OptionCheck::ListenAddress:
            if (!text.empty() && !IsListenAddress(text)) {
                value.wanted = kListenAddressWanted;
            }
            break;
        case OptionCheck::HubUri:
            if (!text.empty() && !IsHubUri(text)) {
                value.wanted = kHubUriWanted;
            }
            break;
        case OptionCheck::Password:
            if (text.size() > option.maximum) {
                value.wanted = "at most " + std::to_string(option.maximum) + " bytes";
            }
            break;
        case OptionCheck::Token:
            // With a minimum of 16, a text of 15 bytes is refused, while an empty one passes.
            if (!text.empty() && text.size() < option.minimum) {
                value.wanted = "at least " + std::to_string(option.minimum) + " bytes";
            }
            break;
        case OptionCheck::UnsignedNumber:
        case OptionCheck::DeviceId: {
            const std::optional<unsigned long> number = ZyrCommon::ParseUnsignedDecimal(whole.c_str());
            if (number && *number >= option.minimum && *number <= option.maximum) {
                value.number = static_cast<std::uint32_t>(*number);
            } else {
                // `number` stays 0 here, which may also be a valid value, so callers must look at
                // `wanted` before they use it.
                value.wanted = range;
            }
            break;
        }
        case OptionCheck::SignedNumber:
        case OptionCheck::Port: {
            const std::optional<long> number = ZyrCommon::ParseSignedDecimal(whole.c_str());
            // The limits are cast so that the comparison is signed and "-1" falls below a minimum
            // of 0. They must fit a long, which has 32 bits on Windows.
            if (number && *number >= static_cast<long>(option.minimum) &&
                *number <= static_cast<long>(option.maximum)) {
                value.number = static_cast<std::uint32_t>(*number);
            } else {
                value.wanted = range;
            }
            break;
        }
        case OptionCheck::OnOff:
        case OptionCheck::OffFlag:
            // `on` holds what the word itself says, for OffFlag too: "off" gives false and nothing
            // is inverted here.
            if (!ParseOnOff(text, value.on)) {
                value.wanted = kOnOffWanted;
            }
            break;
    }
    return value;
}

const HubOptionInfo* FindCommandLineOption(std::string_view name) {
    for (const HubOptionInfo& option : kHubOptions) {
        // Only the whole name matches, so "--name=value" finds nothing. The pointer is into the
        // constant table and stays valid for the whole run.
        if (option.commandLine == name) {
            return &option;
        }
    }
    return nullptr;
}

const HubOptionInfo* FindFileKey(std::string_view key) {
    // Without this, an empty key would match the first row that has no file key.
    if (key.empty()) {
        return nullptr;
    }
    for (const HubOptionInfo& option : kHubOptions) {
        if (option.fileKey == key) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace ZyrSc
