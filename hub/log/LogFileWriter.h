#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include <string_view>
#include "hub/log/LogLevel.h"

#include "platform/Clock.h"

namespace ZyrSc {

// The log file: output appended to it, rotated by size at a line boundary
// into numbered older files (path.1 the newest, up to path.N), and opened
// again after a failure once 30 seconds have passed. What goes wrong is told
// through the note function, never into the file. Used by one thread.
class LogFileWriter {
public:
    // Opens a file for appending; null with the reason in `error` when it
    // cannot be opened.
    using Opener = std::function<std::FILE*(const std::string& path, std::string& error)>;
    // Tells one message (without a line end) at its log level.
    using Note = std::function<void(std::int32_t level, const std::string& message)>;

    // How long a failed reopening or rotation waits before it is tried again.
    static constexpr std::int64_t kRetryNs = 30'000'000'000;
    // The most older files a writer keeps; a rotation removes the ones
    // numbered past the count it keeps, up to this number.
    static constexpr std::uint32_t kMostFilesEverKept = 100;

    LogFileWriter(const ZyrPlatform::Clock& clock, Opener opener, Note note);
    ~LogFileWriter();
    LogFileWriter(const LogFileWriter&) = delete;
    LogFileWriter& operator=(const LogFileWriter&) = delete;

    // The file, the size in bytes above which it is rotated (0: never) and
    // the number of older files kept (0: the old content is deleted).
    void Configure(std::string path, std::uint64_t maximumSize, std::uint32_t filesKept);

    // Opens the file for appending and takes its length as the size; false
    // with the reason in OpenError().
    bool Open();
    const std::string& OpenError() const { return openError_; }
    // Appends a chunk of output: reopens the file first when it is not open
    // (once the retry time has passed; until then the chunk is dropped), and
    // rotates at the last line end that still fits when the chunk would take
    // the file past the maximum size. A line goes into one file unless it is
    // longer than what is left; an empty file is never rotated.
    void Write(const char* bytes, std::size_t size);
    // Closes, renames and reopens the file.
    void Rotate();
    // Closes the file and opens the path again, for a file that another
    // program has moved away (log rotation); a failure is retried as after
    // a rotation.
    void Reopen();
    void Close();

    bool IsOpen() const { return file_ != nullptr; }
    std::uint64_t Size() const { return size_; }
    const std::string& Path() const { return path_; }

private:
    void Append(const char* bytes, std::size_t size);
    // Opens the file after closing it; a failure is noted and retried later.
    void OpenAgain();
    void RemoveFilesBeyondKept() const;
    std::string Quoted() const;

    const ZyrPlatform::Clock& clock_;
    Opener opener_;
    std::string openError_;
    Note note_;
    std::string path_;
    std::uint64_t maximumSize_ = 0;
    std::uint32_t filesKept_ = 0;
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
    std::int64_t retryAtNs_ = 0;  // before it, no reopening and no rotation
};

}  // namespace ZyrSc
