#pragma once

#include <optional>

namespace ZyrSc {

// Writes the --help text to standard output, with the limits and defaults
// of the settings.
void PrintHelpText();

// Answers --help, -h, /? and --version: the version banner, and with a help
// word the help text after it. The exit code (0) when one of them was given,
// else nothing.
std::optional<int> AnswerHelpOrVersion(int argc, const char* const argv[]);

}  // namespace ZyrSc
