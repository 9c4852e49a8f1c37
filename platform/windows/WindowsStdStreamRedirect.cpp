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

// The stream's descriptor; a stream without one is put onto the null device.
int DescriptorOf(std::FILE* stream, int standardFd) {
    int fd = _fileno(stream);
    if (fd >= 0 && _get_osfhandle(fd) != -1 && _get_osfhandle(fd) != -2) {
        return fd;
    }
    if (std::freopen("NUL", "w", stream) != nullptr) {
        std::setvbuf(stream, nullptr, _IONBF, 0);
    }
    fd = _fileno(stream);
    return fd >= 0 ? fd : standardFd;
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

std::FILE* WindowsStdStreamRedirect::OpenForAppend(const std::string& path) {
    const HANDLE file = CreateFileW(WideText(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_APPEND | _O_BINARY | _O_WRONLY);
    if (fd < 0) {
        CloseHandle(file);
        return nullptr;
    }
    // A closed standard descriptor is not taken: it would be replaced by the
    // pipe as soon as the redirection is set up.
    while (fd < kFirstFreeDescriptor) {
        const int above = _dup(fd);
        if (above < 0) {
            _close(fd);
            return nullptr;
        }
        if (above >= kFirstFreeDescriptor) {
            _close(fd);
        }
        fd = above;
    }
    std::FILE* stream = _fdopen(fd, "ab");
    if (stream == nullptr) {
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
