#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/FileOwnership.h"
#include "platform/posix/OpenFailure.h"

namespace ZyrPlatform {
namespace {

constexpr uid_t kAdministrator = 0;
constexpr std::size_t kLookupBufferSize = 16384;

// The owner of `folder`, or while it is missing of the nearest folder
// above it, when it is neither this process's account nor the
// administrator's.
struct ForeignOwner {
    bool foreign = false;
    uid_t uid = 0;
    gid_t gid = 0;        // the account's own group; the folder's for an owner the user database does not know
    bool known = false;   // the user database knows the account
    std::string account;  // its name, or its number when unknown
};

ForeignOwner OwnerOf(const std::string& folder) {
    ForeignOwner owner;
    std::error_code ignored;
    std::filesystem::path at = std::filesystem::absolute(folder, ignored);
    struct stat status {};
    while (stat(at.c_str(), &status) != 0) {
        if (at == at.parent_path()) {
            return owner;
        }
        at = at.parent_path();
    }
    if (status.st_uid == kAdministrator || status.st_uid == geteuid()) {
        return owner;
    }
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(kLookupBufferSize);
    owner.foreign = true;
    owner.uid = status.st_uid;
    owner.known = getpwuid_r(status.st_uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr;
    owner.gid = owner.known ? entry.pw_gid : status.st_gid;
    owner.account = owner.known ? std::string(entry.pw_name) : std::to_string(status.st_uid);
    return owner;
}

class PosixFileOwnership final : public FileOwnership {
public:
    std::string WhyNotOpened(const std::string& path, int error, bool writing) const override {
        return OpenFailure(path, error, writing);
    }

    OwnerSwitch BecomeFolderOwner(const std::string& folder) override {
        OwnerSwitch result;
        const ForeignOwner owner = OwnerOf(folder);
        if (!owner.foreign) {
            return result;
        }
        result.account = owner.account;
        if (geteuid() != kAdministrator) {
            result.outcome = OwnerSwitch::Outcome::Foreign;
            return result;
        }
        // The account's own group and groups; an owner the user database
        // does not know keeps to the folder's group.
        const gid_t gid = owner.gid;
        const bool groups = owner.known ? initgroups(owner.account.c_str(), gid) == 0 : setgroups(1, &gid) == 0;
        if (!groups || setresgid(gid, gid, gid) != 0 || setresuid(owner.uid, owner.uid, owner.uid) != 0) {
            result.outcome = OwnerSwitch::Outcome::Failed;
            result.error = SystemWords(errno);
            return result;
        }
        result.outcome = OwnerSwitch::Outcome::Switched;
        return result;
    }

    std::string AccountToBecome(const std::string& folder) const override {
        if (geteuid() != kAdministrator) {
            return {};
        }
        const ForeignOwner owner = OwnerOf(folder);
        return owner.foreign ? owner.account : std::string();
    }
};

}  // namespace

FileOwnership& ProcessFileOwnership() {
    static PosixFileOwnership ownership;
    return ownership;
}

}  // namespace ZyrPlatform
