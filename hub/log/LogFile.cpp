#include "hub/log/LogFile.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "hub/log/ConsoleLog.h"

namespace ZyrSc {

namespace {

constexpr const char* kNotePrefix = "[log-file] ";

}  // namespace

LogFile::LogFile(ZyrPlatform::StdStreamRedirect& streams, const ZyrPlatform::Clock& clock, LogSink& messages)
    : streams_(streams),
      messages_(messages),
      writer_(
          clock, [&streams](const std::string& path) { return streams.OpenForAppend(path); },
          [this](const std::string& message) { Note(message); }) {}

LogFile::~LogFile() { Close(); }

void LogFile::Note(const std::string& message) {
    const std::string line = kNotePrefix + message + "\n";
    streams_.WriteNote(line.data(), line.size());
}

bool LogFile::Start(const std::string& path, std::uint64_t maximumSize, std::uint32_t filesKept) {
    if (active_.load()) {
        return true;
    }
    writer_.Configure(path, maximumSize, filesKept);
    if (!writer_.Open()) {
        messages_.Line(kLogError, "Error: could not open --log-file \"%s\" for appending; logging to the console only.",
                       path.c_str());
        return false;
    }
    if (!streams_.Create() || !streams_.Redirect()) {
        streams_.Restore();
        streams_.Close();
        writer_.Close();
        messages_.Line(kLogError, "Error: could not create the --log-file pipe; logging to the console only.");
        return false;
    }
    active_.store(true);
    filter_ = LogPipeFilter();
    try {
        reader_ = std::thread([this] { ReadPipe(); });
    } catch (const std::system_error&) {
        // Without a reader the pipe would fill and stop every writer.
        active_.store(false);
        streams_.Restore();
        streams_.Close();
        writer_.Close();
        messages_.Line(kLogError, "Error: could not start the --log-file reader; logging to the console only.");
        return false;
    }
    return true;
}

void LogFile::ReadPipe() {
    char chunk[kReadChunk];
    for (;;) {
        const std::size_t got = streams_.Read(chunk, sizeof chunk);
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
        if (reopenRequested_.exchange(false)) {
            writer_.Reopen();
        }
        writer_.Write(fileText_.data(), fileText_.size());
    }
}

void LogFile::Close() {
    if (!active_.exchange(false)) {
        return;
    }
    streams_.Restore();
    if (reader_.joinable()) {
        reader_.join();
    }
    streams_.Close();
    writer_.Close();
}

LogFile& ProcessLogFile() {
    static LogFile logFile(ZyrPlatform::ProcessStdStreamRedirect(), ZyrPlatform::ProcessClock(), ProcessLog());
    return logFile;
}

bool StartLogFile(const std::string& path, std::uint64_t maximumSize, std::uint32_t filesKept) {
    if (!ProcessLogFile().Start(path, maximumSize, filesKept)) {
        return false;
    }
    ProcessLog().SetErrorLinesMarked(true);
    static std::once_flag closeAtExit;
    std::call_once(closeAtExit, [] { std::atexit(CloseLogFile); });
    return true;
}

void CloseLogFile() {
    // Unmarked lines still reach the console, by standard output, until the streams are back.
    ProcessLog().SetErrorLinesMarked(false);
    ProcessLogFile().Close();
}

}  // namespace ZyrSc
