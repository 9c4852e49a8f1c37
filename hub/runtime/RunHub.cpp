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
#include "hub/host/HubDeviceUuid.h"
#include "hub/host/StackApi.h"
#include "hub/host/StackLogLineSink.h"
#include "hub/log/ConsoleLog.h"
#include "hub/log/KeyLogFile.h"
#include "hub/log/LogFile.h"
#include "hub/log/ScEventRing.h"
#include "hub/runtime/AdapterResolution.h"
#include "hub/runtime/CertificateCommand.h"
#include "hub/runtime/CommandLine.h"
#include "hub/runtime/ConfigFile.h"
#include "hub/runtime/ConsoleSetup.h"
#include "hub/runtime/ExitCodes.h"
#include "hub/runtime/HelpText.h"
#include "hub/runtime/HubLogFile.h"
#include "hub/runtime/HubOption.h"
#include "hub/runtime/HubService.h"
#include "hub/runtime/HubSettings.h"
#include "hub/runtime/LwsLogEmitter.h"
#include "hub/runtime/OneShotCommands.h"
#include "hub/runtime/RunningHub.h"
#include "hub/runtime/SettingsResolution.h"
#include "hub/runtime/StackApiVersion.h"
#include "hub/runtime/StopRequest.h"
#include "hub/runtime/WindowsVersionWarning.h"
#include "hub/web/HubWebInterface.h"
#include "hub/web/SetupKey.h"
#include "platform/BrokenPipes.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/DurableFiles.h"
#include "platform/FileOwnership.h"
#include "platform/HeapMemory.h"
#include "platform/HostName.h"
#include "platform/HttpClient.h"
#include "platform/NetworkAdapters.h"
#include "platform/RuntimeFiles.h"
#include "platform/ServiceManager.h"
#include "platform/WebBrowser.h"
#include "platform/WindowsVersion.h"

namespace ZyrSc {
namespace {

constexpr const char* kUpdateBaseUrlVariable = "BRENVIK_UPDATE_BASE_URL";

// The stack's log lines into the log while this lives, then to standard output again.
class StackLogLines {
public:
    StackLogLines(StackApi& stack, LogSink& log) : stack_(stack) { stack_.SetLogLineSink(&WriteStackLogLine, &log); }
    ~StackLogLines() { stack_.SetLogLineSink(nullptr, nullptr); }
    StackLogLines(const StackLogLines&) = delete;
    StackLogLines& operator=(const StackLogLines&) = delete;

private:
    StackApi& stack_;
};

// The configuration file named by --config, when there is one; false after
// its error.
bool ReadConfigFile(int argc, const char* const argv[], ConfigFileValues& file, LogSink& log) {
    const std::string path = FindConfigOption(argc, argv);
    if (path.empty() || ParseConfigFile(path, file)) {
        return true;
    }
    log.Line(kLogError, "%s", file.error.c_str());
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
        log.Line(kLogError, "--sc-keylog-file: %s", error.c_str());
        return false;
    }
    // The key log's opening has said that it is on.
    return true;
}

// Everything the start-up resolves before the hub's parts are made, with
// the steady time of the start in `startNs`. The exit code when the program
// ends here, else nothing.
std::optional<int> ResolveSettings(int argc, const char* const argv[], const ConfigFileValues& file,
                                   HubSettings& settings, WebInterface& web, LogSink& log, std::int64_t& startNs) {
    if (!ApplyLogFileOptions(argc, argv, file, settings, log) || !CheckCommandLineOnlyValues(argc, argv, log)) {
        return kExitConfigurationError;
    }
    const OneShotServices oneShot{log,
                                  ZyrPlatform::ProcessConsole(),
                                  ZyrPlatform::ProcessDurableFiles(),
                                  ZyrPlatform::ProcessClock(),
                                  ZyrPlatform::ProcessNetworkAdapters(),
                                  ZyrPlatform::ComputerHostName(),
                                  !IsRunningAsService(),
                                  ZyrPlatform::ProcessFileOwnership()};
    OneShotInput oneShotInput;
    const std::string certDir = ResolveCertFolder(argc, argv, file);
    if (const std::optional<int> ended = PrepareOneShotCommand(argc, argv, certDir, oneShot, oneShotInput)) {
        return ended;
    }
    if (const std::optional<int> ended = RefuseRunAsAdministrator(argc, argv, certDir, oneShot.ownership, log)) {
        return ended;
    }
    OpenHubLogFile(settings, log);
    bool scPortIsDefault = false;
    if (!ApplyDeviceOptions(argc, argv, file, settings, scPortIsDefault, log) ||
        !ApplyAdapterChoice(ZyrPlatform::ProcessNetworkAdapters(), settings, log)) {
        return kExitConfigurationError;
    }
    if (const std::optional<int> ended =
            RunOneShotCommand(argc, argv, settings, file.scKeyPassword.value_or(""), oneShot, oneShotInput)) {
        return ended;
    }
    if (!OpenTlsKeyLog(argc, argv, log) || !ApplyConnectionOptions(argc, argv, file, settings, log)) {
        return kExitConfigurationError;
    }
    settings.updateBaseUrl = ResolveUpdateBaseUrl(std::getenv(kUpdateBaseUrlVariable), web.DefaultUpdateBaseUrl());

    for (const std::string& line :
         ZyrCommon::VersionBannerLines(settings.productName.c_str(), settings.productVersion.c_str())) {
        log.Line(kLogInfo, "%s", line.c_str());
    }
    WarnAboutWindowsVersion(ZyrPlatform::ProcessWindowsVersion(), log);
    settings.startTime = std::chrono::steady_clock::now();
    startNs = ZyrPlatform::ProcessClock().SteadyNanoseconds();
    RegisterLwsLogEmitter();
    ReadLocalAdapter(ZyrPlatform::ProcessNetworkAdapters(), settings, log);
    settings.acceptUri = "wss://0.0.0.0:" + std::to_string(settings.scPort) + "/";
    const std::optional<std::string> program = ZyrPlatform::ProcessServiceManager().ProgramPath();
    settings.certificateCommand =
        CertificateCommand(program.value_or(argc > 0 ? argv[0] : kProgramName), FindConfigOption(argc, argv), settings);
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
    // Every line goes out as it is written, to a terminal, a pipe or a file;
    // the C runtime of Windows buffers standard error too when it is none.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    ZyrPlatform::IgnoreBrokenPipes();
    InitConsole();
    if (!CheckStackApiVersion()) {
        std::fprintf(stderr, "Error: failed to load the Zyr BACnet Stack: %s\n", GetStackApiVersionError().c_str());
        return kExitFailure;
    }
    StackApi& stack = ProcessStackApi();
    HubSettings& settings = Settings();
    settings.stackVersion = FormatStackVersion(stack);
    // From here on the stack's lines are log lines like the hub's.
    const StackLogLines stackLines(stack, ProcessLog());
    ZyrCommon::SetStackApiVersionSource([&stack] {
        return ZyrCommon::StackApiVersion{stack.GetAPIMajorVersion(), stack.GetAPIMinorVersion(),
                                          stack.GetAPIPatchVersion(), 0};
    });
    if (const std::optional<int> answered = AnswerHelpOrVersion(argc, argv)) {
        return *answered;
    }

    LogSink& log = ProcessLog();
    ConfigFileValues file;
    if (!ReadConfigFile(argc, argv, file, log)) {
        return kExitConfigurationError;
    }
    HubWebInterface web(HubWebInterface::Services{log, ZyrPlatform::ProcessClock(), ProcessKeyLog(),
                                                  ZyrPlatform::ProcessHttpClient(), ZyrPlatform::ProcessWebBrowser(),
                                                  ZyrPlatform::ProcessRuntimeFiles(), ZyrPlatform::ProcessConsole(),
                                                  ZyrPlatform::ProcessWindowsVersion(), ZyrPlatform::ProcessHeap(),
                                                  IsRunningAsService(), ZyrPlatform::ComputerHostName()});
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
                                      IsRunningAsService(),
                                      [] { ReportServiceStarted(); },
                                      [] { return TakeLogReopenRequest(); },
                                      [&log] { ReopenHubLogFile(log); }};
    auto hub = std::make_unique<RunningHub>(settings, paths, services, file.scKeyPassword.value_or(""));
    hub->PrepareCertificates();
    if (StopRequested()) {
        // Stopped at the key password's prompt: nothing else starts, and the
        // key stayed locked, so BACnet/SC could not have listened.
        hub.reset();
        log.Line(kLogWarning, "stopped before BACnet/SC could start - exit status %d", kExitUnavailable);
        log.Line(kLogInfo, "FYI: stopped.");
        CloseLogFile();
        return kExitUnavailable;
    }
    if (!hub->CreateDevice()) {
        return kExitFailure;
    }
    // Made once the certificate folder is there (CreateDevice makes it when missing).
    const SetupKey setupKey = SetupKey::Load(settings.certDir, ZyrPlatform::ProcessDurableFiles(), CryptoRandomOctets,
                                             log, web.ShowsKeyedAddress());
    web.UseHub(hub->WebParts(setupKey));
    web.Start(settings);
    // While the hub runs, the console (per-frame lines included) never holds up its loop.
    ProcessLog().StartBackgroundOutput();
    hub->Run(startNs);
    const ScListenerStatus listener = hub->Transport().ListenerStatus();

    web.Stop();
    // The hub's connections close before the last line, so that what they
    // print reaches the log file too.
    hub.reset();
    ProcessLog().StopBackgroundOutput();
    int exitCode = kExitStopped;
    if (!listener.listening && !listener.failure.empty()) {
        exitCode = kExitUnavailable;
        // The listener's own line has said why.
        log.Line(kLogWarning,
                 "BACnet/SC was not listening when the hub stopped (see the BACnet/SC line above) - exit status %d",
                 exitCode);
    }
    log.Line(kLogInfo, "FYI: stopped.");
    CloseLogFile();
    return exitCode;
}

}  // namespace ZyrSc
