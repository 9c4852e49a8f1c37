#include "platform/FileSecurity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace ZyrPlatform {

bool IsFileExposedToOthers(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return true;  // unknown permissions are not safe permissions
    }
    constexpr mode_t kGroupOrOthers = S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
    return (status.st_mode & kGroupOrOthers) != 0;
}

std::FILE* OpenOwnerOnlyForAppend(const std::string& path, std::string& error) {
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                        S_IRUSR | S_IWUSR);
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category()).message();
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
