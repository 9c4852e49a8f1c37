#include "hub/runtime/ConfigFile.h"

#include <cctype>
#include <fstream>
#include <type_traits>

#include "common/NumericText.h"
#include "hub/log/LogMessage.h"
#include "hub/log/LogText.h"
#include "hub/runtime/CommandLine.h"
#include "hub/runtime/HubOption.h"
#include "platform/FileSecurity.h"

namespace ZyrSc {

namespace {

// Text from a line that is about to be repeated in a warning. A line that
// starts with the name of a secret keeps only that name, so a password
// written without "=" never reaches the log.
std::string ShownText(const std::string& text) {
    for (const HubOptionInfo& option : kHubOptions) {
        const std::string_view key = option.fileKey;
        if (option.kind == OptionKind::Secret && text.compare(0, key.size(), key) == 0) {
            return std::string(key) + " <hidden>";
        }
    }
    return text;
}

// The error of a value the file may not hold: where it is, the value as the
// log may show it, and what is wrong with it.
std::string RefusedValue(const std::string& path, int lineNumber, const std::string& key, const std::string& value,
                         const std::string& wrong) {
    return "config file " + path + ":" + std::to_string(lineNumber) + ": " + key + " = \"" +
           EscapeForLog(value, kShownValueLimit) + "\" " + wrong;
}

// Checks one value of `option` and keeps it in `field`; false when the
// value is fatal (`error` then says why).
template <typename T>
bool StoreValue(const HubOptionInfo& option, const std::string& path, int lineNumber, const std::string& key,
                const std::string& value, std::optional<T>& field, std::string& error) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (option.check == OptionCheck::Password && value.size() > option.maximum) {
            error = "config file " + path + ":" + std::to_string(lineNumber) + ": " + key + " is " +
                    std::to_string(value.size()) + " characters; BACnet allows at most " +
                    std::to_string(option.maximum) + " (DeviceCommunicationControl / ReinitializeDevice password).";
            return false;
        }
        if (option.check == OptionCheck::Token && !value.empty() && value.size() < option.minimum) {
            // Its value, or how long it is, stays out of the log.
            error = "config file " + path + ":" + std::to_string(lineNumber) + ": " + key + " is too short: it needs " +
                    std::to_string(option.minimum) + " characters or more (make one with: openssl rand -hex 16).";
            return false;
        }
        if (option.check == OptionCheck::ListenAddress && !value.empty() && !IsListenAddress(value)) {
            error = RefusedValue(path, lineNumber, key, value,
                                 std::string("is no address to listen on (want ") + kListenAddressWanted + ").");
            return false;
        }
        if (option.check == OptionCheck::HubUri && !value.empty() && !IsHubUri(value)) {
            error =
                RefusedValue(path, lineNumber, key, value, std::string("is no hub URI (want ") + kHubUriWanted + ").");
            return false;
        }
        if (option.check != OptionCheck::TextUnlessEmpty || !value.empty()) {
            field = value;
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        bool flag = false;
        if (ParseConfigBool(key, value, flag)) {
            field = flag;
        }
    } else {
        const std::optional<unsigned long> number = ZyrCommon::ParseUnsignedDecimal(value.c_str());
        const bool valid = number && *number >= option.minimum && *number <= option.maximum;
        if (!valid && (option.check == OptionCheck::DeviceId || option.check == OptionCheck::Port)) {
            // The hub's identity and ports are refused as on the command
            // line: a typo must not start a hub on another hub's defaults.
            error = RefusedValue(
                path, lineNumber, key, value,
                "is not valid (want " + std::to_string(option.minimum) + ".." + std::to_string(option.maximum) + ").");
            return false;
        }
        if (!valid) {
            LogMessage(kLogWarning, "config file: ignoring \"%s = %s\" (want %u..%u).", key.c_str(), value.c_str(),
                       option.minimum, option.maximum);
        } else {
            field = static_cast<T>(*number);
        }
    }
    return true;
}

// Applies one key = value line; false when the value is fatal.
bool ApplyLine(const std::string& path, int lineNumber, const std::string& key, const std::string& value,
               ConfigFileValues& values) {
    const HubOptionInfo* option = FindFileKey(key);
    if (option == nullptr) {
        LogMessage(kLogWarning, "config file %s:%d: ignoring unrecognised key \"%s\".", path.c_str(), lineNumber,
                   ShownText(key).c_str());
        return true;
    }
    if (option->kind == OptionKind::Removed) {
        LogMessage(kLogWarning,
                   "config file %s:%d: ignoring \"%s\" - BACnet/IP was removed in version "
                   "1.1.0; the hub is reachable only over BACnet/SC. Delete this line.",
                   path.c_str(), lineNumber, key.c_str());
        return true;
    }
    switch (option->id) {
#define ZYR_HUB_FILE_OPTION(Id, CommandLine, FileKey, Kind, Check, Type, Field, Minimum, Maximum, Value, Group, \
                            Layout, Help)                                                                       \
    case HubOption::Id:                                                                                         \
        return StoreValue(*option, path, lineNumber, key, value, values.Field, values.error);
#include "hub/runtime/HubOptions.def"
        default:
            return true;
    }
}

bool IsSetAndNotEmpty(const std::optional<std::string>& value) {
    return value && !value->empty();
}

void WarnAfterParse(const std::string& path, const ConfigFileValues& values) {
    const char* file = path.c_str();
    if (values.dccPassword && values.dccPassword->empty()) {
        LogMessage(kLogWarning,
                   "config file \"%s\": dcc-password is empty, so DeviceCommunicationControl and "
                   "ReinitializeDevice stay refused (no password is set).",
                   file);
    }
    if (values.httpUploadToken && values.httpUploadToken->empty()) {
        LogMessage(kLogWarning,
                   "config file \"%s\": http-upload-token is empty, so POST /certs/<slot> stays "
                   "disabled.",
                   file);
    }
    const bool holdsSecret = IsSetAndNotEmpty(values.dccPassword) || IsSetAndNotEmpty(values.scKeyPassword) ||
                             IsSetAndNotEmpty(values.httpUploadToken) || IsSetAndNotEmpty(values.feedbackSigningKey);
    if (holdsSecret && CheckConfigFilePermissions(path)) {
        LogMessage(kLogWarning,
                   "config file \"%s\" sets a password or token and appears readable by more than "
                   "its owner/Administrators. Restrict its permissions: Windows - \"icacls %s "
                   "/inheritance:r /grant:r *S-1-5-18:F *S-1-5-32-544:F %%USERNAME%%:F\" (keeps "
                   "SYSTEM, the service account, and Administrators); Linux/macOS - \"chmod 600 "
                   "%s\". See docs/manual.md \"Configuration file\".",
                   file, file, file);
    }
}

}  // namespace

std::string FindConfigOption(int argc, const char* const argv[]) {
    return ReadStringOption(argc, argv, CommandLineName(HubOption::Config));
}

std::string Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

bool ParseConfigBool(std::string_view key, std::string_view value, bool& result) {
    if (ParseOnOff(value, result)) {
        return true;
    }
    LogMessage(kLogWarning, "config file: ignoring \"%.*s = %.*s\" (want true or false).", static_cast<int>(key.size()),
               key.data(), static_cast<int>(value.size()), value.data());
    return false;
}

bool CheckConfigFilePermissions(const std::string& path) {
    return ZyrPlatform::IsFileExposedToOthers(path);
}

bool ParseConfigFile(const std::string& path, ConfigFileValues& values) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    int lineNumber = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++lineNumber;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            LogMessage(kLogWarning, "config file %s:%d: ignoring line with no \"=\": \"%s\".", path.c_str(), lineNumber,
                       ShownText(line).c_str());
            continue;
        }
        const std::string key = Trim(std::string_view(line).substr(0, equals));
        if (key.empty()) {
            continue;
        }
        const std::string value = Trim(std::string_view(line).substr(equals + 1));
        if (!ApplyLine(path, lineNumber, key, value, values)) {
            return false;
        }
    }
    if (in.bad()) {
        return false;
    }
    WarnAfterParse(path, values);
    return true;
}

}  // namespace ZyrSc
