#pragma once

#include <string>

#include "platform/ServiceAccounts.h"

namespace ZyrPlatform {

// The system accounts of a Linux system, in its user database; a missing
// one is made with `useradd`, the program given. Handing files over takes
// root.
class PosixServiceAccounts final : public ServiceAccounts {
public:
    explicit PosixServiceAccounts(std::string useradd);

    bool Ensure(const std::string& name, std::string& error) override;
    bool GiveFolder(const std::string& name, const std::string& folder, std::string& error) override;
    bool LetRead(const std::string& name, const std::string& file, std::string& error) override;

private:
    std::string useradd_;
};

}  // namespace ZyrPlatform
