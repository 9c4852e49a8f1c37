/*
 * Compares the major and minor API version a stack reports with the ones the hub expects, and
 * formats its version for display. The functions without a parameter share one result for the
 * process's stack, so whichever is called first runs the comparison and prints its message.
 */
#include "hub/runtime/StackApiVersion.h"

#include <cstdio>

namespace ZyrSc {
namespace {

constexpr std::size_t kMaxErrorLength = 127;

const StackApiCheck& ProcessCheck() {
    // Initialised on the first call, and only once even when threads race for it, so a message is
    // not repeated.
    static const StackApiCheck check = CheckStackApiVersion(ProcessStackApi());
    return check;
}

}  // namespace

StackApiCheck CheckStackApiVersion(StackApi& stack) {
    StackApiCheck check;
    const unsigned major = stack.GetAPIMajorVersion();
    const unsigned minor = stack.GetAPIMinorVersion();
    if (major != kExpectedStackApiMajor) {
        char text[kMaxErrorLength + 1];
        std::snprintf(text, sizeof(text), "stack API major version %u != adapter expected %u", major,
                      kExpectedStackApiMajor);
        check.error = text;
        std::fprintf(stderr, "Error: Zyr BACnet Stack %s\n", check.error.c_str());
        return check;
    }
    // Reached only with a matching major version, so a mismatch in both prints just the error.
    if (minor != kExpectedStackApiMinor) {
        std::fprintf(stderr, "Warning: Zyr BACnet Stack API minor version %u != adapter expected %u\n", minor,
                     kExpectedStackApiMinor);
    }
    check.passed = true;
    return check;
}

bool CheckStackApiVersion() { return ProcessCheck().passed; }

const std::string& GetStackApiVersionError() { return ProcessCheck().error; }

std::string FormatStackVersion(StackApi& stack) {
    char text[32];
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", stack.GetAPIMajorVersion(), stack.GetAPIMinorVersion(),
                  stack.GetAPIPatchVersion(), 0U);
    return text;
}

}  // namespace ZyrSc
