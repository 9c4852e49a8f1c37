#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZyrSc {

// What one configuration file said. A key that the file did not set (or set
// to a refused value) is empty.
struct ConfigFileValues {
    std::string error;  // set only when a fatal value stopped the parse

    std::optional<std::uint32_t> deviceId;
    std::optional<std::string> deviceName;
    std::optional<std::uint16_t> scNetworkNumber;
    std::optional<std::string> logFile;
    std::optional<std::uint32_t> logMaxSizeMb;
    std::optional<std::uint32_t> logMaxFiles;
    std::optional<std::uint16_t> scPort;
    std::optional<std::string> scCertDir;
    std::optional<std::string> scHubUri;
    std::optional<std::string> scFailoverUri;
    std::optional<std::string> dccPassword;
    std::optional<std::string> scKeyPassword;
    std::optional<std::string> httpUploadToken;
    std::optional<std::uint16_t> httpPort;
    std::optional<std::string> httpBind;
    std::optional<std::string> ipAddress;
    std::optional<bool> httpTls;
    std::optional<std::string> httpTlsCert;
    std::optional<std::string> httpTlsKey;
    std::optional<std::uint16_t> scMaxHubConnections;
    std::optional<std::uint16_t> scRateLimit;
    std::optional<std::uint16_t> scRateLimitTotal;
    std::optional<bool> scAcceptHubWithoutHello;
    std::optional<bool> scAcceptDeviceWithoutHello;
    std::optional<bool> checkForUpdates;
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
