#include "hub/runtime/SettingsResolution.h"

#include <cstdio>
#include <initializer_list>
#include <type_traits>

#include "common/DeviceIdOption.h"
#include "hub/runtime/CommandLine.h"
#include "hub/runtime/HubOption.h"
#include "hub/runtime/TextFunctions.h"

namespace ZyrSc {

namespace {

template <typename T>
T FileOr(const std::optional<T>& fileValue, T standing) {
    return fileValue ? *fileValue : standing;
}

// One setting: a valid command-line value, else the file's value, else what
// stands (the default, for the record the start-up fills). An empty text on
// the command line counts as not given; the numeric readers fall back to the
// file's value and name it in their warning.
template <typename T>
void Resolve(const HubOptionInfo& option, int argc, const char* const argv[],
             const std::optional<T>& fileValue, T& setting) {
    const char* name = option.commandLine;
    if constexpr (std::is_same_v<T, std::string>) {
        std::string given =
            option.kind == OptionKind::Secret ? std::string() : ReadStringOption(argc, argv, name);
        if (!given.empty()) {
            setting = std::move(given);
        } else if (fileValue &&
                   (option.check != OptionCheck::TextDefaultWhenEmpty || !fileValue->empty())) {
            setting = *fileValue;
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        const bool standing = FileOr(fileValue, setting);
        setting = option.check == OptionCheck::OffFlag ? !HasFlag(argc, argv, name) && standing
                                                       : ReadOnOffOption(argc, argv, name, standing);
    } else {
        const T standing = FileOr(fileValue, setting);
        switch (option.check) {
            case OptionCheck::DeviceId:
                setting = static_cast<T>(ZyrCommon::ReadDeviceIdOption(argc, argv, standing));
                break;
            case OptionCheck::UnsignedNumber:
                setting = static_cast<T>(ReadRangedOption(argc, argv, name, option.minimum,
                                                          option.maximum, static_cast<int>(standing)));
                break;
            case OptionCheck::SignedNumber:
                setting = static_cast<T>(ReadSignedRangedOption(
                    argc, argv, name, static_cast<long>(option.minimum),
                    static_cast<long>(option.maximum), static_cast<std::uint16_t>(standing)));
                break;
            default:
                break;
        }
    }
}

void Apply(HubOption id, int argc, const char* const argv[], const ConfigFileValues& file,
           HubSettings& settings) {
    const HubOptionInfo& option = OptionInfo(id);
    switch (id) {
#define ZYR_HUB_SETTING(Id, CommandLine, FileKey, Kind, Check, Type, Field, Minimum, Maximum, \
                        Member, Default, Value, Group, Layout, Help)                          \
    case HubOption::Id:                                                                       \
        Resolve(option, argc, argv, file.Field, settings.Member);                             \
        break;
#include "hub/runtime/HubOptions.def"
        default:
            break;
    }
}

void ApplyAll(std::initializer_list<HubOption> ids, int argc, const char* const argv[],
              const ConfigFileValues& file, HubSettings& settings) {
    for (HubOption id : ids) {
        Apply(id, argc, argv, file, settings);
    }
}

}  // namespace

void ApplyLogFileOptions(int argc, const char* const argv[], const ConfigFileValues& file,
                         HubSettings& settings) {
    Apply(HubOption::LogFile, argc, argv, file, settings);
    if (settings.logFile.empty()) {
        return;
    }
    ApplyAll({HubOption::LogMaxSizeMb, HubOption::LogMaxFiles}, argc, argv, file, settings);
}

bool ApplyDeviceOptions(int argc, const char* const argv[], const ConfigFileValues& file,
                        HubSettings& settings, bool& scPortIsDefault) {
    Apply(HubOption::DeviceName, argc, argv, file, settings);
    const HubOptionInfo& name = OptionInfo(HubOption::DeviceName);
    const bool utf8 = IsValidUtf8(settings.deviceName);
    if (settings.deviceName.size() < name.minimum || settings.deviceName.size() > name.maximum ||
        !utf8) {
        std::printf("Error: the device name must be %u to %u bytes of UTF-8 text (got %zu bytes%s).\n",
                    name.minimum, name.maximum, settings.deviceName.size(),
                    utf8 ? ""
                         : ", not valid UTF-8 - for a non-ASCII name, set device-name in a config "
                           "file saved as UTF-8");
        return false;
    }

    ApplyAll({HubOption::ScNetworkNumber, HubOption::DeviceId, HubOption::DccPassword,
              HubOption::HttpUploadToken},
             argc, argv, file, settings);

    scPortIsDefault =
        !file.scPort && ReadStringOption(argc, argv, CommandLineName(HubOption::ScPort)).empty();
    ApplyAll({HubOption::ScPort, HubOption::ScCertDir}, argc, argv, file, settings);
    if (settings.certDir.empty()) {
        std::fprintf(stderr,
                     "Error: the certificate folder (--sc-cert-dir / sc-cert-dir) is empty. Use "
                     "\".\" for the current folder.\n");
        return false;
    }
    Apply(HubOption::IpAddress, argc, argv, file, settings);
    return true;
}

void ApplyConnectionOptions(int argc, const char* const argv[], const ConfigFileValues& file,
                            HubSettings& settings) {
    ApplyAll({HubOption::ScHubUri, HubOption::ScFailoverUri, HubOption::ScMaxHubConnections,
              HubOption::ScRateLimit, HubOption::ScRateLimitTotal,
              HubOption::ScAcceptHubWithoutHello, HubOption::ScAcceptDeviceWithoutHello,
              HubOption::HttpPort, HubOption::HttpBind, HubOption::HttpTls, HubOption::HttpTlsCert,
              HubOption::HttpTlsKey, HubOption::CheckForUpdates},
             argc, argv, file, settings);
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
