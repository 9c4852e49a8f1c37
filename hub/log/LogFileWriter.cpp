/*
 * Appends output to a file and keeps its size below a limit by renaming it into a numbered series.
 * Write is the centre: it reopens a missing file, splits a chunk at a line end when the limit is
 * near, and calls Rotate between the two parts. Failed reopenings and failed rotations share one
 * retry time on the steady clock, and until it passes Write neither reopens nor rotates.
 */
#include "hub/log/LogFileWriter.h"

#include <cstdio>

namespace ZyrSc {

namespace {

constexpr const char* kRotatingSuffix = ".rotating";

std::string Numbered(const std::string& path, std::uint32_t number) {
    return path + "." + std::to_string(number);
}

}  // namespace

LogFileWriter::LogFileWriter(const ZyrPlatform::Clock& clock, Opener opener, Note note)
    : clock_(clock), opener_(std::move(opener)), note_(std::move(note)) {}

LogFileWriter::~LogFileWriter() {
    Close();
}

void LogFileWriter::Configure(std::string path, std::uint64_t maximumSize, std::uint32_t filesKept) {
    path_ = std::move(path);
    maximumSize_ = maximumSize;
    filesKept_ = filesKept;
}

std::string LogFileWriter::Quoted() const {
    return "\"" + path_ + "\"";
}

bool LogFileWriter::Open() {
    openError_.clear();
    file_ = opener_(path_, openError_);
    if (file_ == nullptr) {
        return false;
    }
    size_ = 0;
    if (std::fseek(file_, 0, SEEK_END) == 0) {
        const long position = std::ftell(file_);
        // ftell gives -1 on failure, which counts as an empty file here.
        size_ = position < 1 ? 0 : static_cast<std::uint64_t>(position);
    }
    return true;
}

void LogFileWriter::Close() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void LogFileWriter::Append(const char* bytes, std::size_t size) {
    if (file_ == nullptr || size == 0) {
        return;
    }
    std::fwrite(bytes, 1, size, file_);
    std::fflush(file_);
    size_ += size;
}

void LogFileWriter::Write(const char* bytes, std::size_t size) {
    const std::int64_t now = clock_.SteadyNanoseconds();
    if (file_ == nullptr) {
        // The retry time starts at 0, so the first Write after a Close tries to open at once.
        if (now < retryAtNs_) {
            return;
        }
        if (!Open()) {
            retryAtNs_ = now + kRetryNs;
            return;
        }
        note_(kLogInfo, "logging to " + Quoted() + " again");
    }
    // With a limit of 100, a size of 90 and 20 bytes whose line ends are at indexes 4 and 19, the
    // scan covers indexes 0 to 9 and fits becomes 5. The old file ends at 95 bytes and the other
    // 15 go into the new one.
    if (maximumSize_ != 0 && size_ + size > maximumSize_ && now >= retryAtNs_) {
        // The bytes up to the last line end that still fits stay in this file.
        std::size_t fits = 0;
        for (std::size_t i = 0; i < size && size_ + i < maximumSize_; ++i) {
            if (bytes[i] == '\n') {
                fits = i + 1;
            }
        }
        Append(bytes, fits);
        // Still 0 when the file was empty and no line end fits; the chunk then goes in whole, past
        // the limit.
        if (size_ > 0) {
            Rotate();
        }
        Append(bytes + fits, size - fits);
        return;
    }
    Append(bytes, size);
}

void LogFileWriter::Rotate() {
    Close();
    const std::string rotating = path_ + kRotatingSuffix;
    std::remove(rotating.c_str());
    // Moving the file aside first shows whether it can be renamed at all, so a failure leaves the
    // numbered files as they were.
    if (std::rename(path_.c_str(), rotating.c_str()) != 0) {
        note_(kLogWarning, "could not rotate " + Quoted() +
                               " (is another program holding it open?); will retry - the file grows past "
                               "log-max-size-mb until then");
        retryAtNs_ = clock_.SteadyNanoseconds() + kRetryNs;
    } else if (filesKept_ == 0) {
        std::remove(rotating.c_str());
    } else {
        std::remove(Numbered(path_, filesKept_).c_str());
        // Counting down frees each name before it is needed: with 3 kept, path.3 is removed,
        // path.2 becomes path.3, path.1 becomes path.2, and the file set aside becomes path.1.
        for (std::uint32_t k = filesKept_; k >= 2; --k) {
            std::rename(Numbered(path_, k - 1).c_str(), Numbered(path_, k).c_str());
        }
        std::rename(rotating.c_str(), Numbered(path_, 1).c_str());
    }
    RemoveFilesBeyondKept();
    OpenAgain();
}

void LogFileWriter::RemoveFilesBeyondKept() const {
    // A run with more old files kept before leaves the ones numbered past
    // today's count: only as many as are kept now stay.
    for (std::uint32_t k = filesKept_ + 1; k <= kMostFilesEverKept; ++k) {
        // With 3 kept this tries path.4 to path.100; a name that does not exist just makes remove
        // fail, which is ignored.
        std::remove(Numbered(path_, k).c_str());
    }
}

void LogFileWriter::Reopen() {
    Close();
    OpenAgain();
}

void LogFileWriter::OpenAgain() {
    if (!Open()) {
        note_(kLogWarning, "could not reopen " + Quoted() + " (" + openError_ + "); will retry");
        // Until this time Write drops its chunks, as the file is not open.
        retryAtNs_ = clock_.SteadyNanoseconds() + kRetryNs;
    }
}

}  // namespace ZyrSc
