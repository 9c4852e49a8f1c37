#include <stdio.h>

#include <algorithm>

#include "platform/OpenFileLimit.h"

namespace ZyrPlatform {
namespace {

// Sockets and files are kernel handles on Windows, which has no per-process
// limit below this many; only the C runtime's streams have a limit of their
// own, which is raised as far as the runtime allows.
constexpr std::uint64_t kHandlesPerProcess = std::uint64_t{1} << 24;
constexpr int kMostRuntimeStreams = 8192;

class WindowsOpenFileLimit final : public OpenFileLimit {
public:
    std::uint64_t RaiseTo(std::uint64_t wanted) override {
        const auto streams = static_cast<int>(std::min<std::uint64_t>(wanted, kMostRuntimeStreams));
        if (streams > _getmaxstdio()) {
            _setmaxstdio(streams);
        }
        return kHandlesPerProcess;
    }
};

}  // namespace

OpenFileLimit& ProcessOpenFileLimit() {
    static WindowsOpenFileLimit limit;
    return limit;
}

}  // namespace ZyrPlatform
