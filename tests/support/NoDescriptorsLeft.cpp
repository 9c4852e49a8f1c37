/*
 * Turns the lowest free descriptor number into the soft open-file limit and later puts the saved
 * limits back.
 */
#include "tests/support/NoDescriptorsLeft.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ZyrTest {

NoDescriptorsLeft::NoDescriptorsLeft() {
    if (::getrlimit(RLIMIT_NOFILE, &saved_) != 0) {
        return;
    }
    // dup returns the lowest free number: with 0, 1 and 2 open it gives 3, and a limit of 3 allows
    // only 0 to 2. It needs descriptor 0 open; otherwise Lowered stays false.
    const int lowest = ::dup(0);
    if (lowest < 0) {
        return;
    }
    ::close(lowest);
    rlimit lowered = saved_;
    // The hard limit stays, so Restore can raise the soft one again without privileges.
    lowered.rlim_cur = static_cast<rlim_t>(lowest);
    lowered_ = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
}

void NoDescriptorsLeft::Restore() {
    if (lowered_) {
        ::setrlimit(RLIMIT_NOFILE, &saved_);
        lowered_ = false;
    }
}

int DialLoopback(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace ZyrTest
