#include "platform/FileSecurity.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace ZyrPlatform {
namespace {

constexpr std::size_t kLookupBufferSize = 16384;

}  // namespace

bool IsFileExposedToOthers(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return true;  // unknown permissions are not safe permissions
    }
    constexpr mode_t kGroupOrOthers = S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
    return (status.st_mode & kGroupOrOthers) != 0;
}

bool IsFileExposedBeyondGroup(const std::string& path, const std::string& groupName) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return true;
    }
    if ((status.st_mode & (S_IWGRP | S_IROTH | S_IWOTH)) != 0) {
        return true;
    }
    if ((status.st_mode & S_IRGRP) == 0 || status.st_gid == getegid()) {
        return false;
    }
    group entry{};
    group* found = nullptr;
    std::vector<char> buffer(kLookupBufferSize);
    return getgrnam_r(groupName.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
           entry.gr_gid != status.st_gid;
}

std::string ExposedFileAdvice(const std::string& path, const std::string& groupName) {
    return "its owner and the group " + groupName + ". Restrict its permissions: \"chmod 600 " + path +
           "\" (or, for the service, \"chown root:" + groupName + " " + path + "\" and \"chmod 640 " + path + "\")";
}

std::FILE* OpenOwnerOnlyForAppend(const std::string& path, std::string& error) {
    // Non-blocking only for the open itself, so a FIFO at the path cannot hang it.
    const int fd =
        open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category()).message();
        return nullptr;
    }
    // A file that was already there keeps its old mode: narrow it, so secrets
    // appended from now on are not readable by others. Only a regular file
    // will do (no FIFO or device at the path).
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0 && fchmod(fd, S_IRUSR | S_IWUSR) != 0) ||
        fcntl(fd, F_SETFL, O_APPEND) != 0) {
        error =
            S_ISREG(status.st_mode) ? std::error_code(errno, std::generic_category()).message() : "not a regular file";
        close(fd);
        return nullptr;
    }
    std::FILE* stream = fdopen(fd, "ab");
    if (stream == nullptr) {
        error = std::error_code(errno, std::generic_category()).message();
        close(fd);
    }
    return stream;
}

}  // namespace ZyrPlatform
