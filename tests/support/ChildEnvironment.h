#pragma once

#include <string>
#include <vector>

namespace ZyrTest {

// The environment of a child process: the test's own, each "NAME=value"
// entry of `added` in place of the test's entry of that name.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& added);

// Pointers to the entries, null-terminated, for execve; valid while
// `entries` is unchanged.
std::vector<char*> EnvironmentPointers(std::vector<std::string>& entries);

}  // namespace ZyrTest
