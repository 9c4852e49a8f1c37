/*
 * Starts Winsock through a static initialiser, so a failed first attempt is remembered too.
 */
#include "platform/windows/WinsockStartup.h"

#include <winsock2.h>

namespace ZyrPlatform {

bool StartWinsock() {
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

}  // namespace ZyrPlatform
