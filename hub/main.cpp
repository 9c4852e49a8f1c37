// The hub program: checks the command line, installs or removes the service
// when asked to, and otherwise runs the hub in the console or under the
// service manager.
#include "hub/runtime/CommandLine.h"
#include "hub/runtime/ExitCodes.h"
#include "hub/runtime/HubService.h"
#include "hub/runtime/RunHub.h"

int main(int argc, char* argv[]) {
    const char* const* arguments = argv;
    if (!ZyrSc::ValidateCommandLine(argc, arguments)) {
        return ZyrSc::kExitConfigurationError;
    }
    int exitCode = 0;
    if (ZyrSc::HandleServiceCommands(argc, arguments, exitCode)) {
        return exitCode;
    }
    return ZyrSc::RunAsServiceOrConsole(argc, arguments, ZyrSc::RunHub);
}
