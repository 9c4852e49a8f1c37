#include "platform/OpenFileLimit.h"

#include <sys/resource.h>

#include <algorithm>

namespace ZyrPlatform {
namespace {

// The soft limit goes up to `wanted`; past the hard limit only where the
// process may raise that too (as root, up to the kernel's nr_open), else to
// the hard limit.
class PosixOpenFileLimit final : public OpenFileLimit {
public:
    std::uint64_t RaiseTo(std::uint64_t wanted) override {
        rlimit limit{};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
            return 0;
        }
        if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
            const rlimit both{wanted, std::max<rlim_t>(wanted, limit.rlim_max)};
            const rlimit soft{std::min<rlim_t>(wanted, limit.rlim_max), limit.rlim_max};
            if (::setrlimit(RLIMIT_NOFILE, &both) != 0) {
                ::setrlimit(RLIMIT_NOFILE, &soft);
            }
            ::getrlimit(RLIMIT_NOFILE, &limit);
        }
        return limit.rlim_cur == RLIM_INFINITY ? UINT64_MAX : limit.rlim_cur;
    }
};

}  // namespace

OpenFileLimit& ProcessOpenFileLimit() {
    static PosixOpenFileLimit limit;
    return limit;
}

}  // namespace ZyrPlatform
