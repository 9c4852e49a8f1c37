#include "platform/posix/PosixStdStreamRedirect.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/OpenFailure.h"
#include "platform/posix/WriteAll.h"

namespace ZyrPlatform {
namespace {

// The first descriptor that no standard stream can stand for.
constexpr int kFirstFreeDescriptor = 3;
// A file made for appending: its owner writes it, the owner's group reads it.
constexpr mode_t kLogFileMode = 0640;

bool IsOpenDescriptor(int fd) {
    return fd >= 0 && fcntl(fd, F_GETFD) != -1;
}

// The stream's descriptor; a stream without one is put onto the null device.
int DescriptorOf(std::FILE* stream, int standardFd) {
    int fd = fileno(stream);
    if (IsOpenDescriptor(fd)) {
        return fd;
    }
    if (std::freopen("/dev/null", "w", stream) != nullptr) {
        std::setvbuf(stream, nullptr, _IONBF, 0);
    }
    fd = fileno(stream);
    return fd >= 0 ? fd : standardFd;
}

// A close-on-exec duplicate of `fd` above the standard descriptors; -1 when
// it cannot be made.
int KeepAside(int fd) {
    return fd < 0 ? -1 : fcntl(fd, F_DUPFD_CLOEXEC, kFirstFreeDescriptor);
}

void CloseDescriptor(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

}  // namespace

PosixStdStreamRedirect::~PosixStdStreamRedirect() {
    Restore();
    Close();
}

std::FILE* PosixStdStreamRedirect::OpenForAppend(const std::string& path, std::string& error) {
    const int opened = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kLogFileMode);
    if (opened < 0) {
        error = OpenFailure(path, errno, true);
        return nullptr;
    }
    // A closed standard descriptor is not taken: it would be replaced by the
    // pipe as soon as the redirection is set up.
    int fd = opened;
    if (opened < kFirstFreeDescriptor) {
        fd = fcntl(opened, F_DUPFD_CLOEXEC, kFirstFreeDescriptor);
        const int reason = errno;
        close(opened);
        if (fd < 0) {
            error = SystemWords(reason);
            return nullptr;
        }
    }
    std::FILE* stream = fdopen(fd, "ab");
    if (stream == nullptr) {
        error = SystemWords(errno);
        close(fd);
    }
    return stream;
}

bool PosixStdStreamRedirect::Create() {
    if (readEnd_ >= 0) {
        return true;
    }
    // Before the pipe, so that neither of its ends takes a closed standard
    // descriptor.
    outputFd_ = DescriptorOf(output_, STDOUT_FILENO);
    errorFd_ = DescriptorOf(error_, STDERR_FILENO);
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    fcntl(writeEnd_, F_SETPIPE_SZ, static_cast<int>(kPipeCapacity));
    return true;
}

bool PosixStdStreamRedirect::Redirect() {
    if (redirected_ || writeEnd_ < 0) {
        return redirected_;
    }
    std::fflush(output_);
    std::fflush(error_);
    savedOutput_ = KeepAside(outputFd_);
    savedError_ = KeepAside(errorFd_);
    if (dup2(writeEnd_, outputFd_) < 0) {
        CloseDescriptor(savedOutput_);
        CloseDescriptor(savedError_);
        return false;
    }
    if (errorFd_ != outputFd_ && dup2(writeEnd_, errorFd_) < 0) {
        if (savedOutput_ >= 0) {
            dup2(savedOutput_, outputFd_);
        }
        CloseDescriptor(savedOutput_);
        CloseDescriptor(savedError_);
        return false;
    }
    redirected_ = true;
    return true;
}

std::size_t PosixStdStreamRedirect::Read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = read(readEnd_, buffer, size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
}

void PosixStdStreamRedirect::WriteConsole(Console stream, const char* bytes, std::size_t size) {
    const int wanted = stream == Console::Error ? savedError_ : savedOutput_;
    const int fd = wanted >= 0 ? wanted : (stream == Console::Error ? savedOutput_ : savedError_);
    if (fd >= 0) {
        WriteAll(fd, std::string_view(bytes, size));
    }
}

void PosixStdStreamRedirect::WriteNote(const char* bytes, std::size_t size) {
    const int fd = savedError_ >= 0 ? savedError_ : savedOutput_;
    if (fd < 0) {
        return;
    }
    while (write(fd, bytes, size) < 0 && errno == EINTR) {
    }
}

void PosixStdStreamRedirect::Restore() {
    if (redirected_) {
        std::fflush(output_);
        std::fflush(error_);
        // A stream whose console could not be kept is closed: the pipe must
        // not stay open behind it.
        for (auto [fd, saved] : {std::pair{outputFd_, savedOutput_}, std::pair{errorFd_, savedError_}}) {
            if (saved >= 0) {
                dup2(saved, fd);
            } else {
                close(fd);
            }
        }
        redirected_ = false;
    }
    CloseDescriptor(writeEnd_);
}

void PosixStdStreamRedirect::Close() {
    CloseDescriptor(readEnd_);
    CloseDescriptor(savedOutput_);
    CloseDescriptor(savedError_);
}

StdStreamRedirect& ProcessStdStreamRedirect() {
    static PosixStdStreamRedirect redirect(stdout, stderr);
    return redirect;
}

}  // namespace ZyrPlatform
