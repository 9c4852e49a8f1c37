#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/FileOwnership.h"
#include "platform/posix/OpenFailure.h"
#include "tests/support/TempDir.h"

namespace ZyrPlatform {
namespace {

// nobody:nogroup, which every Debian system has; the tests give their own
// temporary files to it, never a system path.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// What `run` answers in a child process (whose account it may change for good).
std::string InChild(const std::function<std::string()>& run) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const std::string answer = run();
        const ssize_t written = write(ends[1], answer.data(), answer.size());
        _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    close(ends[1]);
    std::string answer;
    char chunk[512];
    for (ssize_t got; (got = read(ends[0], chunk, sizeof chunk)) > 0;) {
        answer.append(chunk, static_cast<std::size_t>(got));
    }
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return answer;
}

// The administrator writing into a folder of another account becomes that
// account first, also for a folder still to be made below it, and can ask
// which account that would be without becoming it; a folder of the
// administrator's changes nothing.
TEST(PosixFileOwnershipTest, TheAdministratorBecomesTheFolderOwner) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "changing the account takes root";
    }
    ZyrTest::TempDir dir;
    chmod(dir.Path().c_str(), 0755);
    const std::string theirs = dir.File("theirs");
    std::filesystem::create_directory(theirs);
    ASSERT_EQ(chown(theirs.c_str(), kNobody, kNogroup), 0);
    const std::string rootKey = dir.Write("theirs-root-key.pem", "key");
    ASSERT_EQ(chmod(rootKey.c_str(), 0600), 0);

    EXPECT_EQ(ProcessFileOwnership().AccountToBecome(theirs + "/certs/cert1"), "nobody") << "asked, not taken";
    EXPECT_EQ(ProcessFileOwnership().AccountToBecome(dir.File("mine")), "");
    const std::string switched = InChild([&] {
        const OwnerSwitch result = ProcessFileOwnership().BecomeFolderOwner(theirs + "/certs/cert1");
        std::string answer = std::to_string(static_cast<int>(result.outcome)) + " " + result.account + " " +
                             std::to_string(geteuid()) + ":" + std::to_string(getegid()) + " " +
                             std::to_string(getuid()) + " " + std::to_string(setuid(0)) + "\n";
        if (std::fopen(rootKey.c_str(), "rb") == nullptr) {
            answer += ProcessFileOwnership().WhyNotOpened(rootKey, errno, false);
        }
        return answer;
    });
    EXPECT_EQ(switched.substr(0, switched.find('\n')),
              std::to_string(static_cast<int>(OwnerSwitch::Outcome::Switched)) + " nobody 65534:65534 65534 -1")
        << "for good: root is not taken back";
    EXPECT_EQ(switched.substr(switched.find('\n') + 1),
              "permission denied: \"" + rootKey +
                  "\" is root:root's (mode 0600) and this program runs as nobody:nogroup; \"chown nobody:nogroup " +
                  rootKey + "\" gives it to this program's account");

    const std::string kept = InChild([&] {
        const OwnerSwitch result = ProcessFileOwnership().BecomeFolderOwner(dir.File("mine"));
        return std::to_string(static_cast<int>(result.outcome)) + " " + std::to_string(geteuid());
    });
    EXPECT_EQ(kept, std::to_string(static_cast<int>(OwnerSwitch::Outcome::Kept)) + " 0");

    // Another account that may not take the folder's owner is told so.
    const std::string foreign = InChild([&] {
        if (setgid(1) != 0 || setuid(1) != 0) {  // daemon
            return std::string("no account change");
        }
        const OwnerSwitch other = ProcessFileOwnership().BecomeFolderOwner(theirs);
        const OwnerSwitch administrators = ProcessFileOwnership().BecomeFolderOwner(dir.File("mine"));
        return std::to_string(static_cast<int>(other.outcome)) + " " + other.account + " " +
               std::to_string(static_cast<int>(administrators.outcome)) + " [" +
               ProcessFileOwnership().AccountToBecome(theirs) + "]";
    });
    EXPECT_EQ(foreign, std::to_string(static_cast<int>(OwnerSwitch::Outcome::Foreign)) + " nobody " +
                           std::to_string(static_cast<int>(OwnerSwitch::Outcome::Kept)) + " []")
        << "only the administrator would become another account";
}

// Why a file could not be opened names the folder on the way that refused,
// whose it is, and what lets this program in.
TEST(PosixFileOwnershipTest, WhyNotOpenedNamesTheStepThatRefused) {
    EXPECT_EQ(OpenFailure("/no/such/file", ENOENT, false), "no such file or directory");
    if (geteuid() != 0) {
        GTEST_SKIP() << "a folder of another account takes root";
    }
    ZyrTest::TempDir dir;
    chmod(dir.Path().c_str(), 0755);
    const std::string folder = dir.File("cert1");
    std::filesystem::create_directory(folder);
    ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
    const std::string why = InChild([&] {
        if (setgid(kNogroup) != 0 || setuid(kNobody) != 0) {
            return std::string("no account change");
        }
        return OpenFailure(folder + "/key-hub.pem", EACCES, false) + "\n" +
               OpenFailure(dir.File("new.log"), EACCES, true);
    });
    EXPECT_EQ(why, "permission denied: \"" + folder +
                       "\" is root:root's (mode 0700) and this program runs as nobody:nogroup; \"chown -R "
                       "nobody:nogroup " +
                       folder + "\" gives it to this program's account\npermission denied: \"" + dir.Path().string() +
                       "\" is root:root's (mode 0755) and this program runs as nobody:nogroup; \"chown -R "
                       "nobody:nogroup " +
                       dir.Path().string() + "\" gives it to this program's account");
}

}  // namespace
}  // namespace ZyrPlatform
