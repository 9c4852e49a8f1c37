/*
 * Fills the hub's settings one option at a time from the command line, the configuration file and
 * the value already standing. Apply looks up the option's record, refuses a bad command-line value
 * with an error line, then lets Resolve choose the source. The public functions run this over
 * groups of options and add the checks that need a resolved value or two settings together. They
 * return false at the first refusal, and settings resolved before it keep their new values, so a
 * caller should not go on with the record after a false.
 */
#include "hub/runtime/SettingsResolution.h"

#include <algorithm>
#include <initializer_list>
#include <thread>
#include <type_traits>

#include "common/OptionScan.h"
#include "hub/log/LogText.h"
#include "hub/runtime/CommandLine.h"
#include "hub/runtime/HubOption.h"
#include "hub/runtime/TextFunctions.h"

namespace ZyrSc {

namespace {

template <typename T>
T FileOr(const std::optional<T>& fileValue, T standing) {
    return fileValue ? *fileValue : standing;
}

// One setting: the command line's value, else the file's value, else what
// stands (the default, for the record the start-up fills). An empty text on
// the command line counts as not given. The command line's values have been
// checked (RefuseInvalidValue); the first one counts.
template <typename T>
void Resolve(const HubOptionInfo& option, int argc, const char* const argv[], const std::optional<T>& fileValue,
             T& setting) {
    const char* name = option.commandLine;
    if constexpr (std::is_same_v<T, std::string>) {
        // A secret is not read from the command line at all, so only the file or the standing
        // value can supply it. An empty text in the file replaces the standing value, except for a
        // listen address, where it counts as not given.
        std::string given = option.kind == OptionKind::Secret ? std::string() : ReadStringOption(argc, argv, name);
        if (!given.empty()) {
            setting = std::move(given);
        } else if (fileValue && (option.check != OptionCheck::ListenAddress || !fileValue->empty())) {
            setting = *fileValue;
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        // An OffFlag option can only switch off: a standing true with the flag present gives
        // false, and a standing false stays false without it. Other switches get the file's value
        // as the fallback for when the command line says nothing.
        const bool standing = FileOr(fileValue, setting);
        setting = option.check == OptionCheck::OffFlag ? !HasFlag(argc, argv, name) && standing
                                                       : ReadOnOffOption(argc, argv, name, standing);
    } else {
        setting = FileOr(fileValue, setting);
        // Returning true ends the scan, so with 5 given first and 7 later the setting becomes 5.
        // The cast does no range check of its own and relies on RefuseInvalidValue having run
        // before.
        ZyrCommon::ForEachOptionValue(argc, argv, name, [&](const char* text) {
            setting = static_cast<T>(ReadOptionValue(option, text).number);
            return true;
        });
    }
}

// Every value the command line gives `option` is one it takes (an empty
// text of a text option counts as not given): else false after the error
// line that says what is wanted. The device name is checked once resolved.
bool RefuseInvalidValue(const HubOptionInfo& option, int argc, const char* const argv[], LogSink& log) {
    if (!TakesValue(option) || option.kind == OptionKind::Secret || option.check == OptionCheck::TextUnlessEmpty) {
        return true;
    }
    // The callback returns true to stop at a bad value, which the negation turns into a refusal.
    // An accepted value has an empty `wanted` and lets the scan go on, so a bad second occurrence
    // is refused even though only the first would be used.
    return !ZyrCommon::ForEachOptionValue(argc, argv, option.commandLine, [&](const char* text) {
        const OptionValue value = ReadOptionValue(option, text);
        if (value.wanted.empty()) {
            return false;
        }
        // The value is escaped and cut to a limit, so control characters or a very long argument
        // cannot disturb the log.
        log.Line(kLogError, "invalid %s \"%s\" (want %s).", option.commandLine,
                 EscapeForLog(text, kShownValueLimit).c_str(), value.wanted.c_str());
        return true;
    });
}

bool Apply(HubOption id, int argc, const char* const argv[], const ConfigFileValues& file, HubSettings& settings,
           LogSink& log) {
    const HubOptionInfo& option = OptionInfo(id);
    if (!RefuseInvalidValue(option, argc, argv, log)) {
        return false;
    }
    switch (id) {
// Each settings row of the included table becomes one case that pairs the field of the file with
// the member of the settings. Resolve deduces one type from both, so a row whose two types differ
// does not compile. An id without such a row reaches the default and changes nothing.
#define ZYR_HUB_SETTING(Id, CommandLine, FileKey, Kind, Check, Type, Field, Minimum, Maximum, Member, Default, Value, \
                        Group, Layout, Help)                                                                          \
    case HubOption::Id:                                                                                               \
        Resolve(option, argc, argv, file.Field, settings.Member);                                                     \
        break;
#include "hub/runtime/HubOptions.def"
        default:
            break;
    }
    return true;
}

bool ApplyAll(std::initializer_list<HubOption> ids, int argc, const char* const argv[], const ConfigFileValues& file,
              HubSettings& settings, LogSink& log) {
    for (HubOption id : ids) {
        if (!Apply(id, argc, argv, file, settings, log)) {
            return false;
        }
    }
    return true;
}

// The device name refused: empty, too long or not UTF-8.
void RefuseDeviceName(const std::string& name, bool utf8, LogSink& log) {
    const HubOptionInfo& option = OptionInfo(HubOption::DeviceName);
    // The length is counted in bytes, not characters: "Zürich" has six letters but takes seven
    // bytes in UTF-8.
    log.Line(kLogError, "the device name must be %u to %u bytes of UTF-8 text (got %zu bytes%s).", option.minimum,
             option.maximum, name.size(),
             utf8 ? "" : ", not valid UTF-8 - for a non-ASCII name, set device-name in a config file saved as UTF-8");
}

}  // namespace

bool ApplyLogFileOptions(int argc, const char* const argv[], const ConfigFileValues& file, HubSettings& settings,
                         LogSink& log) {
    return Apply(HubOption::LogFile, argc, argv, file, settings, log) &&
           ApplyAll({HubOption::LogMaxSizeMb, HubOption::LogMaxFiles}, argc, argv, file, settings, log);
}

bool CheckCommandLineOnlyValues(int argc, const char* const argv[], LogSink& log) {
    // Options without a file key are picked out here for the check alone; nothing is stored. Those
    // that also have no check are passed over.
    for (const HubOptionInfo& option : kHubOptions) {
        if (option.fileKey[0] == '\0' && option.check != OptionCheck::None &&
            !RefuseInvalidValue(option, argc, argv, log)) {
            return false;
        }
    }
    return true;
}

// Finds the folder without a settings record, starting from the default. It neither validates nor
// logs, so an empty text from the file can come back as an empty folder; ApplyDeviceOptions
// refuses that case.
std::string ResolveCertFolder(int argc, const char* const argv[], const ConfigFileValues& file) {
    std::string folder = kDefaultCertDir;
    Resolve(OptionInfo(HubOption::ScCertDir), argc, argv, file.scCertDir, folder);
    return folder;
}

bool ApplyDeviceOptions(int argc, const char* const argv[], const ConfigFileValues& file, HubSettings& settings,
                        bool& scPortIsDefault, LogSink& log) {
    const char* nameOption = CommandLineName(HubOption::DeviceName);
    // Resolve would take an empty name as not given and quietly use the one from the file, so an
    // empty name on the command line is refused here, before it is resolved.
    if (ZyrCommon::ForEachOptionValue(argc, argv, nameOption, [](const char* text) { return text[0] == '\0'; })) {
        RefuseDeviceName("", true, log);
        return false;
    }
    Apply(HubOption::DeviceName, argc, argv, file, settings, log);
    // Checked after resolving, so that a name from the file or the default has to meet the same
    // limits as one from the command line.
    if (!ReadOptionValue(OptionInfo(HubOption::DeviceName), settings.deviceName).wanted.empty()) {
        RefuseDeviceName(settings.deviceName, IsValidUtf8(settings.deviceName), log);
        return false;
    }

    if (!ApplyAll({HubOption::ScNetworkNumber, HubOption::DeviceId, HubOption::DccPassword, HubOption::HttpUploadToken,
                   HubOption::CovMultipleMaxReferences},
                  argc, argv, file, settings, log)) {
        return false;
    }

    // Tells whether the port was chosen, not whether it differs from the default: a file that sets
    // the default number still gives false. An empty text on the command line counts as not given,
    // as in Resolve.
    scPortIsDefault = !file.scPort && ReadStringOption(argc, argv, CommandLineName(HubOption::ScPort)).empty();
    if (!ApplyAll({HubOption::ScPort, HubOption::ScCertDir}, argc, argv, file, settings, log)) {
        return false;
    }
    // Resolve skips an empty command-line text, so an empty folder at this point comes from the
    // file or was already standing.
    if (settings.certDir.empty()) {
        log.Line(kLogError,
                 "the certificate folder (--sc-cert-dir / sc-cert-dir) is empty. Use \".\" for the current "
                 "folder.");
        return false;
    }
    Apply(HubOption::IpAddress, argc, argv, file, settings, log);
    return true;
}

bool ApplyConnectionOptions(int argc, const char* const argv[], const ConfigFileValues& file, HubSettings& settings,
                            LogSink& log) {
    if (!ApplyAll({HubOption::ScHubUri, HubOption::ScFailoverUri, HubOption::ScMaxHubConnections,
                   HubOption::ScMaxConnectionsPerCertificate, HubOption::ScRateLimit, HubOption::ScRateLimitTotal,
                   HubOption::ScIoThreads, HubOption::ScAcceptHubWithoutHello, HubOption::ScAcceptDeviceWithoutHello,
                   HubOption::HttpPort, HubOption::HttpBind, HubOption::HttpTls, HubOption::HttpTlsCert,
                   HubOption::HttpTlsKey, HubOption::CheckForUpdates, HubOption::FeedbackSigningKey},
                  argc, argv, file, settings, log)) {
        return false;
    }
    // The two addresses may come from different sources, so they are compared only once both are
    // resolved: a primary from the file with a failover from the command line passes.
    if (settings.hubUri.empty() && !settings.failoverUri.empty()) {
        log.Line(kLogError,
                 "a failover hub (--sc-failover-uri / sc-failover-uri) is set without a primary hub "
                 "(--sc-hub-uri / sc-hub-uri): the failover is dialled only when the primary cannot be reached.");
        return false;
    }
    // Zero stands for a choice by the number of cores, and is replaced here so that later readers
    // get a real count.
    if (settings.ioThreads == 0) {
        settings.ioThreads = DefaultIoThreads(std::thread::hardware_concurrency());
    }
    return true;
}

std::uint32_t DefaultIoThreads(unsigned cores) {
    // hardware_concurrency may return 0 when the number is unknown, which becomes 1 thread; more
    // cores than the maximum give the maximum.
    return std::clamp<std::uint32_t>(cores, 1, kMaximumIoThreads);
}

std::string ResolveUpdateBaseUrl(const char* environmentValue, std::string_view builtInUrl) {
    // A variable that is set but empty counts as unset. All trailing slashes are then removed, so
    // "a/b//" becomes "a/b" and a path can be appended with one slash. A value of slashes alone
    // ends up empty and does not fall back to the built-in one.
    std::string url = environmentValue != nullptr && environmentValue[0] != '\0' ? std::string(environmentValue)
                                                                                 : std::string(builtInUrl);
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    return url;
}

}  // namespace ZyrSc
