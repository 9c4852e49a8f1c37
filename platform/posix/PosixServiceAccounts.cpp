/*
 * Makes system accounts and hands files to them. Ensure comes first, because GiveFolder looks up
 * the user and LetRead looks up a group of the same name, and both fail when it is missing.
 * GiveFolder makes the account the owner of a whole tree, while LetRead leaves a single file with
 * root and lets the group read it. Both work on open descriptors, so the checks and changes apply
 * to the object opened even if its path is later replaced.
 */
#include "platform/posix/PosixServiceAccounts.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/posix/ChildProcess.h"

namespace ZyrPlatform {
namespace {

constexpr std::size_t kLookupBufferSize = 16384;
constexpr uid_t kAdministrator = 0;
constexpr mode_t kAccountOnlyFolder = 0700;
constexpr mode_t kGroupReadableFile = 0640;
// How deep a folder handed over may nest.
constexpr int kMaxFolderDepth = 64;

// The user's ids; false when there is no such user.
bool FindUser(const std::string& name, uid_t& uid, gid_t& gid) {
    // The strings in `entry` point into `buffer`, so only the numeric ids are passed out.
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(kLookupBufferSize);
    if (getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return false;
    }
    uid = entry.pw_uid;
    gid = entry.pw_gid;
    return true;
}

bool FindGroup(const std::string& name, gid_t& gid) {
    group entry{};
    group* found = nullptr;
    std::vector<char> buffer(kLookupBufferSize);
    if (getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return false;
    }
    gid = entry.gr_gid;
    return true;
}

// Always returns false, so that a failing step can be written as `step || Failed(...)`.
bool Failed(const std::string& path, int code, std::string& error) {
    error = "\"" + path + "\": " + std::strerror(code);
    return false;
}

// Gives everything within the open folder to the user, without following
// a link: each step is taken from the folder's descriptor. A file with more
// than one name is refused.
bool GiveWithin(int folder, const std::string& path, uid_t uid, gid_t gid, int depth, std::string& error) {
    // The folder handed over is depth 0, so contents are processed down to depth 64 and a folder
    // at depth 65 ends the walk with ELOOP.
    if (depth > kMaxFolderDepth) {
        return Failed(path, ELOOP, error);
    }
    // closedir also closes the descriptor given to fdopendir; the duplicate keeps `folder` open
    // for the calls below and for the caller, who closes it.
    const int listed = dup(folder);
    DIR* entries = listed < 0 ? nullptr : fdopendir(listed);
    if (entries == nullptr) {
        const int code = errno;
        // A failed fdopendir does not take over the descriptor, so it is closed here. The code was
        // saved first because close may change errno.
        if (listed >= 0) {
            close(listed);
        }
        return Failed(path, code, error);
    }
    bool given = true;
    while (given) {
        // readdir returns null both at the end and on an error; only errno, cleared beforehand,
        // tells them apart.
        errno = 0;
        const dirent* entry = readdir(entries);
        if (entry == nullptr) {
            given = errno == 0 || Failed(path, errno, error);
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        const std::string inner = path + "/" + name;
        struct stat status {};
        if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            given = Failed(inner, errno, error);
        } else if (S_ISLNK(status.st_mode)) {
            continue;
        } else if (S_ISDIR(status.st_mode)) {
            // If the entry was swapped for a link after fstatat, O_NOFOLLOW makes this fail
            // instead of leaving the tree.
            const int sub = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0) {
                given = Failed(inner, errno, error);
            } else {
                given = (fchown(sub, uid, gid) == 0 || Failed(inner, errno, error)) &&
                        GiveWithin(sub, inner, uid, gid, depth + 1, error);
                close(sub);
            }
        } else if (status.st_nlink > 1) {
            // Another name of the file may lie outside the folder.
            given = Failed(inner, EMLINK, error);
        } else if (fchownat(folder, name.c_str(), uid, gid, AT_SYMLINK_NOFOLLOW) != 0) {
            given = Failed(inner, errno, error);
        }
    }
    closedir(entries);
    return given;
}

}  // namespace

PosixServiceAccounts::PosixServiceAccounts(std::string useradd) : useradd_(std::move(useradd)) {}

// An existing user is accepted as it is, without a check of its group, home or shell.
bool PosixServiceAccounts::Ensure(const std::string& name, std::string& error) {
    uid_t uid = 0;
    gid_t gid = 0;
    if (FindUser(name, uid, gid)) {
        return true;
    }
    int code = 0;
    // --user-group makes the group with the account's own name that LetRead later looks up.
    const int status = RunAndWait({useradd_, "--system", "--user-group", "--no-create-home", "--home-dir", "/",
                                   "--shell", "/usr/sbin/nologin", name},
                                  code);
    if (status < 0) {
        error = "could not run " + useradd_ + ": " + std::strerror(code);
        return false;
    }
    if (status != 0) {
        error = useradd_ + " ended with status " + std::to_string(status);
        return false;
    }
    return true;
}

// On failure, entries already handed over stay with the account; nothing is rolled back. Within
// the folder only ownership changes, not modes.
bool PosixServiceAccounts::GiveFolder(const std::string& name, const std::string& folder, std::string& error) {
    uid_t uid = 0;
    gid_t gid = 0;
    if (!FindUser(name, uid, gid)) {
        error = "there is no account \"" + name + "\"";
        return false;
    }
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        error = "\"" + folder + "\": " + made.message();
        return false;
    }
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        // A link at the end of the path is reported as "not a directory" rather than as a loop of
        // links.
        return Failed(folder, code == ELOOP ? ENOTDIR : code, error);
    }
    // The top folder is closed to other accounts before the walk through its contents starts.
    bool given = fchown(fd, uid, gid) == 0 && fchmod(fd, kAccountOnlyFolder) == 0;
    if (!given) {
        Failed(folder, errno, error);
    }
    given = given && GiveWithin(fd, folder, uid, gid, 0, error);
    close(fd);
    return given;
}

bool PosixServiceAccounts::LetRead(const std::string& name, const std::string& file, std::string& error) {
    gid_t gid = 0;
    if (!FindGroup(name, gid)) {
        error = "there is no group \"" + name + "\"";
        return false;
    }
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return Failed(file, errno, error);
    }
    struct stat status {};
    bool shared = fstat(fd, &status) == 0 || Failed(file, errno, error);
    // Folders, devices and other special files are refused before anything about them is changed.
    if (shared && !S_ISREG(status.st_mode)) {
        shared = Failed(file, EINVAL, error);
    }
    // The group is set before its read permission. With a file of mode 0600 and group "staff", the
    // other order would let "staff" read it for a moment.
    shared = shared && ((fchown(fd, kAdministrator, gid) == 0 && fchmod(fd, kGroupReadableFile) == 0) ||
                        Failed(file, errno, error));
    close(fd);
    return shared;
}

ServiceAccounts& ProcessServiceAccounts() {
    static PosixServiceAccounts accounts("useradd");
    return accounts;
}

}  // namespace ZyrPlatform
