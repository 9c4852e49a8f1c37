#include "hub/runtime/HubOption.h"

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
    return ParseWssUri(std::string(text), host, port) && !host.empty();
}

const HubOptionInfo* FindCommandLineOption(std::string_view name) {
    for (const HubOptionInfo& option : kHubOptions) {
        if (option.commandLine == name) {
            return &option;
        }
    }
    return nullptr;
}

const HubOptionInfo* FindFileKey(std::string_view key) {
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
