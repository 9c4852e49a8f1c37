/*
 * Explains a failed open to the person who has to repair it. Errors other than a denied access
 * give just the system's words. For a denied access the path is walked from the root to find the
 * first step this process may not take, and that step's owner, group and mode are set beside the
 * process's own account, with a chown command to match.
 */
#include "platform/posix/OpenFailure.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace ZyrPlatform {
namespace {

constexpr std::size_t kLookupBufferSize = 16384;
// Keeps the permission, set-id and sticky bits and drops the file type: 0100640 becomes 0640.
constexpr mode_t kPermissionBits = 07777;

// Falls back to the number when the id has no entry or the lookup fails. The name points into the
// buffer, so it is copied out before the buffer goes.
std::string UserName(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(kLookupBufferSize);
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
        return entry.pw_name;
    }
    return std::to_string(uid);
}

std::string GroupName(gid_t gid) {
    group entry{};
    group* found = nullptr;
    std::vector<char> buffer(kLookupBufferSize);
    if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
        return entry.gr_name;
    }
    return std::to_string(gid);
}

// AT_EACCESS tests the effective user and group, as open does; plain access would test the real
// ones. Errors other than EACCES do not count as a denial.
bool Denied(const std::string& path, int mode) {
    return faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) != 0 && errno == EACCES;
}

// The first step of the way to `path` that this process may not take: a
// folder it may not pass through, the file itself, or, for a missing file
// that is to be made, the folder it is to be made in.
std::optional<std::string> DenyingStep(const std::string& path, bool writing) {
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    std::filesystem::path folder;
    for (auto step = absolute.begin(); step != absolute.end(); ++step) {
        if (std::next(step) == absolute.end()) {
            break;
        }
        // For /var/lib/hub.db this tests /, /var and /var/lib in turn; the loop ends before the
        // last part, leaving folder as the parent.
        folder /= *step;
        if (Denied(folder.string(), X_OK)) {
            return folder.string();
        }
    }
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
        if (Denied(path, writing ? W_OK : R_OK)) {
            return path;
        }
    } else if (writing && errno == ENOENT && Denied(folder.string(), W_OK | X_OK)) {
        // Making a file needs both write and search permission on its folder.
        return folder.string();
    }
    return std::nullopt;
}

}  // namespace

std::string SystemWords(int error) {
    std::string words = std::error_code(error, std::generic_category()).message();
    if (!words.empty()) {
        // The cast matters because tolower is undefined for negative char values.
        words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
    }
    return words;
}

std::string OpenFailure(const std::string& path, int error, bool writing) {
    std::string reason = SystemWords(error);
    if (error != EACCES) {
        return reason;
    }
    const std::optional<std::string> step = DenyingStep(path, writing);
    struct stat status {};
    // Without a denying step, or when it cannot be examined, the plain words stand alone.
    if (!step || stat(step->c_str(), &status) != 0) {
        return reason;
    }
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & kPermissionBits));
    const std::string user = UserName(geteuid());
    const std::string group = GroupName(getegid());
    reason += ": \"" + *step + "\" is " + UserName(status.st_uid) + ":" + GroupName(status.st_gid) + "'s (mode " +
              mode + ") and this program runs as " + user + ":" + group + "; \"chown " +
              (S_ISDIR(status.st_mode) ? "-R " : "") + user + ":" + group + " " + *step +
              "\" gives it to this program's account";
    return reason;
}

}  // namespace ZyrPlatform
