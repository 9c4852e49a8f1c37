#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ZyrCommon {

// The version of the stack's function API as the banner shows it.
struct StackApiVersion {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;
    std::uint32_t build = 0;
};

// Where the banner gets the stack's version from; the start-up sets it to
// the stack's function API. Until then the banner shows 0.0.0.0.
void SetStackApiVersionSource(std::function<StackApiVersion()> source);
StackApiVersion CurrentStackApiVersion();

// Three lines: the product and its version, the stack's version and this
// library's version; without their line ends.
std::vector<std::string> VersionBannerLines(const char* productName, const char* productVersion);

// Those lines on standard output.
void PrintVersionBanner(const char* productName, const char* productVersion);

// The banner, then the console keys.
void PrintConsoleHelp(const char* productName, const char* productVersion);

}  // namespace ZyrCommon
