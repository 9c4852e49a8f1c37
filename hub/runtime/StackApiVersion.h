#pragma once

#include <string>

#include "hub/host/StackApi.h"

namespace ZyrSc {

// The version of the stack's function API that the hub is built for.
inline constexpr unsigned kExpectedStackApiMajor = 6;
inline constexpr unsigned kExpectedStackApiMinor = 4;

// The outcome of comparing the stack's API version with the expected one.
struct StackApiCheck {
    bool passed = false;
    std::string error;  // of a failed check, at most 127 characters
};

// Asks the stack for its version. Another major version fails, with
// "Error: Zyr BACnet Stack <error>" on standard error; another minor version
// passes with a warning there.
StackApiCheck CheckStackApiVersion(StackApi& stack);

// The check of this process's stack, made once and then answered from memory.
bool CheckStackApiVersion();
// The error of that check; empty after it passed.
const std::string& GetStackApiVersionError();

// "<major>.<minor>.<patch>.0", the stack's version as the hub shows it.
std::string FormatStackVersion(StackApi& stack);

}  // namespace ZyrSc
