#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// windows.h names the system's WriteConsoleA or WriteConsoleW so: the
// member below is this interface's own, whichever header came first.
#ifdef WriteConsole
#undef WriteConsole
#endif

namespace ZyrPlatform {

// Standard output and standard error of the process sent into one pipe, so
// that a reader can copy everything written to them elsewhere as well, in
// the order it was written. While the redirection is in place the console is
// reached only through the duplicates of the two streams taken before it.
class StdStreamRedirect {
public:
    // The two streams as they were before the redirection.
    enum class Console { Output, Error };

    // What the pipe holds before writers wait for the reader.
    static constexpr std::size_t kPipeCapacity = 65536;

    virtual ~StdStreamRedirect() = default;

    // Opens a file for appending in binary mode (made when missing, for its
    // owner to write and its group to read, where the system has groups),
    // not inherited by child processes and never on the descriptor of a
    // standard stream. Null with the reason in `error` when it cannot be
    // opened.
    virtual std::FILE* OpenForAppend(const std::string& path, std::string& error) = 0;

    // Creates the pipe. A standard stream without a descriptor is first put
    // onto the null device. False when the pipe cannot be made.
    virtual bool Create() = 0;
    // Flushes both streams, keeps duplicates of what they were connected to
    // and points both at the pipe. False (nothing changed) when they cannot
    // be pointed there.
    virtual bool Redirect() = 0;

    // Waits for bytes from the pipe and copies up to `size` of them into
    // `buffer`; an interrupted wait is resumed. 0 once every writer has gone
    // and the pipe is empty, or on an error.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
    // Writes all of the bytes to the console's stream as it was before the
    // redirection; to its other stream when that one could not be kept;
    // nowhere when neither could.
    virtual void WriteConsole(Console stream, const char* bytes, std::size_t size) = 0;
    // Writes the bytes with one write to the console's standard error as it
    // was before the redirection, else to its standard output, else nowhere.
    virtual void WriteNote(const char* bytes, std::size_t size) = 0;

    // Flushes both streams, connects them again to what they were before
    // and closes the pipe's write end, so the reader sees the end of the
    // pipe after the last bytes. Nothing when not redirected.
    virtual void Restore() = 0;
    // Closes the pipe's read end and the kept duplicates.
    virtual void Close() = 0;
};

// The redirection of this process's standard output and standard error.
StdStreamRedirect& ProcessStdStreamRedirect();

}  // namespace ZyrPlatform
