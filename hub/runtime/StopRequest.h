#pragma once

namespace ZyrSc {

// The stop flag of the process: set once a stop was requested (Ctrl+C,
// SIGINT, SIGTERM, or the service manager's stop or shutdown request) and
// never cleared. The main loop reads it each pass.

// Sets the stop flag; safe in a signal handler and from any thread.
void RequestStop();
bool StopRequested();

// A hang-up of a service, or of a hub without a terminal: the log file is to
// be opened again. Safe in a signal handler.
void RequestLogReopen();
// True once after each request.
bool TakeLogReopenRequest();

// The hub runs under the service manager (--service): no console password
// prompt, no browser, no console keys.
bool IsRunningAsService();
// Set once, before the service dispatcher starts.
void SetRunningAsService();

}  // namespace ZyrSc
