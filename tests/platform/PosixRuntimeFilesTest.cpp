#include "platform/posix/PosixRuntimeFiles.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

namespace ZyrPlatform {
namespace {

namespace fs = std::filesystem;

constexpr fs::perms kOwnerReadWrite = fs::perms::owner_read | fs::perms::owner_write;

// The file is the owner's alone from its first moment: made 0600 whatever
// the umask, never over what was at its name.
TEST(PosixRuntimeFilesTest, AFileGoesIntoTheUsersOwnRuntimeFolder) {
    ZyrTest::TempDir dir;
    const fs::path runtime = dir.Path() / "runtime";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    const mode_t umaskWas = umask(0);
    PosixRuntimeFiles files(runtime.string(), (dir.Path() / "tmp").string());
    std::string first;
    std::string second;
    std::string error;
    ASSERT_TRUE(files.CreatePrivate("page-", ".html", "<p>1</p>", first, error)) << error;
    ASSERT_TRUE(files.CreatePrivate("page-", ".html", "<p>2</p>", second, error)) << error;
    umask(umaskWas);
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
        EXPECT_EQ(fs::path(path).parent_path(), runtime) << path;
        EXPECT_TRUE(fs::path(path).filename().string().starts_with("page-")) << path;
        EXPECT_EQ(fs::path(path).extension(), ".html");
        EXPECT_EQ(fs::symlink_status(path).permissions(), kOwnerReadWrite) << path;
    }
    EXPECT_EQ(ZyrTest::ReadWholeFile(first), "<p>1</p>");
    EXPECT_EQ(files.OwnFolder(), "");
    files.Remove(first);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
    EXPECT_TRUE(fs::exists(runtime)) << "the user's runtime folder stays";
}

// A runtime folder that is unset, relative, not a folder, or open to
// others is not used: a folder of the process's own (0700) takes the file
// and goes with its last file.
TEST(PosixRuntimeFilesTest, WithoutAClosedRuntimeFolderAFolderOfItsOwnIsMade) {
    ZyrTest::TempDir dir;
    const fs::path open = dir.Path() / "open";
    fs::create_directory(open);
    fs::permissions(open, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    const fs::path temporary = dir.Path() / "tmp";
    fs::create_directory(temporary);
    for (const std::string& runtime :
         {std::string(), std::string("relative/run"), open.string(), dir.Write("plain", "")}) {
        SCOPED_TRACE(runtime);
        PosixRuntimeFiles files(runtime, temporary.string());
        std::string first;
        std::string second;
        std::string error;
        ASSERT_TRUE(files.CreatePrivate("page-", ".html", "x", first, error)) << error;
        ASSERT_TRUE(files.CreatePrivate("page-", ".html", "y", second, error)) << error;
        const fs::path own = fs::path(first).parent_path();
        EXPECT_EQ(own.string(), files.OwnFolder());
        EXPECT_EQ(own.parent_path(), temporary);
        EXPECT_TRUE(own.filename().string().starts_with("bacnet-sc-hub-")) << own;
        EXPECT_EQ(fs::symlink_status(own).permissions(), fs::perms::owner_all);
        EXPECT_EQ(fs::symlink_status(first).permissions(), kOwnerReadWrite);
        EXPECT_TRUE(fs::is_empty(open));
        files.Remove(first);
        EXPECT_TRUE(fs::exists(own)) << "a file is still in it";
        files.Remove(second);
        EXPECT_FALSE(fs::exists(own));
        EXPECT_EQ(files.OwnFolder(), "");
    }
    // A folder that cannot be made is a refusal with the system's reason.
    PosixRuntimeFiles nowhere("", dir.File("plain") + "/below");
    std::string path;
    std::string error;
    EXPECT_FALSE(nowhere.CreatePrivate("page-", ".html", "x", path, error));
    EXPECT_EQ(error, "Not a directory");
}

}  // namespace
}  // namespace ZyrPlatform
