#pragma once

#include <string>

namespace ZyrPlatform {

// The system accounts services run as, where the system gives a service an
// account of its own; where it does not (the service keeps the account its
// manager gives it), every call does nothing and succeeds. Each call is
// false with the system's reason in `error` when it failed.
class ServiceAccounts {
public:
    virtual ~ServiceAccounts() = default;

    // Makes sure the system account `name` exists: a user and a group of
    // that name, with no login shell and no home folder. An account that
    // exists is left as it is.
    virtual bool Ensure(const std::string& name, std::string& error) = 0;
    // Makes the folder (and its missing parents) where it is missing, and
    // gives it and everything within it to the account: owned by its user
    // and group, the folder for the account alone. Links are neither
    // followed nor changed; a link or anything but a folder at the path, and
    // a file within that has other names (hard links), are refused.
    virtual bool GiveFolder(const std::string& name, const std::string& folder, std::string& error) = 0;
    // Leaves the file to the administrator but lets the account's group read
    // it; nobody else may.
    virtual bool LetRead(const std::string& name, const std::string& file, std::string& error) = 0;
};

// The service accounts of this system.
ServiceAccounts& ProcessServiceAccounts();

}  // namespace ZyrPlatform
