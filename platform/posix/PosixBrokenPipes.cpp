/*
 * Makes writing to a closed pipe or socket fail with EPIPE instead of ending the process.
 */
#include <csignal>

#include "platform/BrokenPipes.h"

namespace ZyrPlatform {

void IgnoreBrokenPipes() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace ZyrPlatform
