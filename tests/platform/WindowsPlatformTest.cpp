// The Windows side of the platform layer, run under wine on the build
// machine.
#if defined(_WIN32)

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/Clock.h"
#include "platform/DurableFiles.h"
#include "platform/FileSecurity.h"
#include "platform/NetworkAdapters.h"
#include "platform/RuntimeFiles.h"
#include "platform/SocketAddress.h"
#include "platform/windows/ScmServiceManager.h"
#include "platform/windows/WindowsStdStreamRedirect.h"
#include "tests/support/TempDir.h"

namespace ZyrPlatform {
namespace {

// CommandLineToArgvW's rules: backslashes are doubled only before a quote
// (or the closing quote), a quote is escaped, a blank or an empty word quotes.
TEST(WindowsPlatformTest, ServiceCommandLineWordsSplitBackAsGiven) {
    // The trailing backslash shows the rule: "C:\hub\" needs no quotes and stays as it is, but in
    // "C:\my hub\" the last backslash comes before the closing quote and is doubled, or it would
    // escape that quote. In a\"b the backslash is doubled and the quote gets one of its own, which
    // makes three.
    const struct {
        const char* word;
        const char* written;
    } cases[] = {
        {"--service", "--service"},
        {"C:\\Program Files\\hub.conf", "\"C:\\Program Files\\hub.conf\""},
        {"C:\\hub\\", "C:\\hub\\"},
        {"C:\\my hub\\", "\"C:\\my hub\\\\\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"", "\"\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScmServiceManager::CommandLineWord(c.word), c.written) << c.word;
    }
}

TEST(WindowsPlatformTest, DurableFilesReplaceReadAndMakeFolders) {
    ZyrTest::TempDir dir;
    DurableFiles& files = ProcessDurableFiles();
    std::string error;
    const std::string key = dir.File("key.pem");
    const std::string staged = dir.File("key.pem.new");
    ASSERT_TRUE(files.WriteFlushed(key, "OLD", FileAccess::OwnerOnly, error)) << error;
    // The new contents are 100000 bytes against three, so a read that stops early or an old file
    // left in place shows in the comparison below.
    ASSERT_TRUE(files.WriteFlushed(staged, std::string(100000, 'k'), FileAccess::OwnerOnly, error)) << error;
    // The new key is written in full under another name and then moved over the old one, so the
    // key's own name does not stand for a half-written file.
    EXPECT_EQ(files.MoveReplacing(staged, key, error), MoveOutcome::Done) << error;
    std::string contents;
    ASSERT_EQ(files.ReadWhole(key, contents, error), ReadOutcome::Read) << error;
    EXPECT_EQ(contents, std::string(100000, 'k'));
    EXPECT_EQ(files.ReadWhole(staged, contents, error), ReadOutcome::Absent);
    // A file moved within its volume keeps its access list, so the staged file's owner-only access
    // has to hold under the final name.
    EXPECT_FALSE(IsFileExposedToOthers(key)) << "owner-only keys grant nobody else access";
    EXPECT_TRUE(files.FlushFolder(dir.Path().string(), error)) << error;

    // Both separators, a drive-qualified path and a folder that is there.
    const std::string nested = dir.Path().string() + "\\certs/private\\keys";
    ASSERT_TRUE(files.MakeFolders(nested, error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_TRUE(files.MakeFolders(nested, error)) << error;
    EXPECT_FALSE(files.MakeFolders(key + "\\below", error)) << "a file is no folder";

    EXPECT_TRUE(files.Remove(key));
    EXPECT_TRUE(files.Remove(key)) << "nothing there afterwards either way";
    // The staged file went away with the first move, so there is no source left and the error text
    // must say why.
    EXPECT_EQ(files.MoveReplacing(staged, key, error), MoveOutcome::NotMoved);
    EXPECT_FALSE(error.empty());
}

TEST(WindowsPlatformTest, OwnerOnlyAppendKeepsAndNarrowsAnExistingFile) {
    ZyrTest::TempDir dir;
    // Written without any access list of its own, so the narrowing checked below is the work of
    // the open for append.
    const std::string log = dir.Write("keys.log", "first\n");
    std::string error;
    std::FILE* stream = OpenOwnerOnlyForAppend(log, error);
    ASSERT_NE(stream, nullptr) << error;
    std::fputs("second\n", stream);
    std::fclose(stream);
    EXPECT_EQ(ZyrTest::ReadWholeFile(log), "first\nsecond\n");
    EXPECT_FALSE(IsFileExposedToOthers(log));
    EXPECT_EQ(OpenOwnerOnlyForAppend(dir.Path().string(), error), nullptr) << "a folder is refused";
}

// The page that opens the browser: in the user's temporary folder, with an
// access list for the user alone from its creation, a new name each time.
TEST(WindowsPlatformTest, RuntimeFilesAreTheUsersAloneInItsTemporaryFolder) {
    RuntimeFiles& files = ProcessRuntimeFiles();
    std::string first;
    std::string second;
    std::string error;
    ASSERT_TRUE(files.CreatePrivate("page-", ".html", "<p>1</p>", first, error)) << error;
    // Same prefix and suffix as the first, so the two names can differ only in the part that
    // CreatePrivate chooses.
    ASSERT_TRUE(files.CreatePrivate("page-", ".html", "<p>2</p>", second, error)) << error;
    EXPECT_NE(first, second);
    const std::filesystem::path path(first);
    // Both sides are made canonical because one folder can be spelled in several ways, for
    // instance with a separator at the end.
    EXPECT_EQ(std::filesystem::canonical(path.parent_path()),
              std::filesystem::canonical(std::filesystem::temp_directory_path()));
    EXPECT_TRUE(path.filename().string().starts_with("page-")) << first;
    EXPECT_EQ(path.extension(), ".html");
    EXPECT_EQ(ZyrTest::ReadWholeFile(first), "<p>1</p>");
    EXPECT_FALSE(IsFileExposedToOthers(first));
    // These files lie in the real temporary folder, where no TempDir clears them away.
    files.Remove(first);
    files.Remove(second);
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(second));
}

// Both streams go into the pipe in the order written; the console copies
// reach the streams as they were, and the reader sees the end after Restore.
TEST(WindowsPlatformTest, StreamRedirectCarriesBothStreamsInOrder) {
    ZyrTest::TempDir dir;
    // Binary mode keeps "\n" a single byte, so the texts compared at the end are the ones written.
    std::FILE* output = std::fopen(dir.File("out.txt").c_str(), "wb");
    std::FILE* error = std::fopen(dir.File("err.txt").c_str(), "wb");
    ASSERT_NE(output, nullptr);
    ASSERT_NE(error, nullptr);
    {
        // The inner block ends the redirect's life before the two streams it was given are closed.
        WindowsStdStreamRedirect redirect(output, error);
        ASSERT_TRUE(redirect.Create());
        ASSERT_TRUE(redirect.Redirect());
        std::fputs("one\n", output);
        // Each stream has its own buffer, so without a flush after each write the pipe would get
        // the texts in the order of the flushes.
        std::fflush(output);
        std::fputs("two\n", error);
        std::fflush(error);
        // Written while both streams lead into the pipe, yet these two texts must end up in the
        // files: the copy in out.txt, the note in err.txt.
        redirect.WriteConsole(StdStreamRedirect::Console::Output, "copy\n", 5);
        redirect.WriteNote("note\n", 5);
        redirect.Restore();
        std::string piped;
        char chunk[256];
        // Reading starts only after both writes, on the same thread. That works because the eight
        // bytes fit into the pipe's buffer.
        for (std::size_t got; (got = redirect.Read(chunk, sizeof chunk)) > 0;) {
            piped.append(chunk, got);
        }
        EXPECT_EQ(piped, "one\ntwo\n");
        redirect.Close();
    }
    std::fclose(output);
    std::fclose(error);
    EXPECT_EQ(ZyrTest::ReadWholeFile(dir.File("out.txt")), "copy\n");
    EXPECT_EQ(ZyrTest::ReadWholeFile(dir.File("err.txt")), "note\n");
}

TEST(WindowsPlatformTest, ClockAndAdapters) {
    const Clock& clock = ProcessClock();
    const std::int64_t first = clock.SteadyNanoseconds();
    // Equal readings are allowed, as two calls can fall within one step of the clock.
    EXPECT_GE(clock.SteadyNanoseconds(), first);
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The two clocks are read one after the other and cut to whole seconds, so a small difference
    // is normal.
    EXPECT_LE(std::llabs(UnixSeconds(clock.UnixTime100ns()) - now), 5);

    for (const AdapterAddress& adapter : ProcessNetworkAdapters().ListIPv4()) {
        EXPECT_NE(adapter.address[0], 127) << adapter.name << ": the loopback is left out";
    }
    // 300 is more than an octet can hold, so the text is not an address.
    EXPECT_EQ(TcpListenRefusal("192.0.2.300", 4443), "") << "no IPv4 address: no answer";
}

}  // namespace
}  // namespace ZyrPlatform

#endif
