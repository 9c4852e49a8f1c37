#include "platform/WindowsVersion.h"

namespace ZyrPlatform {

namespace {

// Not Windows: the version is never available.
class UnavailableWindowsVersion final : public WindowsVersionSource {
public:
    std::optional<WindowsVersionRecord> Query() override { return std::nullopt; }
};

}  // namespace

WindowsVersionSource& ProcessWindowsVersion() {
    static UnavailableWindowsVersion source;
    return source;
}

}  // namespace ZyrPlatform
