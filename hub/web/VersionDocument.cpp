/*
 * Turns the update service's answer into result fields and compares version numbers. Parse
 * requires a usable version and replaces or blanks the other members when they fail their tests,
 * so a bad link or checksum doesn't fail the check.
 */
#include "hub/web/VersionDocument.h"

#include <algorithm>
#include <map>

#include "hub/web/JsonReader.h"
#include "platform/SystemIdentity.h"

namespace ZyrSc {
namespace {

// A missing member reads as empty text, which Parse then handles like any other unacceptable
// value.
std::string Member(const std::map<std::string, std::string>& members, const char* name) {
    const auto found = members.find(name);
    return found == members.end() ? std::string() : found->second;
}

bool IsHexText(std::string_view text) {
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

}  // namespace

const char* PlatformName() {
    return ZyrPlatform::BuildPlatformPath();
}

std::string VersionDocument::FallbackLink(const std::string& baseUrl) {
    return baseUrl + "/" + kUpdateServiceName + "/" + PlatformName() + "/latest";
}

// Empty text passes, so a caller that needs a value tests for that itself, as Parse does for the
// link.
bool VersionDocument::IsSafeText(std::string_view text) {
    if (text.size() > kMaxUrlLength) {
        return false;
    }
    for (const char c : text) {
        const auto octet = static_cast<unsigned char>(c);
        if (octet < 33 || octet > 126 || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' || c == '`') {
            return false;
        }
    }
    return true;
}

bool VersionDocument::ParseVersion(std::string_view text, std::vector<std::uint32_t>& numbers,
                                   std::string& preRelease) {
    numbers.clear();
    preRelease.clear();
    if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) {
        text.remove_prefix(1);
    }
    // Build metadata is cut before the dash is looked for, so "1.2+a-b" is plain 1.2 and not a
    // pre-release.
    text = text.substr(0, text.find('+'));
    const std::size_t dash = text.find('-');
    if (dash != std::string_view::npos) {
        preRelease = text.substr(dash + 1);
        text = text.substr(0, dash);
        if (preRelease.empty()) {
            return false;
        }
    }
    while (true) {
        const std::size_t dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        // Nine digits reach at most 999999999, which fits 32 bits, so the sum below can't
        // overflow. The empty test refuses "1..2" and "1.".
        if (part.empty() || part.size() > 9) {
            return false;
        }
        std::uint32_t value = 0;
        for (const char c : part) {
            if (c < '0' || c > '9') {
                return false;
            }
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
        }
        numbers.push_back(value);
        if (dot == std::string_view::npos) {
            break;
        }
        text.remove_prefix(dot + 1);
    }
    return numbers.size() <= 4;
}

bool VersionDocument::IsNewer(std::string_view current, std::string_view latest) {
    std::vector<std::uint32_t> have;
    std::vector<std::uint32_t> offered;
    std::string havePre;
    std::string offeredPre;
    if (!ParseVersion(current, have, havePre) || !ParseVersion(latest, offered, offeredPre)) {
        return false;
    }
    // Numbers are compared as values and missing ones count as 0: 1.10 is newer than 1.9, while
    // 1.2 and 1.2.0 are equal.
    for (std::size_t i = 0; i < std::max(have.size(), offered.size()); ++i) {
        const std::uint32_t a = i < have.size() ? have[i] : 0;
        const std::uint32_t b = i < offered.size() ? offered[i] : 0;
        if (a != b) {
            return b > a;
        }
    }
    // With equal numbers only a release following a pre-release is newer: 1.2.0 over 1.2.0-rc1,
    // but not rc2 over rc1.
    return !havePre.empty() && offeredPre.empty();
}

bool VersionDocument::Parse(std::string_view body, const std::string& baseUrl, UpdateCheckResult& result,
                            std::string& error) {
    std::map<std::string, std::string> members;
    if (!JsonReader::ParseObject(body, members)) {
        error = "the update service's answer is not a JSON object";
        return false;
    }
    const std::string version = Member(members, "version");
    std::vector<std::uint32_t> numbers;
    std::string preRelease;
    if (version.size() > kMaxVersionLength || !ParseVersion(version, numbers, preRelease)) {
        error = "the update service's answer has no usable version number";
        return false;
    }
    result.latest = version;
    const std::string file = Member(members, "file");
    result.file = file.size() <= kMaxFileLength && IsSafeText(file) ? file : std::string();
    const std::string sha256 = Member(members, "sha256");
    result.sha256 = sha256.size() == 64 && IsHexText(sha256) ? sha256 : std::string();
    const std::string url = Member(members, "url");
    // Both rfind calls at position 0 are prefix tests. The "/" after the base makes it match as a
    // whole, not as the start of a longer name, and an empty base is excluded because its prefix
    // would be just "/".
    const bool fromService = url.rfind("https://", 0) == 0 || (!baseUrl.empty() && url.rfind(baseUrl + "/", 0) == 0);
    result.url =
        !url.empty() && url.size() <= kMaxUrlLength && IsSafeText(url) && fromService ? url : FallbackLink(baseUrl);
    return true;
}

}  // namespace ZyrSc
