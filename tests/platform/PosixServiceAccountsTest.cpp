#include "platform/posix/PosixServiceAccounts.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/RecordingProgram.h"
#include "tests/support/TempDir.h"

namespace ZyrPlatform {
namespace {

// An account with a user and a group of one name that every Linux system
// has; the tests hand their own temporary files to it, never a system path.
constexpr const char* kOtherAccount = "daemon";

struct stat StatusOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status;
}

// An account is made only when the system has none of that name, as a
// system account with a group of its own, no home and no login.
TEST(PosixServiceAccountsTest, EnsureMakesOnlyAMissingAccount) {
    ZyrTest::TempDir dir;
    PosixServiceAccounts accounts(ZyrTest::WriteRecordingProgram(dir, "useradd"));
    std::string error;
    EXPECT_TRUE(accounts.Ensure("root", error)) << error;
    EXPECT_FALSE(std::filesystem::exists(dir.File("calls"))) << "an account that exists is left alone";

    const std::string missing = "zyr-no-such-account";
    ASSERT_EQ(getpwnam(missing.c_str()), nullptr);
    EXPECT_TRUE(accounts.Ensure(missing, error)) << error;
    EXPECT_EQ(ZyrTest::ReadWholeFile(dir.File("calls")),
              "--system --user-group --no-create-home --home-dir / --shell /usr/sbin/nologin " + missing + "\n");

    dir.Write("--system.status", "9");  // useradd's first argument
    EXPECT_FALSE(accounts.Ensure(missing, error));
    EXPECT_NE(error.find("ended with status 9"), std::string::npos) << error;

    PosixServiceAccounts absent(dir.File("no-useradd"));
    EXPECT_FALSE(absent.Ensure(missing, error));
    EXPECT_NE(error.find("could not run"), std::string::npos) << error;
}

// A folder handed over is the account's, with all within it, but what a
// link inside points at stays as it was; the configuration file stays
// root's and only the account's group may read it.
TEST(PosixServiceAccountsTest, FoldersBecomeTheAccountsAndTheFileItsGroupsToRead) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "handing files to another account takes root";
    }
    const passwd* other = getpwnam(kOtherAccount);
    const group* otherGroup = getgrnam(kOtherAccount);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(otherGroup, nullptr);
    const uid_t uid = other->pw_uid;
    const gid_t gid = other->pw_gid;
    const gid_t groupId = otherGroup->gr_gid;

    ZyrTest::TempDir dir;
    const std::string certs = dir.File("certs");
    std::filesystem::create_directories(certs + "/cert1");
    const std::string key = dir.Write("certs/key.pem", "key");
    chmod(key.c_str(), 0600);
    const std::string inner = dir.Write("certs/cert1/cert.pem", "cert");
    const std::string outside = dir.Write("outside.pem", "not the account's");
    std::filesystem::create_symlink(outside, certs + "/link.pem");
    std::filesystem::create_directory_symlink(dir.Path(), certs + "/up");
    const std::string config = dir.Write("hub.conf", "sc-port = 4443\n");
    chmod(config.c_str(), 0666);

    PosixServiceAccounts accounts("/bin/false");
    std::string error;
    ASSERT_TRUE(accounts.GiveFolder(kOtherAccount, certs, error)) << error;
    const std::string logs = dir.File("var/log/hub");
    ASSERT_TRUE(accounts.GiveFolder(kOtherAccount, logs, error)) << error;
    ASSERT_TRUE(accounts.LetRead(kOtherAccount, config, error)) << error;

    for (const std::string& folder : {certs, logs}) {
        const struct stat status = StatusOf(folder);
        EXPECT_TRUE(S_ISDIR(status.st_mode)) << folder;
        EXPECT_EQ(status.st_mode & 07777, 0700u) << folder;
        EXPECT_EQ(status.st_uid, uid) << folder;
        EXPECT_EQ(status.st_gid, gid) << folder;
    }
    for (const std::string& path : {key, inner, certs + "/cert1"}) {
        EXPECT_EQ(StatusOf(path).st_uid, uid) << path;
        EXPECT_EQ(StatusOf(path).st_gid, gid) << path;
    }
    EXPECT_EQ(StatusOf(key).st_mode & 07777, 0600u) << "a key stays its owner's alone";
    for (const std::string& path : {outside, certs + "/link.pem", certs + "/up", dir.Path().string()}) {
        EXPECT_EQ(StatusOf(path).st_uid, 0u) << path << ": links are not followed";
    }
    const struct stat shared = StatusOf(config);
    EXPECT_EQ(shared.st_uid, 0u);
    EXPECT_EQ(shared.st_gid, groupId);
    EXPECT_EQ(shared.st_mode & 07777, 0640u);

    // Refusals: no such account, a link or a file where the folder is to be, a link for the file.
    std::filesystem::create_directory_symlink(certs, dir.File("certs-link"));
    std::filesystem::create_symlink(config, dir.File("hub-link.conf"));
    EXPECT_FALSE(accounts.GiveFolder("zyr-no-such-account", dir.File("new"), error));
    EXPECT_FALSE(std::filesystem::exists(dir.File("new")));
    EXPECT_FALSE(accounts.GiveFolder(kOtherAccount, dir.File("certs-link"), error));
    EXPECT_FALSE(accounts.GiveFolder(kOtherAccount, config, error));
    EXPECT_FALSE(accounts.LetRead(kOtherAccount, dir.File("hub-link.conf"), error));
    EXPECT_FALSE(accounts.LetRead("zyr-no-such-account", config, error));
    // A second name of a file outside would hand that file over too.
    std::filesystem::create_hard_link(outside, certs + "/hard.pem");
    EXPECT_FALSE(accounts.GiveFolder(kOtherAccount, certs, error));
    EXPECT_NE(error.find("hard.pem"), std::string::npos) << error;
    EXPECT_EQ(StatusOf(outside).st_uid, 0u);
    EXPECT_EQ(StatusOf(config).st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace ZyrPlatform
