#pragma once

#include "platform/Console.h"
#include "platform/ServiceAccounts.h"
#include "platform/ServiceManager.h"
#include "platform/StopSignals.h"

namespace ZyrSc {

// The hub as a service of the system's service manager: install and remove
// it, and run under it.
inline constexpr const char* kServiceName = "BACnetSCHub";
inline constexpr const char* kServiceDescription =
    "BACnet Secure Connect hub built on the Zyr BACnet Stack. See the manual for configuration.";
// The system account (user and group) the service runs as, where the system
// gives services accounts of their own.
inline constexpr const char* kServiceAccount = "bacnet-sc-hub";

// The function that runs the hub: main's arguments in, the exit code out.
using RunFunction = int (*)(int argc, const char* const argv[]);

// Handles --install-service (looked for first) or --uninstall-service:
// true with the exit code set when one of them was given, false when
// neither was.
bool HandleServiceCommands(int argc, const char* const argv[], int& exitCode);
bool HandleServiceCommands(ZyrPlatform::ServiceManager& manager, ZyrPlatform::ServiceAccounts& accounts, int argc,
                           const char* const argv[], int& exitCode);

// Installs the service to start this program with --service and the
// absolute path of the --config file (which must be there and parse), in
// the folder of that file, once the network is up; restarts after failures
// but a configuration error. The service runs as kServiceAccount (made when
// missing), which is given its certificate folder and its log file's folder
// (made when missing; a folder the system shares is refused) and may read
// the --config file; it is confined to writing those folders, and it stops
// being restarted after 5 starts in 10 minutes. A program the service could
// not start (one in a temporary folder, which it does not see, or in the
// users' home folders) is refused, and so is a file or folder of the hub in
// a temporary folder. Nothing is installed when the account or its files
// cannot be set up. Every other
// option of the command line is warned about: the service does not get it.
// The exit code.
int InstallService(ZyrPlatform::ServiceManager& manager, ZyrPlatform::ServiceAccounts& accounts, int argc,
                   const char* const argv[]);

// Has SIGINT and SIGTERM request a stop, and SIGHUP a stop when the hub runs
// in a terminal (the terminal closed; nothing under nohup) or the log file's
// reopening when it runs without one or as a service; then runs `run` in the
// console, or with --service under the service manager (in the folder of
// the --config file, whose path it gets made absolute), reporting
// stop-pending and stopped, and running once `run` calls
// ReportServiceStarted. The result of `run`, or 1 when the process was not
// started by the service manager.
int RunAsServiceOrConsole(int argc, const char* const argv[], RunFunction run);
int RunAsServiceOrConsole(ZyrPlatform::ServiceManager& manager, ZyrPlatform::StopSignals& signals,
                          ZyrPlatform::Console& console, int argc, const char* const argv[], RunFunction run);

// Tells the service manager, once, that the service has started (its
// start-up is done); nothing when not running as a service.
void ReportServiceStarted();

}  // namespace ZyrSc
