#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "hub/log/LogFileWriter.h"
#include "hub/log/LogPipeFilter.h"
#include "hub/log/LogSink.h"
#include "platform/Clock.h"
#include "platform/StdStreamRedirect.h"

namespace ZyrSc {

// Everything the process writes to standard output and standard error,
// also in a log file. Both streams are pointed at one pipe; a reader thread
// copies what arrives to the console, each line to the stream it was meant
// for, and, without the console's decorations (LogPipeFilter), to the file,
// which it alone owns. Writers wait while the pipe is full, until the reader
// catches up.
class LogFile {
public:
    // Bytes the reader takes from the pipe at a time.
    static constexpr std::size_t kReadChunk = 4096;

    // `messages` takes the errors of Start, written before the redirection.
    LogFile(ZyrPlatform::StdStreamRedirect& streams, const ZyrPlatform::Clock& clock, LogSink& messages);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens the file, redirects both streams and starts the reader. True
    // when the redirection runs (also when it already did); false after
    // telling why on standard error, and the program goes on without a log
    // file.
    bool Start(const std::string& path, std::uint64_t maximumSize, std::uint32_t filesKept);
    // Puts the streams back, lets the reader drain the pipe into the file
    // and closes it. Nothing when not running.
    void Close();
    bool Active() const { return active_.load(); }
    // Has the reader close the file and open its path again before it
    // writes the next output (after another program moved the file away).
    // Safe from any thread.
    void RequestReopen() { reopenRequested_.store(true); }
    const std::string& Path() const { return writer_.Path(); }

private:
    void ReadPipe();
    // The reader's line about the file itself: on the console at once (it
    // may not reach the file) and in the file after the chunk being written.
    void Note(std::int32_t level, const std::string& message);

    ZyrPlatform::StdStreamRedirect& streams_;
    const ZyrPlatform::Clock& clock_;
    LogSink& messages_;
    LogFileWriter writer_;
    std::atomic<bool> active_{false};
    std::atomic<bool> reopenRequested_{false};
    std::thread reader_;
    LogPipeFilter filter_;
    std::string fileText_;  // the file's copy of one chunk
    std::string notes_;     // the lines of Note that wait for the file
};

// The log file of this process, on its standard streams and the system clock.
LogFile& ProcessLogFile();

// Starts the process's log file (a maximum size in bytes, the number of old
// files kept); the first start that succeeds also has it closed at exit, so
// that what an error exit printed last reaches the file. While it runs, the
// console log marks its lines for standard error.
bool StartLogFile(const std::string& path, std::uint64_t maximumSize, std::uint32_t filesKept);
void CloseLogFile();

}  // namespace ZyrSc
