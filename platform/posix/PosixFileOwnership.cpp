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

class PosixFileOwnership final : public FileOwnership {
public:
    std::string WhyNotOpened(const std::string& path, int error, bool writing) const override {
        return OpenFailure(path, error, writing);
    }

    OwnerSwitch BecomeFolderOwner(const std::string& folder) override {
        OwnerSwitch result;
        std::error_code ignored;
        std::filesystem::path at = std::filesystem::absolute(folder, ignored);
        struct stat status {};
        while (stat(at.c_str(), &status) != 0) {
            if (at == at.parent_path()) {
                return result;
            }
            at = at.parent_path();
        }
        if (status.st_uid == kAdministrator || status.st_uid == geteuid()) {
            return result;
        }
        // The account's own group and groups; an owner the user database
        // does not know keeps to the folder's group.
        passwd entry{};
        passwd* found = nullptr;
        std::vector<char> buffer(kLookupBufferSize);
        const bool known =
            getpwuid_r(status.st_uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr;
        const gid_t gid = known ? entry.pw_gid : status.st_gid;
        result.account = known ? std::string(entry.pw_name) : std::to_string(status.st_uid);
        if (geteuid() != kAdministrator) {
            result.outcome = OwnerSwitch::Outcome::Foreign;
            return result;
        }
        const bool groups = known ? initgroups(entry.pw_name, gid) == 0 : setgroups(1, &gid) == 0;
        if (!groups || setresgid(gid, gid, gid) != 0 || setresuid(status.st_uid, status.st_uid, status.st_uid) != 0) {
            result.outcome = OwnerSwitch::Outcome::Failed;
            result.error = SystemWords(errno);
            return result;
        }
        result.outcome = OwnerSwitch::Outcome::Switched;
        return result;
    }
};

}  // namespace

FileOwnership& ProcessFileOwnership() {
    static PosixFileOwnership ownership;
    return ownership;
}

}  // namespace ZyrPlatform
