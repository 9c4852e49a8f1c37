#include <cctype>
#include <cstring>

#include "platform/FileOwnership.h"

namespace ZyrPlatform {
namespace {

// Files on Windows keep the access lists they are given: a program started
// by an administrator writes as the administrator, as before.
class WindowsFileOwnership final : public FileOwnership {
public:
    std::string WhyNotOpened(const std::string&, int error, bool) const override {
        std::string words = std::strerror(error);
        if (!words.empty()) {
            words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
        }
        return words;
    }

    OwnerSwitch BecomeFolderOwner(const std::string&) override { return {}; }
    std::string AccountToBecome(const std::string&) const override { return {}; }
};

}  // namespace

FileOwnership& ProcessFileOwnership() {
    static WindowsFileOwnership ownership;
    return ownership;
}

}  // namespace ZyrPlatform
