#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hub/web/UpdateCheckResult.h"

namespace ZyrSc {

// The update service's version document and the version numbers in it.
class VersionDocument {
public:
    static constexpr std::size_t kMaxVersionLength = 40;
    static constexpr std::size_t kMaxUrlLength = 512;
    static constexpr std::size_t kMaxFileLength = 200;

    // Reads "version", "url", "file" and "sha256" into `result`; an
    // unacceptable url gives the fallback link below the base URL, an
    // unacceptable file or sha256 stays empty. False with the reason.
    static bool Parse(std::string_view body, const std::string& baseUrl, UpdateCheckResult& result, std::string& error);

    // "v1.2.3-rc1+build": 1 to 4 numbers of 1 to 9 digits, an optional
    // non-empty pre-release tag after "-", build metadata after "+" ignored.
    static bool ParseVersion(std::string_view text, std::vector<std::uint32_t>& numbers, std::string& preRelease);
    // True when `latest` is newer than `current`; false when either is not a version.
    static bool IsNewer(std::string_view current, std::string_view latest);
    // At most 512 octets of visible ASCII without " ' < > \ and the backtick.
    static bool IsSafeText(std::string_view text);
    // <base>/brenvik-bacnet-sc-hub/<platform>/latest.
    static std::string FallbackLink(const std::string& baseUrl);
};

// The update service's identifier and the platform path of this build
// ("win32/x64", "linux/x64"): the version document asked for is its own.
inline constexpr const char* kUpdateServiceName = "brenvik-bacnet-sc-hub";
const char* PlatformName();

}  // namespace ZyrSc
