#include "hub/log/LogFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "hub/log/ConsoleLog.h"
#include "hub/log/LogFileWriter.h"
#include "hub/log/LogPipeFilter.h"
#include "platform/fake/FakeClock.h"
#include "platform/posix/PosixStdStreamRedirect.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/TempDir.h"

namespace ZyrSc {
namespace {

using ZyrTest::ReadWholeFile;

// The console gets each line on its stream, "E:" marking standard error in
// the expected text; the file gets the lines without the console's
// decorations, also where a chunk ends inside one.
TEST(LogFileTest, ThePipeFilterSplitsTheStreamsAndUndecoratesTheFile) {
    const std::string mark(1, ConsoleLog::kErrorLineMark);
    struct Case {
        std::vector<std::string> chunks;
        std::string console;
        std::string file;
    };
    const Case cases[] = {
        {{"\x1b[32m2026-01-31 [OK] up\x1b[0m\n"}, "\x1b[32m2026-01-31 [OK] up\x1b[0m\n", "2026-01-31 [OK] up\n"},
        {{"ab\x1b", "[3", "1mc\n"}, "ab\x1b[31mc\n", "abc\n"},     // split between reads
        {{"a\x1b", "Xb"}, "a\x1bXb", "ab"},                        // ESC and one byte
        {{"\x1b[12\nz"}, "\x1b[12\nz", "\nz"},                     // a line feed ends a sequence and stays
        {{"\xc3\xa9\t\x7f"}, "\xc3\xa9\t\x7f", "\xc3\xa9\t\x7f"},  // everything else stays
        {{"out\n" + mark + "<4>warn\nout"}, "out\nE:<4>warn\nout", "out\nwarn\nout"},
        {{"a\n" + mark, "<", "3", ">e\n", "b\n"}, "a\nE:<3>e\nb\n", "a\ne\nb\n"},
        {{mark + "e1\n" + mark + "e2\n"}, "E:e1\ne2\n", "e1\ne2\n"},
        // Only a priority at a line's start is one.
        {{"<6>x <4>y\n<9>z\n<", "5z\n"}, "<6>x <4>y\n<9>z\n<5z\n", "x <4>y\n<9>z\n<5z\n"},
    };
    for (const Case& c : cases) {
        LogPipeFilter filter;
        std::string console;
        std::string file;
        bool lastToError = false;
        for (const std::string& chunk : c.chunks) {
            filter.Filter(
                chunk.data(), chunk.size(),
                [&](bool toError, std::string_view bytes) {
                    if (toError && (console.empty() || !lastToError)) {
                        console += "E:";
                    }
                    lastToError = toError;
                    console.append(bytes);
                },
                file);
        }
        EXPECT_EQ(console, c.console) << c.chunks.front();
        EXPECT_EQ(file, c.file) << c.chunks.front();
    }
}

// A log file in a temporary folder on a clock that stands still, with the
// notes kept and an opener that fails while `openFails` is set.
struct WriterBed {
    ZyrTest::TempDir dir;
    std::string path = dir.File("hub.log");
    ZyrPlatform::FakeClock clock;
    std::vector<std::string> notes;
    std::vector<std::int32_t> noteLevels;
    bool openFails = false;
    LogFileWriter writer{clock,
                         [this](const std::string& file, std::string& error) {
                             error = "refused";
                             return openFails ? nullptr : std::fopen(file.c_str(), "ab");
                         },
                         [this](std::int32_t level, const std::string& note) {
                             notes.push_back(note);
                             noteLevels.push_back(level);
                         }};

    WriterBed(std::uint64_t maximumSize, std::uint32_t filesKept) { writer.Configure(path, maximumSize, filesKept); }
    void Write(const std::string& text) { writer.Write(text.data(), text.size()); }
    std::string File(int number = 0) const {
        return ReadWholeFile(number == 0 ? path : path + "." + std::to_string(number));
    }
    bool Exists(int number) const { return std::filesystem::exists(path + "." + std::to_string(number)); }
};

// Line i of a run: 100 bytes with its line end.
std::string Line(int i) {
    std::string line = "line " + std::to_string(i) + " ";
    line.resize(99, '.');
    return line + "\n";
}

TEST(LogFileTest, RotatesAtLineEndsAndKeepsTheNewestFiles) {
    WriterBed bed(1000, 3);
    ASSERT_TRUE(bed.writer.Open());
    std::string all;
    for (int i = 0; i < 60; i += 7) {  // chunks of seven lines do not meet the limit evenly
        std::string chunk;
        for (int j = i; j < i + 7 && j < 60; ++j) {
            chunk += Line(j);
        }
        all += chunk;
        bed.Write(chunk);
    }
    EXPECT_TRUE(bed.Exists(3));
    EXPECT_FALSE(bed.Exists(4));
    EXPECT_FALSE(std::filesystem::exists(bed.path + ".rotating"));
    std::string kept;
    for (int number : {3, 2, 1, 0}) {
        const std::string content = bed.File(number);
        EXPECT_LE(content.size(), 1000u) << number;
        EXPECT_EQ(content.size() % 100, 0u) << number;  // whole lines only
        kept += content;
    }
    // The newest lines, in order, and the oldest gone.
    ASSERT_LT(kept.size(), all.size());
    EXPECT_EQ(kept, all.substr(all.size() - kept.size()));
}

TEST(LogFileTest, RotationWithoutOldFilesDropsTheOldContent) {
    WriterBed bed(250, 0);
    ASSERT_TRUE(bed.writer.Open());
    bed.Write(Line(1) + Line(2));
    bed.Write(Line(3));
    EXPECT_EQ(bed.File(), Line(3));
    EXPECT_FALSE(bed.Exists(1));
    EXPECT_FALSE(std::filesystem::exists(bed.path + ".rotating"));
}

TEST(LogFileTest, FewerFilesKeptThanBeforeRemovesTheOnesBeyond) {
    for (const std::uint32_t kept : {0u, 2u}) {
        WriterBed bed(250, kept);
        for (int number = 1; number <= 7; ++number) {
            bed.dir.Write("hub.log." + std::to_string(number), "old\n");
        }
        ASSERT_TRUE(bed.writer.Open());
        bed.Write(Line(1) + Line(2));
        bed.Write(Line(3));
        for (std::uint32_t number = 1; number <= 7; ++number) {
            EXPECT_EQ(bed.Exists(static_cast<int>(number)), number <= kept) << kept << " kept, file " << number;
        }
        if (kept > 0) {
            EXPECT_EQ(bed.File(1), Line(1) + Line(2));
        }
    }
}

TEST(LogFileTest, ALineLongerThanTheLimitIsNotSplit) {
    WriterBed bed(100, 2);
    {
        std::FILE* before = std::fopen(bed.path.c_str(), "w");
        std::fputs("earlier\n", before);
        std::fclose(before);
    }
    ASSERT_TRUE(bed.writer.Open());
    EXPECT_EQ(bed.writer.Size(), 8u);  // what the file already held
    const std::string longLine(150, 'x');
    // Does not fit, and has no line end before the limit: the file is rotated
    // first, then the line goes whole into the new one.
    bed.Write(longLine + "\n");
    EXPECT_EQ(bed.File(1), "earlier\n");
    EXPECT_EQ(bed.File(), longLine + "\n");
    bed.Write("y\n");
    EXPECT_EQ(bed.File(2), "earlier\n");
    EXPECT_EQ(bed.File(1), longLine + "\n");
    EXPECT_EQ(bed.File(), "y\n");

    // Into an empty file it goes whole, without a rotation.
    WriterBed empty(100, 2);
    ASSERT_TRUE(empty.writer.Open());
    empty.Write(longLine);
    EXPECT_EQ(empty.File(), longLine);
    EXPECT_FALSE(empty.Exists(1));
}

TEST(LogFileTest, AFileThatCannotBeRotatedGrowsAndIsRetriedEvery30Seconds) {
    WriterBed bed(100, 2);
    ASSERT_TRUE(bed.writer.Open());
    // A folder in the way of the rename, as a program holding the file would be.
    const std::string blocker = bed.path + ".rotating";
    std::filesystem::create_directories(blocker + "/held");
    bed.Write(Line(1));
    bed.Write(Line(2));
    bed.Write(Line(3));
    EXPECT_EQ(bed.File(), Line(1) + Line(2) + Line(3));
    ASSERT_EQ(bed.notes.size(), 1u);
    EXPECT_EQ(bed.notes[0], "could not rotate \"" + bed.path +
                                "\" (is another program holding it open?); will retry - the file grows past "
                                "log-max-size-mb until then");
    EXPECT_EQ(bed.noteLevels, std::vector<std::int32_t>{kLogWarning});
    bed.clock.Advance(std::chrono::seconds(30));
    bed.Write(Line(4));
    EXPECT_EQ(bed.notes.size(), 2u);  // at most one note each 30 seconds

    std::filesystem::remove_all(blocker);
    bed.clock.Advance(std::chrono::seconds(29));
    bed.Write(Line(5));
    EXPECT_FALSE(bed.Exists(1));
    bed.clock.Advance(std::chrono::seconds(1));
    bed.Write(Line(6));
    EXPECT_EQ(bed.File(1), Line(1) + Line(2) + Line(3) + Line(4) + Line(5));
    EXPECT_EQ(bed.File(), Line(6));
    EXPECT_EQ(bed.notes.size(), 2u);
}

TEST(LogFileTest, AFileLostAtRotationIsReopenedAfter30Seconds) {
    WriterBed bed(150, 1);
    ASSERT_TRUE(bed.writer.Open());
    bed.Write(Line(1));
    bed.openFails = true;
    bed.Write(Line(2));  // rotated, but the new file cannot be opened
    EXPECT_EQ(bed.notes, std::vector<std::string>{"could not reopen \"" + bed.path + "\" (refused); will retry"});
    EXPECT_FALSE(bed.writer.IsOpen());
    bed.clock.Advance(std::chrono::seconds(30));
    bed.Write(Line(3));  // tried again, still failing: dropped, no note
    bed.openFails = false;
    bed.clock.Advance(std::chrono::seconds(29));
    bed.Write(Line(4));  // before the retry time: dropped without a try
    EXPECT_FALSE(std::filesystem::exists(bed.path));
    bed.clock.Advance(std::chrono::seconds(1));
    bed.Write(Line(5));
    EXPECT_EQ(bed.notes.back(), "logging to \"" + bed.path + "\" again");
    EXPECT_EQ(bed.noteLevels, (std::vector<std::int32_t>{kLogWarning, kLogInfo}));
    EXPECT_EQ(bed.File(1), Line(1));
    EXPECT_EQ(bed.File(), Line(5));
}

// Two files in a temporary folder stand in for the console's streams.
struct ConsoleBed {
    ZyrTest::TempDir dir;
    std::FILE* out = std::fopen(dir.File("console-out").c_str(), "w");
    std::FILE* err = std::fopen(dir.File("console-err").c_str(), "w");
    ZyrPlatform::PosixStdStreamRedirect streams{out, err};
    ZyrTest::FakeLogSink messages;
    LogFile logFile{streams, ZyrPlatform::ProcessClock(), messages};

    ~ConsoleBed() {
        logFile.Close();
        std::fclose(out);
        std::fclose(err);
    }
    std::string ConsoleOut() const { return ReadWholeFile(dir.File("console-out")); }
    std::string ConsoleErr() const { return ReadWholeFile(dir.File("console-err")); }
};

TEST(LogFileTest, BothStreamsReachTheConsoleAndTheFileWithoutColours) {
    ConsoleBed bed;
    const std::string path = bed.dir.File("hub.log");
    ASSERT_TRUE(bed.logFile.Start(path, 0, 5));
    EXPECT_TRUE(bed.logFile.Start(path, 0, 5));  // already running
    std::fputs("\x1b[32m2026-01-31 23:59:58 [OK] up\x1b[0m\n", bed.out);
    std::fflush(bed.out);
    std::fputs("\x1b[31m2026-01-31 23:59:58 [ERROR] down\x1b[0m\n", bed.err);
    std::fflush(bed.err);
    // More than the pipe holds: the writer waits for the reader, never for good.
    const std::string bulk(5 * ZyrPlatform::StdStreamRedirect::kPipeCapacity, 'b');
    std::fputs(bulk.c_str(), bed.out);
    std::fputs("\nlast\n", bed.out);  // left in the stream's buffer: the close flushes it
    bed.logFile.Close();
    EXPECT_FALSE(bed.logFile.Active());
    std::fputs("after\n", bed.out);
    std::fflush(bed.out);

    EXPECT_EQ(bed.ConsoleOut(),
              "\x1b[32m2026-01-31 23:59:58 [OK] up\x1b[0m\n"
              "\x1b[31m2026-01-31 23:59:58 [ERROR] down\x1b[0m\n" +
                  bulk + "\nlast\nafter\n");
    EXPECT_EQ(ReadWholeFile(path),
              "2026-01-31 23:59:58 [OK] up\n2026-01-31 23:59:58 [ERROR] down\n" + bulk + "\nlast\n");
    EXPECT_EQ(bed.ConsoleErr(), "");
    EXPECT_EQ(bed.messages.Text(), "");
}

// What the reader has to say about the file itself is a log line with its
// time and level, on the console at once and in the file after the output
// that gave it.
TEST(LogFileTest, ARotationThatFailsIsALogLineOnTheConsoleAndInTheFile) {
    ConsoleBed bed;
    const std::string path = bed.dir.File("hub.log");
    std::filesystem::create_directories(path + ".rotating/held");  // in the way of the rename
    ASSERT_TRUE(bed.logFile.Start(path, 100, 2));
    const std::string lines = Line(1) + Line(2);
    std::fputs(lines.c_str(), bed.out);
    std::fflush(bed.out);
    bed.logFile.Close();

    const std::string note = " [WARNING] hub: could not rotate \"" + path +
                             "\" (is another program holding it open?); will retry - the file grows past "
                             "log-max-size-mb until then\n";
    const std::string err = bed.ConsoleErr();
    ASSERT_EQ(err.size(), std::string("2026-01-31T23:59:58Z").size() + note.size()) << err;
    EXPECT_EQ(err.substr(err.size() - note.size()), note);
    EXPECT_EQ(err[4], '-');
    EXPECT_EQ(err[19], 'Z');
    EXPECT_EQ(ReadWholeFile(path), lines + err);
    EXPECT_EQ(bed.ConsoleOut(), lines);
}

TEST(LogFileTest, AFileThatCannotBeOpenedLeavesTheConsoleAlone) {
    ConsoleBed bed;
    const std::string path = bed.dir.File("no-such-folder/hub.log");
    EXPECT_FALSE(bed.logFile.Start(path, 0, 5));
    EXPECT_FALSE(bed.logFile.Active());
    EXPECT_EQ(bed.messages.Lines(kLogError),
              "could not open --log-file \"" + path +
                  "\" for appending (no such file or directory); logging to the console only.\n");
    std::fputs("console\n", bed.out);
    std::fflush(bed.out);
    EXPECT_EQ(bed.ConsoleOut(), "console\n");
}

TEST(LogFileTest, WhatAnErrorExitPrintedLastIsInTheFile) {
    ZyrTest::TempDir dir;
    const std::string path = dir.File("hub.log");
    EXPECT_EXIT(
        {
            if (!StartLogFile(path, 1 << 20, 5)) {
                std::_Exit(2);
            }
            std::printf("Error: the last words\n");  // still in the stream's buffer at exit
            std::exit(1);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EQ(ReadWholeFile(path), "Error: the last words\n");
}

}  // namespace
}  // namespace ZyrSc
