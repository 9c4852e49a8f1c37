#include "platform/ServiceAccounts.h"

namespace ZyrPlatform {
namespace {

// A Windows service keeps the account the Service Control Manager gives it:
// there is nothing to make or to hand over.
class WindowsServiceAccounts final : public ServiceAccounts {
public:
    bool Ensure(const std::string&, std::string&) override { return true; }
    bool GiveFolder(const std::string&, const std::string&, std::string&) override { return true; }
    bool LetRead(const std::string&, const std::string&, std::string&) override { return true; }
};

}  // namespace

ServiceAccounts& ProcessServiceAccounts() {
    static WindowsServiceAccounts accounts;
    return accounts;
}

}  // namespace ZyrPlatform
