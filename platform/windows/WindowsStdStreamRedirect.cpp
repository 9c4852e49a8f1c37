#include "platform/windows/WindowsStdStreamRedirect.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <string_view>
#include <utility>

#include "platform/windows/WideText.h"

// windows.h came after the interface: its WriteConsole macro is not wanted.
#undef WriteConsole

namespace ZyrPlatform {
namespace {

constexpr int kFirstFreeDescriptor = 3;

#if defined(_UCRT)
#error "AttachStream copies a stream record, which only msvcrt's FILE is"
#endif

// A stream the runtime set up without a descriptor (standard output and
// error of a process with no console, a service's among them) cannot be
// reopened: it takes over the record of a stream opened on `fd`, which stays
// open beside it and is never closed on its own.
bool AttachStream(std::FILE* stream, int fd) {
    std::FILE* opened = _fdopen(fd, "wb");
    if (opened == nullptr) {
        return false;
    }
    *stream = *opened;
    return true;
}

// The stream's descriptor; a stream without one is put onto the null device,
// on `standardFd` when it has no descriptor at all. -1 when neither works.
int DescriptorOf(std::FILE* stream, int standardFd) {
    int fd = _fileno(stream);
    if (fd >= 0 && _get_osfhandle(fd) != -1 && _get_osfhandle(fd) != -2) {
        return fd;
    }
    if (std::freopen("NUL", "w", stream) != nullptr && (fd = _fileno(stream)) >= 0) {
        std::setvbuf(stream, nullptr, _IONBF, 0);
        return fd;
    }
    const int nul = _open("NUL", _O_WRONLY | _O_BINARY);
    if (nul < 0) {
        return -1;
    }
    if (nul != standardFd) {
        const bool moved = _dup2(nul, standardFd) == 0;
        _close(nul);
        if (!moved) {
            return -1;
        }
    }
    if (!AttachStream(stream, standardFd)) {
        return -1;
    }
    std::setvbuf(stream, nullptr, _IONBF, 0);
    return standardFd;
}

int KeepAside(int fd) {
    return fd < 0 ? -1 : _dup(fd);
}

void CloseDescriptor(int& fd) {
    if (fd >= 0) {
        _close(fd);
        fd = -1;
    }
}

void WriteAllTo(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const unsigned chunk = bytes.size() > INT_MAX ? INT_MAX : static_cast<unsigned>(bytes.size());
        const int written = _write(fd, bytes.data(), chunk);
        if (written <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

WindowsStdStreamRedirect::~WindowsStdStreamRedirect() {
    Restore();
    Close();
}

std::FILE* WindowsStdStreamRedirect::OpenForAppend(const std::string& path, std::string& error) {
    const HANDLE file = CreateFileW(WideText(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = SystemErrorText(GetLastError());
        return nullptr;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_APPEND | _O_BINARY | _O_WRONLY);
    if (fd < 0) {
        CloseHandle(file);
        error = "could not open the file as a stream";
        return nullptr;
    }
    // A free standard descriptor is not kept: it would be replaced by the
    // pipe as soon as the redirection is set up. The ones passed over are
    // closed again.
    int passedOver[kFirstFreeDescriptor];
    int passed = 0;
    while (fd >= 0 && fd < kFirstFreeDescriptor) {
        passedOver[passed++] = fd;
        fd = _dup(fd);
    }
    while (passed > 0) {
        _close(passedOver[--passed]);
    }
    if (fd < 0) {
        error = "could not open the file as a stream";
        return nullptr;
    }
    std::FILE* stream = _fdopen(fd, "ab");
    if (stream == nullptr) {
        error = "could not open the file as a stream";
        _close(fd);
    }
    return stream;
}

bool WindowsStdStreamRedirect::Create() {
    if (readEnd_ >= 0) {
        return true;
    }
    outputFd_ = DescriptorOf(output_, 1);
    errorFd_ = DescriptorOf(error_, 2);
    if (outputFd_ < 0 || errorFd_ < 0) {
        return false;
    }
    int ends[2] = {-1, -1};
    if (_pipe(ends, static_cast<unsigned>(kPipeCapacity), _O_BINARY | _O_NOINHERIT) != 0) {
        return false;
    }
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    return true;
}

void WindowsStdStreamRedirect::PointStandardHandles() {
    if (output_ == stdout) {
        SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(outputFd_)));
    }
    if (error_ == stderr) {
        SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(errorFd_)));
    }
}

bool WindowsStdStreamRedirect::Redirect() {
    if (redirected_ || writeEnd_ < 0) {
        return redirected_;
    }
    std::fflush(output_);
    std::fflush(error_);
    savedOutput_ = KeepAside(outputFd_);
    savedError_ = KeepAside(errorFd_);
    if (_dup2(writeEnd_, outputFd_) != 0) {
        CloseDescriptor(savedOutput_);
        CloseDescriptor(savedError_);
        return false;
    }
    if (errorFd_ != outputFd_ && _dup2(writeEnd_, errorFd_) != 0) {
        if (savedOutput_ >= 0) {
            _dup2(savedOutput_, outputFd_);
        }
        CloseDescriptor(savedOutput_);
        CloseDescriptor(savedError_);
        return false;
    }
    PointStandardHandles();
    redirected_ = true;
    return true;
}

std::size_t WindowsStdStreamRedirect::Read(char* buffer, std::size_t size) {
    const unsigned wanted = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
    const int got = _read(readEnd_, buffer, wanted);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void WindowsStdStreamRedirect::WriteConsole(Console stream, const char* bytes, std::size_t size) {
    const int wanted = stream == Console::Error ? savedError_ : savedOutput_;
    const int fd = wanted >= 0 ? wanted : (stream == Console::Error ? savedOutput_ : savedError_);
    if (fd >= 0) {
        WriteAllTo(fd, std::string_view(bytes, size));
    }
}

void WindowsStdStreamRedirect::WriteNote(const char* bytes, std::size_t size) {
    const int fd = savedError_ >= 0 ? savedError_ : savedOutput_;
    if (fd >= 0) {
        _write(fd, bytes, size > INT_MAX ? INT_MAX : static_cast<unsigned>(size));
    }
}

void WindowsStdStreamRedirect::Restore() {
    if (redirected_) {
        std::fflush(output_);
        std::fflush(error_);
        // A stream whose console could not be kept is closed: the pipe must
        // not stay open behind it.
        for (auto [fd, saved] : {std::pair{outputFd_, savedOutput_}, std::pair{errorFd_, savedError_}}) {
            if (saved >= 0) {
                _dup2(saved, fd);
            } else {
                _close(fd);
            }
        }
        PointStandardHandles();
        redirected_ = false;
    }
    CloseDescriptor(writeEnd_);
}

void WindowsStdStreamRedirect::Close() {
    CloseDescriptor(readEnd_);
    CloseDescriptor(savedOutput_);
    CloseDescriptor(savedError_);
}

StdStreamRedirect& ProcessStdStreamRedirect() {
    static WindowsStdStreamRedirect redirect(stdout, stderr);
    return redirect;
}

}  // namespace ZyrPlatform
