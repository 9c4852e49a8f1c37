#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ZyrTest {

// What a program of the system (zip, unzip, python3) did.
struct ToolRun {
    std::optional<int> exitCode;  // none: it could not be started or did not end
    std::string output;           // its standard output and error
};

// Runs the program named first (looked up along PATH) with the arguments,
// in `folder` (empty: the test's own), and waits for its end.
ToolRun RunStandardTool(const std::vector<std::string>& arguments, const std::string& folder = {});

}  // namespace ZyrTest
