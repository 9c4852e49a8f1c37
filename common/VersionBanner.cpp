/*
 * Builds and prints the version banner. The stack's version comes from a replaceable function,
 * asked again for each banner, so this code needs no direct link to the stack.
 */
#include "common/VersionBanner.h"

#include <cstdio>
#include <utility>

#include "common/HelperLibrary.h"

namespace ZyrCommon {

namespace {

std::function<StackApiVersion()>& StackVersionSource() {
    // Being local to the function, the source is constructed on first use, so it can be set even
    // while other globals are being initialized.
    static std::function<StackApiVersion()> source;
    return source;
}

}  // namespace

void SetStackApiVersionSource(std::function<StackApiVersion()> source) {
    StackVersionSource() = std::move(source);
}

StackApiVersion CurrentStackApiVersion() {
    const std::function<StackApiVersion()>& source = StackVersionSource();
    return source ? source() : StackApiVersion{};
}

std::vector<std::string> VersionBannerLines(const char* productName, const char* productVersion) {
    const StackApiVersion stack = CurrentStackApiVersion();
    // The fixed text takes 26 characters and four 10-digit numbers with three dots 43, so the
    // longest line needs 70 with its terminator.
    char stackLine[80];
    std::snprintf(stackLine, sizeof stackLine, "Zyr BACnet Stack version: %u.%u.%u.%u", stack.major, stack.minor,
                  stack.patch, stack.build);
    return {std::string(productName) + " v" + productVersion, stackLine,
            std::string("Common helper (common/) version: ") + kHelperLibraryVersion};
}

void PrintVersionBanner(const char* productName, const char* productVersion) {
    for (const std::string& line : VersionBannerLines(productName, productVersion)) {
        // Passed as an argument, so a percent sign in a product name is printed as it stands.
        std::printf("%s\n", line.c_str());
    }
}

void PrintConsoleHelp(const char* productName, const char* productVersion) {
    PrintVersionBanner(productName, productVersion);
    std::printf("Commands:\n");
    std::printf("  h     - show this help (version + commands)\n");
    std::printf("  m     - a health/metrics snapshot\n");
    std::printf("  q     - quit\n");
    std::printf("  up    - increase Analog Input 1 by 1.1\n");
    std::printf("  down  - decrease Analog Input 1 by 1.1\n");
}

}  // namespace ZyrCommon
