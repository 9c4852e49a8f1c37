/*
 * Starts the process's one log file from the settings and has it opened again on request; both
 * steps tell the log.
 */
#include "hub/runtime/HubLogFile.h"

#include "hub/log/LogFile.h"

namespace ZyrSc {

namespace {

constexpr unsigned kMegabyteShift = 20;

}  // namespace

bool OpenHubLogFile(const HubSettings& settings, LogSink& log) {
    if (settings.logFile.empty()) {
        return false;
    }
    // Widened to 64 bits before the shift, so that a large setting cannot overflow: 10 MB gives
    // 10485760 bytes.
    const std::uint64_t maximumSize = std::uint64_t{settings.logMaxSizeMb} << kMegabyteShift;
    if (!StartLogFile(settings.logFile, maximumSize, settings.logMaxFiles)) {
        return false;
    }
    log.Line(kLogInfo, "logging to \"%s\" too (rotated at %u MB, %u old file(s) kept)", settings.logFile.c_str(),
             settings.logMaxSizeMb, settings.logMaxFiles);
    return true;
}

void ReopenHubLogFile(LogSink& log) {
    LogFile& file = ProcessLogFile();
    if (!file.Active()) {
        log.Line(kLogInfo, "SIGHUP: there is no log file to open again");
        return;
    }
    // Comes before the message, which would otherwise still go to the old file.
    file.RequestReopen();
    log.Line(kLogInfo, "SIGHUP: opened the log file \"%s\" again", file.Path().c_str());
}

}  // namespace ZyrSc
