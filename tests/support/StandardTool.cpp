/*
 * Finds a program's path, runs it through a HubProcess with its output streams merged, and hands
 * back the exit code and output. No arguments, or a failed start, give a ToolRun with no exit code
 * and no output; the wait for the end is limited to 60 seconds.
 */
#include "tests/support/StandardTool.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "tests/support/HubProcess.h"

namespace ZyrTest {
namespace {

// The program's path: the name itself when it holds a "/", else the first
// executable of that name along PATH.
std::string ProgramPath(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return name;
    }
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        // An empty PATH entry stands for the current folder: with ":/bin" the name zip is tried as
        // "./zip" first, then as "/bin/zip".
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return name;
}

}  // namespace

ToolRun RunStandardTool(const std::vector<std::string>& arguments, const std::string& folder) {
    ToolRun run;
    if (arguments.empty()) {
        return run;
    }
    HubProcess process;
    HubProcessOptions options;
    options.folder = folder;
    options.mergeStreams = true;
    if (!process.Start(ProgramPath(arguments.front()), {arguments.begin() + 1, arguments.end()}, options)) {
        return run;
    }
    run.exitCode = process.WaitForExit(std::chrono::seconds(60));
    run.output = process.Output();
    return run;
}

}  // namespace ZyrTest
