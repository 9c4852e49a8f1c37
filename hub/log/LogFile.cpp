/*
 * Routes the process's output through a pipe to both the console and a log file. Start opens the
 * file, redirects the streams and starts a reader thread, which filters each chunk, passes it to
 * the console and then writes the file's copy. After Start the writer, the filter and the waiting
 * notes belong to that thread and have no lock, so Close joins it before touching the writer.
 * Other threads reach the reader through atomics.
 */
#include "hub/log/LogFile.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "hub/log/ConsoleLog.h"
#include "hub/log/UtcTime.h"

namespace ZyrSc {

LogFile::LogFile(ZyrPlatform::StdStreamRedirect& streams, const ZyrPlatform::Clock& clock, LogSink& messages)
    : streams_(streams),
      clock_(clock),
      messages_(messages),
      writer_(
          clock, [&streams](const std::string& path, std::string& error) { return streams.OpenForAppend(path, error); },
          [this](std::int32_t level, const std::string& message) { Note(level, message); }) {}

LogFile::~LogFile() {
    Close();
}

// The writer calls this from within its own Write or Reopen, on the reader thread. The line is
// therefore only queued in notes_ for the file; writing it here would enter the writer again in
// the middle of a rotation.
void LogFile::Note(std::int32_t level, const std::string& message) {
    char stamp[kUtcTimeTextSize];
    const std::size_t stampLength =
        FormatUtcTime(ZyrPlatform::UnixSeconds(clock_.UnixTime100ns()), UtcTimeStyle::Iso8601, stamp);
    const std::string line = std::string(stamp, stampLength) + " [" + LogLevelLabel(level) + "] " +
                             LogSourceName(LogSource::Hub) + ": " + message + "\n";
    streams_.WriteNote(line.data(), line.size());
    notes_ += line;
}

bool LogFile::Start(const std::string& path, std::uint64_t maximumSize, std::uint32_t filesKept) {
    if (active_.load()) {
        return true;
    }
    writer_.Configure(path, maximumSize, filesKept);
    // The file is opened before the streams are redirected, so a failure leaves them untouched and
    // the error goes out the usual way.
    if (!writer_.Open()) {
        messages_.Line(kLogError, "could not open --log-file \"%s\" for appending (%s); logging to the console only.",
                       path.c_str(), writer_.OpenError().c_str());
        return false;
    }
    if (!streams_.Create() || !streams_.Redirect()) {
        // The streams are put back before the error is logged, since no reader would take the
        // message out of the pipe.
        streams_.Restore();
        streams_.Close();
        writer_.Close();
        messages_.Line(kLogError, "could not create the --log-file pipe; logging to the console only.");
        return false;
    }
    active_.store(true);
    // A fresh filter keeps a sequence or line left unfinished by an earlier run from affecting
    // this one.
    filter_ = LogPipeFilter();
    try {
        reader_ = std::thread([this] { ReadPipe(); });
    } catch (const std::system_error&) {
        // Without a reader the pipe would fill and stop every writer.
        active_.store(false);
        streams_.Restore();
        streams_.Close();
        writer_.Close();
        messages_.Line(kLogError, "could not start the --log-file reader; logging to the console only.");
        return false;
    }
    return true;
}

void LogFile::ReadPipe() {
    char chunk[kReadChunk];
    for (;;) {
        const std::size_t got = streams_.Read(chunk, sizeof chunk);
        // A read of nothing ends the thread, which the join in Close waits for.
        if (got == 0) {
            return;
        }
        fileText_.clear();
        filter_.Filter(
            chunk, got,
            [this](bool toError, std::string_view bytes) {
                using Console = ZyrPlatform::StdStreamRedirect::Console;
                streams_.WriteConsole(toError ? Console::Error : Console::Output, bytes.data(), bytes.size());
            },
            fileText_);
        // The exchange clears the request before reopening, so one that arrives meanwhile is
        // served with the next chunk.
        if (reopenRequested_.exchange(false)) {
            writer_.Reopen();
        }
        writer_.Write(fileText_.data(), fileText_.size());
        if (!notes_.empty()) {
            // A note that this write gives waits for the next chunk.
            const std::string notes = std::move(notes_);
            // A moved-from string has no guaranteed content, so it is emptied before the write
            // below, which may add a new note.
            notes_.clear();
            writer_.Write(notes.data(), notes.size());
        }
    }
}

void LogFile::Close() {
    // The exchange lets one caller through, so the destructor does nothing after the exit handler
    // has closed the file.
    if (!active_.exchange(false)) {
        return;
    }
    // The order matters: restoring the streams lets the reader come to an end, and the pipe and
    // the file may be closed only once it has.
    streams_.Restore();
    if (reader_.joinable()) {
        reader_.join();
    }
    streams_.Close();
    writer_.Close();
}

LogFile& ProcessLogFile() {
    // ProcessLog is built while this object is being constructed, so it is destroyed after it.
    static LogFile logFile(ZyrPlatform::ProcessStdStreamRedirect(), ZyrPlatform::ProcessClock(), ProcessLog());
    return logFile;
}

bool StartLogFile(const std::string& path, std::uint64_t maximumSize, std::uint32_t filesKept) {
    if (!ProcessLogFile().Start(path, maximumSize, filesKept)) {
        return false;
    }
    ProcessLog().SetErrorLinesMarked(true);
    static std::once_flag closeAtExit;
    // Registered after the log file object exists, so at exit the handler runs before that
    // object's destructor.
    std::call_once(closeAtExit, [] { std::atexit(CloseLogFile); });
    return true;
}

void CloseLogFile() {
    // Unmarked lines still reach the console, by standard output, until the streams are back.
    ProcessLog().SetErrorLinesMarked(false);
    ProcessLogFile().Close();
}

}  // namespace ZyrSc
