/*
 * Exercises the process-wide durable file service against a real temporary folder: flushed writes,
 * replacing moves, removal, whole reads and folder flushes. Results are checked on the file system
 * itself, through modes, links and contents, as well as through the returned outcome. Failing
 * calls must also leave a text in the error string.
 */
#include "platform/DurableFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

namespace ZyrPlatform {
namespace {

// Uses lstat, so a symbolic link reports its own mode and not its target's. If the call fails, the
// zeroed status gives mode 0.
mode_t ModeOf(const std::string& path) {
    struct stat status {};
    lstat(path.c_str(), &status);
    return status.st_mode & 0777;
}

// Runs `body` with the given file creation mask.
template <class Body>
void WithUmask(mode_t mask, Body body) {
    // The mask belongs to the whole process, so it is put back afterwards. A failed ASSERT inside
    // a lambda body returns only from that lambda and still reaches the restore.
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
    // With a mask of 0 the system removes no permission bits, so 0600 and 0644 must come from
    // WriteFlushed itself.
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
    // The link is replaced by a regular file. Writing through it would have put the key into the
    // target.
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
    ASSERT_EQ(files.MoveReplacing(temp, target, error), MoveOutcome::Done) << error;
    EXPECT_EQ(ZyrTest::ReadWholeFile(target), "new");
    EXPECT_FALSE(std::filesystem::exists(temp));

    // The first move used up the source, so this one fails and must leave the target as it was.
    EXPECT_EQ(files.MoveReplacing(temp, target, error), MoveOutcome::NotMoved) << "no source";
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ZyrTest::ReadWholeFile(target), "new");

    EXPECT_TRUE(files.Remove(target));
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(files.Remove(target)) << "nothing there is removed already";
}

TEST(DurableFilesTest, ReadsTellAMissingFileFromAnUnreadableOne) {
    ZyrTest::TempDir dir;
    DurableFiles& files = ProcessDurableFiles();
    std::string contents;
    std::string error;
    // The length is given because the text holds a zero octet, at which the constructor without a
    // length would stop after "a".
    const std::string octets("a\0b\r\n", 5);
    EXPECT_EQ(files.ReadWhole(dir.Write("cert.pem", octets), contents, error), ReadOutcome::Read);
    EXPECT_EQ(contents, octets) << "raw octets";
    EXPECT_EQ(files.ReadWhole(dir.File("missing.pem"), contents, error), ReadOutcome::Absent);
    EXPECT_EQ(files.ReadWhole(dir.File("missing/cert.pem"), contents, error), ReadOutcome::Absent);
    // Here a regular file stands where a folder is needed, which also counts as absent and not as
    // a failure.
    EXPECT_EQ(files.ReadWhole(dir.File("cert.pem/inside"), contents, error), ReadOutcome::Absent);
    EXPECT_EQ(files.ReadWhole(dir.Path().string(), contents, error), ReadOutcome::Failed) << "a folder";
    EXPECT_FALSE(error.empty());

    error.clear();
    EXPECT_TRUE(files.FlushFolder(dir.Path().string(), error)) << error;
    EXPECT_FALSE(files.FlushFolder(dir.File("missing"), error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace ZyrPlatform
