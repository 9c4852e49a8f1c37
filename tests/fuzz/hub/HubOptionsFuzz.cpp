// The hub's readers of its options: the configuration file
// (ParseConfigFile), the command line (ValidateCommandLine and the option
// readers) and the settings made from both (the Apply functions). Every
// value they hand on must lie within the bounds they promise.
//
// Input: the configuration file up to the first zero octet, then the
// command-line arguments, each ended by a zero octet (or the input's end).

#include "hub/runtime/CommandLine.h"
#include "hub/runtime/ConfigFile.h"
#include "hub/runtime/HubSettings.h"
#include "hub/runtime/SettingsResolution.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/support/FakeLogSink.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A file of this process for the configuration text, removed at exit.
const std::string& ConfigPath() {
    static const std::string path = [] {
        char name[] = "/tmp/zyr-fuzz-config-XXXXXX";
        const int descriptor = mkstemp(name);
        FUZZ_EXPECT(descriptor >= 0);
        close(descriptor);
        return std::string(name);
    }();
    static const bool removedAtExit = std::atexit([] { std::remove(ConfigPath().c_str()); }) == 0;
    static_cast<void>(removedAtExit);
    return path;
}

bool IsTrimmed(const std::string& text) {
    return text == ZyrSc::Trim(text) && text.find('\n') == std::string::npos;
}

template <typename Number>
void ExpectWithin(const std::optional<Number>& value, unsigned long minimum, unsigned long maximum) {
    FUZZ_EXPECT(!value || (*value >= minimum && *value <= maximum));
}

void CheckFileValues(const ZyrSc::ConfigFileValues& values) {
    ExpectWithin(values.deviceId, 0, 4194302);
    ExpectWithin(values.scNetworkNumber, 1, 65534);
    ExpectWithin(values.logMaxSizeMb, 1, ZyrSc::kMaximumLogMaxSizeMb);
    ExpectWithin(values.logMaxFiles, 0, ZyrSc::kMaximumLogMaxFiles);
    ExpectWithin(values.scPort, 1, 65535);
    ExpectWithin(values.httpPort, 1, 65535);
    ExpectWithin(values.scMaxHubConnections, 1, 65535);
    FUZZ_EXPECT(!values.dccPassword || values.dccPassword->size() <= ZyrSc::kMaximumDccPasswordBytes);
    for (const auto* text :
         {&values.deviceName, &values.logFile, &values.scCertDir, &values.scHubUri, &values.scFailoverUri,
          &values.dccPassword, &values.scKeyPassword, &values.httpUploadToken, &values.httpBind, &values.ipAddress,
          &values.httpTlsCert, &values.httpTlsKey, &values.feedbackSigningKey}) {
        FUZZ_EXPECT(!*text || IsTrimmed(**text));
    }
    FUZZ_EXPECT(!values.deviceName || !values.deviceName->empty());
    FUZZ_EXPECT(!values.logFile || !values.logFile->empty());
}

// The readers of single options, once for each distinct name among the
// arguments, the first kMaxNames of them: each reader scans every argument,
// so that an input costs at most kMaxNames scans of its arguments.
void FuzzOptionReaders(int argc, const char* const argv[]) {
    constexpr std::size_t kMaxNames = 16;
    std::set<std::string_view> names;
    for (int i = 1; i < argc && names.size() < kMaxNames; ++i) {
        if (!names.insert(argv[i]).second) {
            continue;
        }
        const char* name = argv[i];
        static_cast<void>(ZyrSc::HasFlag(argc, argv, name));
        static_cast<void>(ZyrSc::ReadStringOption(argc, argv, name));
        static_cast<void>(ZyrSc::ReadOnOffOption(argc, argv, name, false));
    }
}

void CheckSettings(const ZyrSc::HubSettings& settings, bool deviceApplied) {
    FUZZ_EXPECT(settings.logMaxSizeMb >= 1 && settings.logMaxSizeMb <= ZyrSc::kMaximumLogMaxSizeMb);
    FUZZ_EXPECT(settings.logMaxFiles <= ZyrSc::kMaximumLogMaxFiles);
    FUZZ_EXPECT(settings.maxHubConnections >= 1 && settings.httpPort >= 1);
    if (deviceApplied) {
        FUZZ_EXPECT(!settings.deviceName.empty() && settings.deviceName.size() <= ZyrSc::kMaximumDeviceNameBytes);
        FUZZ_EXPECT(settings.scNetworkNumber <= 65534 && settings.scPort >= 1 && !settings.certDir.empty());
        FUZZ_EXPECT(settings.deviceInstance <= 4194303);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t fileEnd = std::min(input.find('\0'), input.size());
    {
        std::ofstream file(ConfigPath(), std::ios::binary | std::ios::trunc);
        file.write(input.data(), static_cast<std::streamsize>(fileEnd));
    }
    std::vector<std::string> arguments{"hub"};
    for (std::size_t at = fileEnd + 1; at < input.size();) {
        const std::size_t end = std::min(input.find('\0', at), input.size());
        arguments.emplace_back(input.substr(at, end - at));
        at = end + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(arguments.size());

    ZyrSc::ConfigFileValues values;
    const bool parsed = ZyrSc::ParseConfigFile(ConfigPath(), values);
    FUZZ_EXPECT(parsed == values.error.empty());
    CheckFileValues(values);

    static_cast<void>(ZyrSc::ValidateCommandLine(argc, argv.data()));
    static_cast<void>(ZyrSc::FindConfigOption(argc, argv.data()));
    FuzzOptionReaders(argc, argv.data());

    ZyrSc::HubSettings settings;
    // What the settings say goes here rather than to the fuzzer's own log.
    ZyrTest::FakeLogSink log;
    ZyrSc::ApplyLogFileOptions(argc, argv.data(), values, settings, log);
    bool scPortIsDefault = false;
    const bool deviceApplied = ZyrSc::ApplyDeviceOptions(argc, argv.data(), values, settings, scPortIsDefault, log);
    static_cast<void>(ZyrSc::ApplyConnectionOptions(argc, argv.data(), values, settings, log));
    CheckSettings(settings, deviceApplied);
    return 0;
}
