#include "hub/runtime/ConfigFile.h"

#include <cctype>
#include <fstream>
#include <variant>

#include "common/NumericText.h"
#include "hub/runtime/CommandLine.h"
#include "hub/runtime/HubSettings.h"
#include "hub/log/LogMessage.h"
#include "platform/FileSecurity.h"

namespace ZyrSc {

namespace {

enum class KeyKind {
    Number,
    Text,             // present also when empty
    TextUnlessEmpty,  // an empty value leaves the key absent
    OnOff,
    Removed,
    Password,         // text of at most kMaximumDccPasswordBytes; longer is fatal
};

using V = ConfigFileValues;
using Field = std::variant<std::monostate, std::optional<std::string> V::*,
                           std::optional<std::uint32_t> V::*, std::optional<std::uint16_t> V::*,
                           std::optional<bool> V::*>;

struct KeyRule {
    std::string_view key;
    KeyKind kind;
    unsigned long minimum;
    unsigned long maximum;
    Field field;
};

const KeyRule kKeyRules[] = {
    {"device-id", KeyKind::Number, 0, 4194302, &V::deviceId},
    {"port", KeyKind::Removed, 0, 0, {}},
    {"bacnet-ip", KeyKind::Removed, 0, 0, {}},
    {"ip-network-number", KeyKind::Removed, 0, 0, {}},
    {"device-name", KeyKind::TextUnlessEmpty, 0, 0, &V::deviceName},
    {"sc-network-number", KeyKind::Number, 1, 65534, &V::scNetworkNumber},
    {"log-file", KeyKind::TextUnlessEmpty, 0, 0, &V::logFile},
    {"log-max-size-mb", KeyKind::Number, 1, kMaximumLogMaxSizeMb, &V::logMaxSizeMb},
    {"log-max-files", KeyKind::Number, 0, kMaximumLogMaxFiles, &V::logMaxFiles},
    {"sc-port", KeyKind::Number, 1, 65535, &V::scPort},
    {"sc-cert-dir", KeyKind::Text, 0, 0, &V::scCertDir},
    {"sc-hub-uri", KeyKind::Text, 0, 0, &V::scHubUri},
    {"sc-failover-uri", KeyKind::Text, 0, 0, &V::scFailoverUri},
    {"dcc-password", KeyKind::Password, 0, 0, &V::dccPassword},
    {"sc-key-password", KeyKind::Text, 0, 0, &V::scKeyPassword},
    {"http-upload-token", KeyKind::Text, 0, 0, &V::httpUploadToken},
    {"http-port", KeyKind::Number, 1, 65535, &V::httpPort},
    {"http-bind", KeyKind::Text, 0, 0, &V::httpBind},
    {"ip-address", KeyKind::Text, 0, 0, &V::ipAddress},
    {"http-tls", KeyKind::OnOff, 0, 0, &V::httpTls},
    {"http-tls-cert", KeyKind::Text, 0, 0, &V::httpTlsCert},
    {"http-tls-key", KeyKind::Text, 0, 0, &V::httpTlsKey},
    {"sc-max-hub-connections", KeyKind::Number, 1, 65535, &V::scMaxHubConnections},
    {"sc-rate-limit", KeyKind::Number, 0, 65535, &V::scRateLimit},
    {"sc-rate-limit-total", KeyKind::Number, 0, 65535, &V::scRateLimitTotal},
    {"sc-accept-hub-without-hello", KeyKind::OnOff, 0, 0, &V::scAcceptHubWithoutHello},
    {"sc-accept-device-without-hello", KeyKind::OnOff, 0, 0, &V::scAcceptDeviceWithoutHello},
    {"check-for-updates", KeyKind::OnOff, 0, 0, &V::checkForUpdates},
};

const KeyRule* FindKeyRule(std::string_view key) {
    for (const KeyRule& rule : kKeyRules) {
        if (rule.key == key) {
            return &rule;
        }
    }
    return nullptr;
}

// Text from a line that is about to be repeated in a warning. A line that
// starts with the name of a secret keeps only that name, so a password
// written without "=" never reaches the log.
std::string ShownText(const std::string& text) {
    for (std::string_view secretOption : kFileOnlySecretOptions) {
        const std::string_view key = secretOption.substr(2);
        if (text.compare(0, key.size(), key) == 0) {
            return std::string(key) + " <hidden>";
        }
    }
    return text;
}

void StoreNumber(ConfigFileValues& values, const KeyRule& rule, unsigned long number) {
    if (auto* u32 = std::get_if<std::optional<std::uint32_t> V::*>(&rule.field)) {
        values.**u32 = static_cast<std::uint32_t>(number);
    } else if (auto* u16 = std::get_if<std::optional<std::uint16_t> V::*>(&rule.field)) {
        values.**u16 = static_cast<std::uint16_t>(number);
    }
}

void StoreText(ConfigFileValues& values, const KeyRule& rule, const std::string& text) {
    values.*std::get<std::optional<std::string> V::*>(rule.field) = text;
}

// Applies one key = value line; false when the value is fatal.
bool ApplyLine(const std::string& path, int lineNumber, const std::string& key,
               const std::string& value, ConfigFileValues& values) {
    const KeyRule* rule = FindKeyRule(key);
    if (rule == nullptr) {
        LogMessage(kLogWarning, "config file %s:%d: ignoring unrecognised key \"%s\".", path.c_str(),
                   lineNumber, ShownText(key).c_str());
        return true;
    }
    switch (rule->kind) {
        case KeyKind::Removed:
            LogMessage(kLogWarning,
                       "config file %s:%d: ignoring \"%s\" - BACnet/IP was removed in version "
                       "1.1.0; the hub is reachable only over BACnet/SC. Delete this line.",
                       path.c_str(), lineNumber, key.c_str());
            break;
        case KeyKind::Number: {
            const std::optional<unsigned long> number = ZyrCommon::ParseUnsignedDecimal(value.c_str());
            if (!number || *number < rule->minimum || *number > rule->maximum) {
                LogMessage(kLogWarning, "config file: ignoring \"%s = %s\" (want %lu..%lu).",
                           key.c_str(), value.c_str(), rule->minimum, rule->maximum);
            } else {
                StoreNumber(values, *rule, *number);
            }
            break;
        }
        case KeyKind::TextUnlessEmpty:
            if (!value.empty()) {
                StoreText(values, *rule, value);
            }
            break;
        case KeyKind::Text:
            StoreText(values, *rule, value);
            break;
        case KeyKind::Password:
            if (value.size() > kMaximumDccPasswordBytes) {
                values.error = "config file " + path + ":" + std::to_string(lineNumber) +
                               ": dcc-password is " + std::to_string(value.size()) +
                               " characters; BACnet allows at most " +
                               std::to_string(kMaximumDccPasswordBytes) +
                               " (DeviceCommunicationControl / ReinitializeDevice password).";
                return false;
            }
            StoreText(values, *rule, value);
            break;
        case KeyKind::OnOff: {
            bool flag = false;
            if (ParseConfigBool(key, value, flag)) {
                values.*std::get<std::optional<bool> V::*>(rule->field) = flag;
            }
            break;
        }
    }
    return true;
}

bool IsSetAndNotEmpty(const std::optional<std::string>& value) { return value && !value->empty(); }

void WarnAfterParse(const std::string& path, const ConfigFileValues& values) {
    const char* file = path.c_str();
    if (values.dccPassword && values.dccPassword->empty()) {
        LogMessage(kLogWarning,
                   "config file \"%s\": dcc-password is empty, so DeviceCommunicationControl and "
                   "ReinitializeDevice need no password.",
                   file);
    }
    if (values.httpUploadToken && values.httpUploadToken->empty()) {
        LogMessage(kLogWarning,
                   "config file \"%s\": http-upload-token is empty, so POST /certs/<slot> stays "
                   "disabled.",
                   file);
    }
    const bool holdsSecret = IsSetAndNotEmpty(values.dccPassword) ||
                             IsSetAndNotEmpty(values.scKeyPassword) ||
                             IsSetAndNotEmpty(values.httpUploadToken);
    if (holdsSecret && CheckConfigFilePermissions(path)) {
        LogMessage(kLogWarning,
                   "config file \"%s\" sets a password or token and appears readable by more than "
                   "its owner/Administrators. Restrict its permissions: Windows - \"icacls %s "
                   "/inheritance:r /grant:r *S-1-5-18:F *S-1-5-32-544:F %%USERNAME%%:F\" (keeps "
                   "SYSTEM, the service account, and Administrators); Linux/macOS - \"chmod 600 "
                   "%s\". See docs/manual.md \"Configuration file\".",
                   file, file, file);
    }
    if (IsSetAndNotEmpty(values.dccPassword) && values.httpUploadToken &&
        *values.dccPassword == *values.httpUploadToken) {
        LogMessage(kLogWarning,
                   "config file \"%s\": http-upload-token is the same as dcc-password. Use a "
                   "different secret for each.",
                   file);
    }
}

}  // namespace

std::string FindConfigOption(int argc, const char* const argv[]) {
    return ReadStringOption(argc, argv, "--config");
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
    LogMessage(kLogWarning, "config file: ignoring \"%.*s = %.*s\" (want true or false).",
               static_cast<int>(key.size()), key.data(), static_cast<int>(value.size()),
               value.data());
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
            LogMessage(kLogWarning, "config file %s:%d: ignoring line with no \"=\": \"%s\".",
                       path.c_str(), lineNumber, ShownText(line).c_str());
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
