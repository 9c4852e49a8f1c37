#include "hub/runtime/SettingsResolution.h"

#include <cstdio>

#include "common/DeviceIdOption.h"
#include "hub/runtime/CommandLine.h"
#include "hub/runtime/TextFunctions.h"

namespace ZyrSc {

namespace {

// A text option: the command line when given there (not empty), else the
// file's value when present, else what stands.
void ApplyText(int argc, const char* const argv[], const char* option,
               const std::optional<std::string>& fileValue, std::string& setting) {
    std::string given = ReadStringOption(argc, argv, option);
    if (!given.empty()) {
        setting = std::move(given);
    } else if (fileValue) {
        setting = *fileValue;
    }
}

template <typename T>
T FileOr(const std::optional<T>& fileValue, T builtIn) {
    return fileValue ? *fileValue : builtIn;
}

}  // namespace

void ApplyLogFileOptions(int argc, const char* const argv[], const ConfigFileValues& file,
                         HubSettings& settings) {
    ApplyText(argc, argv, "--log-file", file.logFile, settings.logFile);
    if (settings.logFile.empty()) {
        return;
    }
    settings.logMaxSizeMb = static_cast<unsigned>(ReadRangedOption(
        argc, argv, "--log-max-size-mb", 1, kMaximumLogMaxSizeMb,
        static_cast<int>(FileOr(file.logMaxSizeMb, std::uint32_t{kDefaultLogMaxSizeMb}))));
    settings.logMaxFiles = static_cast<unsigned>(ReadRangedOption(
        argc, argv, "--log-max-files", 0, kMaximumLogMaxFiles,
        static_cast<int>(FileOr(file.logMaxFiles, std::uint32_t{kDefaultLogMaxFiles}))));
}

bool ApplyDeviceOptions(int argc, const char* const argv[], const ConfigFileValues& file,
                        HubSettings& settings, bool& scPortIsDefault) {
    ApplyText(argc, argv, "--device-name", file.deviceName, settings.deviceName);
    const bool utf8 = IsValidUtf8(settings.deviceName);
    if (settings.deviceName.empty() || settings.deviceName.size() > kMaximumDeviceNameBytes || !utf8) {
        std::printf("Error: the device name must be 1 to %zu bytes of UTF-8 text (got %zu bytes%s).\n",
                    kMaximumDeviceNameBytes, settings.deviceName.size(),
                    utf8 ? ""
                         : ", not valid UTF-8 - for a non-ASCII name, set device-name in a config "
                           "file saved as UTF-8");
        return false;
    }

    settings.scNetworkNumber = static_cast<std::uint16_t>(ReadRangedOption(
        argc, argv, "--sc-network-number", 1, 65534, FileOr(file.scNetworkNumber, std::uint16_t{0})));
    settings.deviceInstance = ZyrCommon::ReadDeviceIdOption(
        argc, argv, FileOr(file.deviceId, settings.deviceInstance));
    if (file.dccPassword) {
        settings.dccPassword = *file.dccPassword;
    }
    if (file.httpUploadToken) {
        settings.uploadToken = *file.httpUploadToken;
    }

    scPortIsDefault = !file.scPort && ReadStringOption(argc, argv, "--sc-port").empty();
    settings.scPort = ReadPortOption(argc, argv, "--sc-port", FileOr(file.scPort, kDefaultScPort));

    ApplyText(argc, argv, "--sc-cert-dir", file.scCertDir, settings.certDir);
    if (settings.certDir.empty()) {
        std::fprintf(stderr,
                     "Error: the certificate folder (--sc-cert-dir / sc-cert-dir) is empty. Use "
                     "\".\" for the current folder.\n");
        return false;
    }
    ApplyText(argc, argv, "--ip-address", file.ipAddress, settings.ipAddress);
    return true;
}

void ApplyConnectionOptions(int argc, const char* const argv[], const ConfigFileValues& file,
                            HubSettings& settings) {
    ApplyText(argc, argv, "--sc-hub-uri", file.scHubUri, settings.hubUri);
    ApplyText(argc, argv, "--sc-failover-uri", file.scFailoverUri, settings.failoverUri);

    settings.maxHubConnections = ReadPortOption(
        argc, argv, "--sc-max-hub-connections",
        FileOr(file.scMaxHubConnections, kDefaultMaxHubConnections));
    settings.rateLimitPerAddress = ReadU16Option(
        argc, argv, "--sc-rate-limit", FileOr(file.scRateLimit, kDefaultRateLimitPerAddress));
    settings.rateLimitTotal = ReadU16Option(argc, argv, "--sc-rate-limit-total",
                                            FileOr(file.scRateLimitTotal, kDefaultRateLimitTotal));
    settings.acceptHubWithoutHello = ReadOnOffOption(
        argc, argv, "--sc-accept-hub-without-hello", FileOr(file.scAcceptHubWithoutHello, false));
    settings.acceptDeviceWithoutHello =
        ReadOnOffOption(argc, argv, "--sc-accept-device-without-hello",
                        FileOr(file.scAcceptDeviceWithoutHello, false));

    settings.httpPort =
        ReadPortOption(argc, argv, "--http-port", FileOr(file.httpPort, kDefaultHttpPort));
    std::string bind = ReadStringOption(argc, argv, "--http-bind");
    if (!bind.empty()) {
        settings.httpBind = std::move(bind);
    } else if (file.httpBind && !file.httpBind->empty()) {
        settings.httpBind = *file.httpBind;
    }
    settings.httpTls = ReadOnOffOption(argc, argv, "--http-tls", FileOr(file.httpTls, settings.httpTls));
    ApplyText(argc, argv, "--http-tls-cert", file.httpTlsCert, settings.httpTlsCert);
    ApplyText(argc, argv, "--http-tls-key", file.httpTlsKey, settings.httpTlsKey);

    settings.checkForUpdates =
        !HasFlag(argc, argv, "--no-update-check") && FileOr(file.checkForUpdates, true);
}

std::string ResolveUpdateBaseUrl(const char* environmentValue, std::string_view builtInUrl) {
    std::string url = environmentValue != nullptr && environmentValue[0] != '\0'
                          ? std::string(environmentValue)
                          : std::string(builtInUrl);
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    return url;
}

}  // namespace ZyrSc
