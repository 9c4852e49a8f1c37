#include "hub/log/BackgroundOutput.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <string>

namespace ZyrTest {
namespace {

TEST(BackgroundOutput, WritesNothingItselfUntilStarted) {
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    ZyrSc::BackgroundOutput output(stream);
    EXPECT_FALSE(output.Append("line\n"));
    output.Start();
    EXPECT_TRUE(output.Append("line\n"));
    output.Stop();
    EXPECT_FALSE(output.Append("line\n")) << "after Stop the caller writes again";
    std::fclose(stream);
}

// Text for the second stream waits in the same queue: where both streams
// end up in one place, it stands where it was written, not before the
// first stream's text that came earlier.
TEST(BackgroundOutput, TextOfBothStreamsKeepsItsOrder) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::FILE* first = ::fdopen(ends[1], "w");
    std::FILE* second = ::fdopen(::dup(ends[1]), "w");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    std::setvbuf(second, nullptr, _IONBF, 0);  // as standard error is
    ZyrSc::BackgroundOutput output(first, second);
    output.Start();
    for (const char* line : {"info 1\n", "info 2\n"}) {
        ASSERT_TRUE(output.Append(line));
    }
    ASSERT_TRUE(output.Append("warning\n", true));
    ASSERT_TRUE(output.Append("info 3\n"));
    output.Stop();
    std::fclose(first);
    std::fclose(second);
    std::string all;
    char buffer[256];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
        all.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    EXPECT_EQ(all, "info 1\ninfo 2\nwarning\ninfo 3\n");
    ZyrSc::BackgroundOutput alone(stdout);
    alone.Start();
    EXPECT_FALSE(alone.Append("warning\n", true)) << "without a second stream its text is the caller's";
    alone.Stop();
}

// A pipe that nobody reads holds the writer up; the lines still go in at
// once, what does not fit is dropped and said, and the order holds.
TEST(BackgroundOutput, NeverHoldsUpTheWriterOfTextAndSaysWhatItDropped) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::FILE* stream = ::fdopen(ends[1], "w");
    ASSERT_NE(stream, nullptr);
    ZyrSc::BackgroundOutput output(stream);
    output.Start();
    const std::size_t lines = 3 * ZyrSc::BackgroundOutput::kMaxPending / 1000;
    for (std::size_t i = 0; i < lines; ++i) {
        std::string line = std::to_string(i);
        line.resize(999, '.');
        ASSERT_TRUE(output.Append(line + "\n"));
    }
    auto drained = std::async(std::launch::async, [&] {
        std::string all;
        char buffer[65536];
        for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
            all.append(buffer, static_cast<std::size_t>(got));
        }
        return all;
    });
    output.Stop();
    std::fclose(stream);
    const std::string all = drained.get();
    ::close(ends[0]);

    EXPECT_NE(all.find("bytes of console output dropped: the console did not keep up\n"), std::string::npos);
    EXPECT_LT(all.size(), lines * 1000);
    EXPECT_EQ(all.rfind("0.", 0), 0u);
    std::size_t next = 0;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = all.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        const std::string line = all.substr(at, end - at);
        if (line.rfind("...", 0) != 0) {
            const std::size_t number = std::stoul(line);
            EXPECT_GE(number, next) << "in order";
            next = number + 1;
        }
        at = end + 1;
    }
}

// Another writer of the same pipe (a warning on standard error, while both
// streams go into the log file's pipe) never lands inside a line of its.
TEST(BackgroundOutput, AnotherWritersLinesNeverLandInsideItsLines) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::FILE* stream = ::fdopen(ends[1], "w");
    ASSERT_NE(stream, nullptr);
    std::setvbuf(stream, nullptr, _IONBF, 0);
    auto drained = std::async(std::launch::async, [&] {
        std::string all;
        char buffer[512];  // a slow reader: the pipe stays full
        for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
            all.append(buffer, static_cast<std::size_t>(got));
        }
        return all;
    });
    ZyrSc::BackgroundOutput output(stream);
    output.Start();
    auto other = std::async(std::launch::async, [&] {
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(::write(ends[1], "other\n", 6), 6);
        }
    });
    const std::size_t lines = ZyrSc::BackgroundOutput::kMaxPending / 2000;
    for (std::size_t i = 0; i < lines; ++i) {
        std::string line = std::to_string(i);
        line.resize(999, '.');
        ASSERT_TRUE(output.Append(line + "\n"));
    }
    other.get();
    output.Stop();
    std::fclose(stream);
    const std::string all = drained.get();
    ::close(ends[0]);

    std::size_t ours = 0;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = all.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        const std::string line = all.substr(at, end - at);
        if (line != "other") {
            ASSERT_EQ(line.size(), 999u) << "a line cut by another: " << line.substr(0, 40);
            ASSERT_EQ(line.find("other"), std::string::npos);
            ++ours;
        }
        at = end + 1;
    }
    EXPECT_EQ(ours, lines);
}

}  // namespace
}  // namespace ZyrTest
