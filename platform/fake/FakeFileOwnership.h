#pragma once

#include <string>
#include <vector>

#include "platform/FileOwnership.h"

namespace ZyrPlatform {

// File ownership for tests: the reason, the outcome and the account to
// become that a test sets, and the folders asked to be written as, in order.
class FakeFileOwnership final : public FileOwnership {
public:
    std::string reason = "permission denied";
    OwnerSwitch outcome;
    std::string accountToBecome;
    std::vector<std::string> folders;

    std::string WhyNotOpened(const std::string&, int, bool) const override { return reason; }
    OwnerSwitch BecomeFolderOwner(const std::string& folder) override {
        folders.push_back(folder);
        return outcome;
    }
    std::string AccountToBecome(const std::string&) const override { return accountToBecome; }
};

}  // namespace ZyrPlatform
