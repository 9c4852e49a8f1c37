#pragma once

#include <cstdint>
#include <string>

namespace ZyrSc {

// Where the update check stands.
enum class UpdateCheckState : std::uint32_t { Off = 0, Checking = 1, UpToDate = 2, Available = 3, Failed = 4 };

// What the last update check found.
struct UpdateCheckResult {
    UpdateCheckState state = UpdateCheckState::Checking;
    std::string latest;      // the version document's "version"
    std::string url;         // the download link
    std::string file;        // "file" when acceptable
    std::string sha256;      // "sha256" when acceptable
    std::string error;       // why the check failed
    std::string checkedAt;   // "%Y-%m-%d %H:%M:%S UTC" of the check's start
    std::string versionUrl;  // the document asked for, without the cache-buster
    bool checking = false;   // in a status copy: a check runs or has been asked for
};

// The settings of the update check.
struct UpdateCheckSettings {
    std::string baseUrl;  // trailing "/" removed
    std::string version;  // this hub's
    std::string userAgent;
    std::uint32_t timeoutMs = 10000;
    std::int64_t periodSeconds = 86400;
};

}  // namespace ZyrSc
