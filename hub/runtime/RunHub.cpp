#include "hub/runtime/RunHub.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "common/BipPacket.h"
#include "common/VersionBanner.h"
#include "hub/certs/CertLayout.h"
#include "hub/host/StackApi.h"
#include "hub/log/ConsoleLog.h"
#include "hub/log/KeyLogFile.h"
#include "hub/log/LogFile.h"
#include "hub/log/ScEventRing.h"
#include "hub/runtime/AdapterResolution.h"
#include "hub/runtime/CommandLine.h"
#include "hub/runtime/ConfigFile.h"
#include "hub/runtime/ConsoleSetup.h"
#include "hub/runtime/HelpText.h"
#include "hub/runtime/HubLogFile.h"
#include "hub/runtime/HubOption.h"
#include "hub/runtime/HubSettings.h"
#include "hub/runtime/LwsLogEmitter.h"
#include "hub/runtime/OneShotCommands.h"
#include "hub/runtime/RunningHub.h"
#include "hub/runtime/SettingsResolution.h"
#include "hub/runtime/StackApiVersion.h"
#include "hub/runtime/StopRequest.h"
#include "hub/runtime/WindowsVersionWarning.h"
#include "platform/BrokenPipes.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/DurableFiles.h"
#include "platform/NetworkAdapters.h"
#include "platform/WindowsVersion.h"

namespace ZyrSc {
namespace {

constexpr const char* kUpdateBaseUrlVariable = "BRENVIK_UPDATE_BASE_URL";

// The configuration file named by --config, when there is one; false after
// its error.
bool ReadConfigFile(int argc, const char* const argv[], ConfigFileValues& file) {
    const std::string path = FindConfigOption(argc, argv);
    if (path.empty() || ParseConfigFile(path, file)) {
        return true;
    }
    if (!file.error.empty()) {
        std::fprintf(stderr, "Error: %s\n", file.error.c_str());
    } else {
        std::fprintf(stderr, "Error: could not open --config file \"%s\".\n", path.c_str());
    }
    return false;
}

// The TLS key log of --sc-keylog-file, when one is given; false after its error.
bool OpenTlsKeyLog(int argc, const char* const argv[], LogSink& log) {
    const std::string path = ReadStringOption(argc, argv, CommandLineName(HubOption::ScKeylogFile));
    if (path.empty()) {
        return true;
    }
    std::string error;
    if (!OpenKeyLog(path, error)) {
        std::fprintf(stderr, "Error: --sc-keylog-file: %s\n", error.c_str());
        return false;
    }
    log.Line(kLogWarning,
             "TLS KEY LOG ON: the session secrets of every BACnet/SC connection are written to \"%s\". Anyone with "
             "this file and a packet capture can read that traffic - use it for debugging only, then delete the "
             "file.",
             path.c_str());
    return true;
}

// Everything the start-up resolves before the hub's parts are made, with
// the steady time of the start in `startNs`. The exit code when the program
// ends here, else nothing.
std::optional<int> ResolveSettings(int argc, const char* const argv[], const ConfigFileValues& file,
                                   HubSettings& settings, WebInterface& web, LogSink& log, std::int64_t& startNs) {
    ApplyLogFileOptions(argc, argv, file, settings);
    OpenHubLogFile(settings, log);
    bool scPortIsDefault = false;
    if (!ApplyDeviceOptions(argc, argv, file, settings, scPortIsDefault) ||
        !ApplyAdapterChoice(ZyrPlatform::ProcessNetworkAdapters(), settings, log)) {
        return 1;
    }
    if (const std::optional<int> oneShot = RunOneShotCommand(argc, argv)) {
        return oneShot;
    }
    if (!OpenTlsKeyLog(argc, argv, log)) {
        return 1;
    }
    ApplyConnectionOptions(argc, argv, file, settings);
    settings.updateBaseUrl = ResolveUpdateBaseUrl(std::getenv(kUpdateBaseUrlVariable), web.DefaultUpdateBaseUrl());

    ZyrCommon::PrintVersionBanner(settings.productName.c_str(), settings.productVersion.c_str());
    WarnAboutWindowsVersion(ZyrPlatform::ProcessWindowsVersion(), log);
    settings.startTime = std::chrono::steady_clock::now();
    startNs = ZyrPlatform::ProcessClock().SteadyNanoseconds();
    RegisterLwsLogEmitter();
    ReadLocalAdapter(ZyrPlatform::ProcessNetworkAdapters(), settings, log);
    settings.acceptUri = "wss://0.0.0.0:" + std::to_string(settings.scPort) + "/";
    if (scPortIsDefault) {
        log.Line(kLogInfo,
                 "BACnet/SC port %u (the default; before 1.5.0 it was 47819 - set sc-port = 47819 or --sc-port 47819 "
                 "if your devices still use that)",
                 static_cast<unsigned>(settings.scPort));
    }
    return std::nullopt;
}

}  // namespace

int RunHub(int argc, const char* const argv[]) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    ZyrPlatform::IgnoreBrokenPipes();
    InitConsole();
    if (!CheckStackApiVersion()) {
        std::fprintf(stderr, "Error: failed to load the Zyr BACnet Stack: %s\n", GetStackApiVersionError().c_str());
        return 1;
    }
    ZyrCommon::ReadXmlLogOptions(argc, argv);
    StackApi& stack = ProcessStackApi();
    HubSettings& settings = Settings();
    settings.stackVersion = FormatStackVersion(stack);
    ZyrCommon::SetStackApiVersionSource([&stack] {
        return ZyrCommon::StackApiVersion{stack.GetAPIMajorVersion(), stack.GetAPIMinorVersion(),
                                          stack.GetAPIPatchVersion(), 0};
    });
    if (const std::optional<int> answered = AnswerHelpOrVersion(argc, argv)) {
        return *answered;
    }

    ConfigFileValues file;
    if (!ReadConfigFile(argc, argv, file)) {
        return 1;
    }
    LogSink& log = ProcessLog();
    NoWebInterface web;
    std::int64_t startNs = 0;
    if (const std::optional<int> ended = ResolveSettings(argc, argv, file, settings, web, log, startNs)) {
        return *ended;
    }

    const ZyrPlatform::Clock& clock = ZyrPlatform::ProcessClock();
    const CertLayout::HubCertPaths paths = CertLayout::ResolveHubCertPaths(settings.certDir, settings.deviceInstance);
    CertLayout::LogLayout(log, paths, settings.certDir);
    const HubProcessServices services{log,
                                      ProcessKeyLog(),
                                      ProcessScEventRing(),
                                      clock,
                                      ZyrPlatform::ProcessConsole(),
                                      ZyrPlatform::ProcessDurableFiles(),
                                      stack,
                                      web,
                                      [] { return StopRequested(); },
                                      IsRunningAsService()};
    auto hub = std::make_unique<RunningHub>(settings, paths, services, file.scKeyPassword.value_or(""));
    hub->PrepareCertificates();
    if (!hub->CreateDevice()) {
        return 1;
    }
    web.Start(settings);
    // While the hub runs, the console (per-frame lines included) never holds up its loop.
    ProcessLog().StartBackgroundOutput();
    hub->Run(startNs);

    web.Stop();
    // The hub's connections close before the last line, so that what they
    // print reaches the log file too.
    hub.reset();
    ProcessLog().StopBackgroundOutput();
    std::printf("FYI: stopped.\n");
    CloseLogFile();
    return 0;
}

}  // namespace ZyrSc
