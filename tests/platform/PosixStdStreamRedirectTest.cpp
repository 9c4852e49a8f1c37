/*
 * Diverts two stdio streams into a pipe and gives them back, with temporary files in place of the
 * console. The first test goes through the whole order: Create, Redirect, writes, Restore, reads
 * up to the end, direct console writes, Close. The others hold a blocked read against signals and
 * check the descriptor and mode of a log file opened for appending.
 */
#include "platform/posix/PosixStdStreamRedirect.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <string>
#include <thread>

#include "tests/support/TempDir.h"

namespace ZyrPlatform {
namespace {

// A real handler is needed: SIGUSR1's default action would end the process, and an ignored signal
// would not interrupt read().
void Ignore(int) {}

// Two files in a temporary folder stand in for the console's streams.
struct ConsoleFiles {
    // Declared first, so the folder exists before the files are opened in it and goes only after
    // the destructor has closed them.
    ZyrTest::TempDir dir;
    std::FILE* out = std::fopen(dir.File("out").c_str(), "w");
    std::FILE* err = std::fopen(dir.File("err").c_str(), "w");
    ~ConsoleFiles() {
        std::fclose(out);
        std::fclose(err);
    }
};

TEST(PosixStdStreamRedirectTest, BothStreamsGoIntoThePipeUntilRestored) {
    ConsoleFiles console;
    PosixStdStreamRedirect redirect(console.out, console.err);
    // Still in the stream's buffer when the redirect begins; the checks below want it in the file,
    // not in the pipe.
    std::fputs("before\n", console.out);
    ASSERT_TRUE(redirect.Create());
    ASSERT_TRUE(redirect.Redirect());
    std::fputs("out\n", console.out);
    std::fflush(console.out);
    std::fputs("err\n", console.err);
    std::fflush(console.err);
    redirect.Restore();  // the last writer goes: the reader sees the end
    std::string piped;
    char buffer[64];
    for (std::size_t got = 0; (got = redirect.Read(buffer, sizeof buffer)) > 0;) {
        piped.append(buffer, got);
    }
    EXPECT_EQ(piped, "out\nerr\n");
    redirect.WriteConsole(StdStreamRedirect::Console::Output, "copy\n", 5);
    redirect.WriteConsole(StdStreamRedirect::Console::Error, "warned\n", 7);
    redirect.WriteNote("note\n", 5);
    std::fputs("after\n", console.out);
    std::fflush(console.out);
    redirect.Close();
    EXPECT_EQ(ZyrTest::ReadWholeFile(console.dir.File("out")), "before\ncopy\nafter\n");
    EXPECT_EQ(ZyrTest::ReadWholeFile(console.dir.File("err")), "warned\nnote\n");
}

TEST(PosixStdStreamRedirectTest, AnInterruptedReadWaitsOn) {
    ConsoleFiles console;
    PosixStdStreamRedirect redirect(console.out, console.err);
    ASSERT_TRUE(redirect.Create());
    ASSERT_TRUE(redirect.Redirect());

    // A handler that does not resume calls: the wait in read() ends with EINTR.
    struct sigaction interrupt {
    }, before{};
    interrupt.sa_handler = Ignore;
    sigemptyset(&interrupt.sa_mask);
    sigaction(SIGUSR1, &interrupt, &before);

    std::atomic<bool> reading{false};
    std::string got;
    std::thread reader([&] {
        char buffer[16];
        reading = true;
        const std::size_t n = redirect.Read(buffer, sizeof buffer);
        got.assign(buffer, n);
    });
    while (!reading) {
        std::this_thread::yield();
    }
    // The flag is set just before Read, so the first signal may come too early; twenty, 2 ms
    // apart, also reach the wait itself.
    for (int i = 0; i < 20; ++i) {
        pthread_kill(reader.native_handle(), SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::fputs("late\n", console.out);
    std::fflush(console.out);
    reader.join();
    // Only after the join, when no further signal can be sent to the reader.
    sigaction(SIGUSR1, &before, nullptr);
    redirect.Restore();
    redirect.Close();
    EXPECT_EQ(got, "late\n");
}

TEST(PosixStdStreamRedirectTest, TheLogFileIsTheOwnersAndGroupsAndNeverTakesAStandardDescriptor) {
    ConsoleFiles console;
    PosixStdStreamRedirect redirect(console.out, console.err);
    // With descriptor 0 closed, a plain open would take it.
    const int savedInput = dup(STDIN_FILENO);
    close(STDIN_FILENO);
    std::string error;
    // Whatever the umask lets through, others may not read it.
    const mode_t umaskBefore = umask(0);
    std::FILE* file = redirect.OpenForAppend(console.dir.File("log"), error);
    umask(umaskBefore);
    // Descriptor 0 is back before the first assertion, so a failure leaves standard input in place
    // for later tests.
    dup2(savedInput, STDIN_FILENO);
    close(savedInput);
    ASSERT_NE(file, nullptr);
    // 0 to 2 are the standard streams, so 3 is the lowest allowed.
    EXPECT_GE(fileno(file), 3);
    std::fclose(file);
    struct stat status {};
    ASSERT_EQ(stat(console.dir.File("log").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640U);
    EXPECT_EQ(redirect.OpenForAppend(console.dir.File("missing/log"), error), nullptr);
    EXPECT_EQ(error, "no such file or directory");
}

}  // namespace
}  // namespace ZyrPlatform
