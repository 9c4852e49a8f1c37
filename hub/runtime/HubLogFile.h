#pragma once

#include "hub/log/LogSink.h"
#include "hub/runtime/HubSettings.h"

namespace ZyrSc {

// The start-up's log file: when settings.logFile is set, the process's
// output also goes to that file, rotated at logMaxSizeMb with logMaxFiles
// old files kept, and the log tells where the file is. False when no file is
// set or it could not be started (the reason is on standard error); the hub
// then goes on with the console alone.
bool OpenHubLogFile(const HubSettings& settings, LogSink& log);

// A hang-up (SIGHUP) of a service: the log file is opened again at its path,
// so that the lines from now on go to a new file once another program (as
// logrotate does) has moved the old one away. The log says so, in the new
// file.
void ReopenHubLogFile(LogSink& log);

}  // namespace ZyrSc
