#include "platform/DurableFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

namespace ZyrPlatform {
namespace {

mode_t ModeOf(const std::string& path) {
    struct stat status {};
    lstat(path.c_str(), &status);
    return status.st_mode & 0777;
}

// Runs `body` with the given file creation mask.
template <class Body>
void WithUmask(mode_t mask, Body body) {
    const mode_t before = umask(mask);
    body();
    umask(before);
}

TEST(DurableFilesTest, OwnerOnlyFilesNeverHaveWiderPermissions) {
    ZyrTest::TempDir dir;
    DurableFiles& files = ProcessDurableFiles();
    std::string error;
    const std::string secret = dir.File("key.pem");
    const std::string plain = dir.File("cert.pem");
    WithUmask(0, [&] {
        ASSERT_TRUE(files.WriteFlushed(secret, "KEY", FileAccess::OwnerOnly, error)) << error;
        ASSERT_TRUE(files.WriteFlushed(plain, "CERT", FileAccess::Default, error)) << error;
    });
    EXPECT_EQ(ModeOf(secret), 0600u);
    EXPECT_EQ(ModeOf(plain), 0644u);
    EXPECT_EQ(ZyrTest::ReadWholeFile(secret), "KEY");

    // What was at the path does not carry over: neither a wider mode nor a link.
    chmod(secret.c_str(), 0666);
    ASSERT_TRUE(files.WriteFlushed(secret, "NEW", FileAccess::OwnerOnly, error));
    EXPECT_EQ(ModeOf(secret), 0600u);
    const std::string target = dir.Write("target", "keep");
    const std::string link = dir.File("link.pem");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ASSERT_TRUE(files.WriteFlushed(link, "NEW", FileAccess::OwnerOnly, error));
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ZyrTest::ReadWholeFile(target), "keep");

    EXPECT_FALSE(files.WriteFlushed(dir.File("missing/key.pem"), "KEY", FileAccess::OwnerOnly, error));
    EXPECT_FALSE(error.empty());
}

TEST(DurableFilesTest, MovesReplaceInOneStep) {
    ZyrTest::TempDir dir;
    DurableFiles& files = ProcessDurableFiles();
    std::string error;
    const std::string target = dir.Write("cert.pem", "old");
    const std::string temp = dir.Write("cert.pem.tmp", "new");
    ASSERT_TRUE(files.MoveReplacing(temp, target, error)) << error;
    EXPECT_EQ(ZyrTest::ReadWholeFile(target), "new");
    EXPECT_FALSE(std::filesystem::exists(temp));

    EXPECT_FALSE(files.MoveReplacing(temp, target, error)) << "no source";
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ZyrTest::ReadWholeFile(target), "new");

    EXPECT_TRUE(files.Remove(target));
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(files.Remove(target)) << "nothing there is removed already";
}

}  // namespace
}  // namespace ZyrPlatform
