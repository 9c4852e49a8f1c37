#pragma once

#include <cstdio>

#include "platform/StdStreamRedirect.h"

namespace ZyrPlatform {

// The redirection of two C streams (standard output and standard error of
// the process, or any two streams a test gives) into an anonymous pipe of
// the C runtime. For the process's own streams the system's standard handles
// follow the runtime's descriptors, so what writes to the handles directly
// lands in the pipe as well.
class WindowsStdStreamRedirect final : public StdStreamRedirect {
public:
    WindowsStdStreamRedirect(std::FILE* output, std::FILE* error) : output_(output), error_(error) {}
    ~WindowsStdStreamRedirect() override;
    WindowsStdStreamRedirect(const WindowsStdStreamRedirect&) = delete;
    WindowsStdStreamRedirect& operator=(const WindowsStdStreamRedirect&) = delete;

    std::FILE* OpenForAppend(const std::string& path, std::string& error) override;
    bool Create() override;
    bool Redirect() override;
    std::size_t Read(char* buffer, std::size_t size) override;
    void WriteConsole(Console stream, const char* bytes, std::size_t size) override;
    void WriteNote(const char* bytes, std::size_t size) override;
    void Restore() override;
    void Close() override;

private:
    void PointStandardHandles();

    std::FILE* output_;
    std::FILE* error_;
    int readEnd_ = -1;
    int writeEnd_ = -1;
    int outputFd_ = -1;
    int errorFd_ = -1;
    int savedOutput_ = -1;
    int savedError_ = -1;
    bool redirected_ = false;
};

}  // namespace ZyrPlatform
