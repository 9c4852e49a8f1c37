#include "hub/runtime/HubLogFile.h"

#include "hub/log/LogFile.h"
#include "hub/runtime/ConsoleSetup.h"

namespace ZyrSc {

namespace {

constexpr unsigned kMegabyteShift = 20;

}  // namespace

bool OpenHubLogFile(const HubSettings& settings, LogSink& log) {
    if (settings.logFile.empty()) {
        return false;
    }
    const std::uint64_t maximumSize = std::uint64_t{settings.logMaxSizeMb} << kMegabyteShift;
    if (!StartLogFile(settings.logFile, maximumSize, settings.logMaxFiles)) {
        return false;
    }
    ApplyColourAfterRedirect();
    log.Line(kLogInfo, "logging to \"%s\" too (rotated at %u MB, %u old file(s) kept)", settings.logFile.c_str(),
             settings.logMaxSizeMb, settings.logMaxFiles);
    return true;
}

}  // namespace ZyrSc
