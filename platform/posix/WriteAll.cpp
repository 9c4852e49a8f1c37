#include "platform/posix/WriteAll.h"

#include <unistd.h>

#include <cerrno>

namespace ZyrPlatform {

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = write(fd, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR) {
            continue;
        }
        if (step <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(step);
    }
    return true;
}

bool WriteAllAndClose(int fd, std::string_view bytes, bool flush, int& reason) {
    bool ok = WriteAll(fd, bytes) && (!flush || fsync(fd) == 0);
    reason = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    if (!ok && reason == 0) {
        reason = EIO;
    }
    return ok;
}

}  // namespace ZyrPlatform
