#pragma once

#include <string>

#include "tests/support/TempDir.h"

namespace ZyrTest {

// Writes a program `name` into the folder that stands in for a system tool:
// each run appends its arguments, as one line, to the file "calls" beside it
// and exits with the status a file "<first argument>.status" beside it
// holds (else 0). Returns its path.
std::string WriteRecordingProgram(const TempDir& dir, const std::string& name);

}  // namespace ZyrTest
