/*
 * Checks how file permissions are judged and how private append-only logs are opened, using real
 * files in a temporary folder. The first tests set a mode, and where possible a group, and ask
 * whether others can reach the file; a file that cannot be examined counts as exposed. The later
 * ones open logs and check mode, contents and the refusal of paths that are not regular files.
 */
#include "platform/FileSecurity.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/TempDir.h"

namespace ZyrPlatform {
namespace {

TEST(FileSecurityTest, GroupOrOtherAccessCountsAsExposed) {
    struct Case {
        mode_t mode;
        bool exposed;
    };
    // Owner bits never matter, so 0700 passes, while a single read or write bit for group or
    // others is enough to expose the file.
    const Case cases[] = {
        {0600, false}, {0400, false}, {0700, false}, {0200, false}, {0640, true},
        {0620, true},  {0604, true},  {0602, true},  {0666, true},
    };
    ZyrTest::TempDir dir;
    const std::string path = dir.Write("hub.conf", "device-id = 1\n");
    for (const Case& c : cases) {
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        EXPECT_EQ(IsFileExposedToOthers(path), c.exposed) << std::oct << c.mode;
    }
}

// The group may read (not write) a file that holds secrets when it is the
// group the hub runs as, or the service's group.
TEST(FileSecurityTest, TheOwnGroupMayRead) {
    ZyrTest::TempDir dir;
    const std::string path = dir.Write("hub.conf", "device-id = 1\n");
    struct Case {
        mode_t mode;
        gid_t group;
        const char* serviceGroup;
        bool exposed;
    };
    const gid_t own = getegid();
    const bool root = geteuid() == 0;
    // With the own group, 0640 passes, but 0660 lets the group write and 0644 lets everyone read.
    // The last two rows differ only in the service group's name: group 65534 is accepted once
    // "nogroup" names it, which relies on the system's group database.
    const Case cases[] = {
        {0640, own, "no-such-group", false}, {0600, own, "no-such-group", false},  {0660, own, "no-such-group", true},
        {0644, own, "no-such-group", true},  {0640, 65534, "no-such-group", true}, {0640, 65534, "nogroup", false},
    };
    for (const Case& c : cases) {
        if (c.group != own && !root) {
            continue;  // only root gives a file to another group
        }
        // An owner of -1 leaves the owner unchanged, so without root only the group is set, to one
        // the process already has.
        ASSERT_EQ(chown(path.c_str(), static_cast<uid_t>(-1), c.group), 0);
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        EXPECT_EQ(IsFileExposedBeyondGroup(path, c.serviceGroup), c.exposed)
            << std::oct << c.mode << std::dec << " group " << c.group << " " << c.serviceGroup;
    }
    EXPECT_TRUE(IsFileExposedBeyondGroup(dir.File("missing.conf"), "nogroup"));
}

TEST(FileSecurityTest, UnreadablePermissionsCountAsExposed) {
    ZyrTest::TempDir dir;
    EXPECT_TRUE(IsFileExposedToOthers(dir.File("missing.conf")));
}

TEST(FileSecurityTest, OwnerOnlyAppendCreatesPrivateFileAndAppends) {
    ZyrTest::TempDir dir;
    const std::string path = dir.File("keys.log");
    const mode_t oldMask = umask(0);  // the mode must not depend on a loose umask
    std::string error;
    std::FILE* first = OpenOwnerOnlyForAppend(path, error);
    // Restored before the assertion, so that a failed open cannot leave the loose mask to later
    // tests.
    umask(oldMask);
    ASSERT_NE(first, nullptr) << error;
    std::fputs("one\n", first);
    std::fclose(first);

    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // Opening again must keep the first line and write after it, not truncate.
    std::FILE* second = OpenOwnerOnlyForAppend(path, error);
    ASSERT_NE(second, nullptr) << error;
    std::fputs("two\n", second);
    std::fclose(second);
    EXPECT_EQ(ZyrTest::ReadWholeFile(path), "one\ntwo\n");
}

TEST(FileSecurityTest, OwnerOnlyAppendRefusesSymbolicLink) {
    ZyrTest::TempDir dir;
    const std::string target = dir.Write("target.txt", "keep\n");
    const std::string link = dir.File("keys.log");
    std::filesystem::create_symlink(target, link);
    std::string error;
    // Following the link would append to a file chosen by whoever made the link, so the open fails
    // and the target keeps its text.
    EXPECT_EQ(OpenOwnerOnlyForAppend(link, error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ZyrTest::ReadWholeFile(target), "keep\n");
}

TEST(FileSecurityTest, OwnerOnlyAppendNarrowsAnExistingFile) {
    ZyrTest::TempDir dir;
    const std::string path = dir.Write("keys.log", "old\n");
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    std::string error;
    // Opening tightens 0644 to 0600 and keeps the old contents.
    std::FILE* stream = OpenOwnerOnlyForAppend(path, error);
    ASSERT_NE(stream, nullptr) << error;
    std::fclose(stream);
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(ZyrTest::ReadWholeFile(path), "old\n");

    // A FIFO is no log file, and opening it must not wait for a reader.
    const std::string fifo = dir.File("fifo.log");
    // Opening a FIFO for writing normally blocks until a reader appears, so a plain open would
    // hang this test. Its mode is already 0600, so the refusal comes from the file type.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    error.clear();
    EXPECT_EQ(OpenOwnerOnlyForAppend(fifo, error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(FileSecurityTest, OwnerOnlyAppendReportsMissingFolder) {
    ZyrTest::TempDir dir;
    std::string error;
    EXPECT_EQ(OpenOwnerOnlyForAppend(dir.File("no/such/keys.log"), error), nullptr);
    // This is the system's own text for ENOENT, so the folder is not created and the cause reaches
    // the caller unchanged.
    EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace ZyrPlatform
