/*
 * Judges and enforces owner-only access to files. The exposure checks hand the path to the shared
 * access-list test, and OpenOwnerOnlyForAppend turns a path into an append stream in steps:
 * handle, file type check, access list, descriptor, stream. Each step takes over what the one
 * before it opened, so a failure closes just the outermost layer.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/FileSecurity.h"
#include "platform/windows/OwnerOnlySecurity.h"
#include "platform/windows/WideText.h"

namespace ZyrPlatform {

bool IsFileExposedToOthers(const std::string& path) {
    return IsExposedBeyondOwner(WideText(path).c_str());
}

// The second argument is not used, so the answer equals that of IsFileExposedToOthers.
bool IsFileExposedBeyondGroup(const std::string& path, const std::string&) {
    return IsExposedBeyondOwner(WideText(path).c_str());
}

std::string ExposedFileAdvice(const std::string& path, const std::string&) {
    return "its owner/Administrators. Restrict its permissions: \"icacls " + path +
           " /inheritance:r /grant:r *S-1-5-18:F *S-1-5-32-544:F %USERNAME%:F\" (keeps SYSTEM, the service "
           "account, and Administrators)";
}

std::FILE* OpenOwnerOnlyForAppend(const std::string& path, std::string& error) {
    OwnerOnlySecurity security;
    if (!security.Valid()) {
        error = "the current user's identity could not be read";
        return nullptr;
    }
    // WRITE_DAC is what lets ApplyTo replace the list later. The reparse flag opens a link itself
    // instead of following it to its target.
    const HANDLE file =
        CreateFileW(WideText(path).c_str(), FILE_APPEND_DATA | READ_CONTROL | WRITE_DAC, FILE_SHARE_READ,
                    security.Attributes(), OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = SystemErrorText(GetLastError());
        return nullptr;
    }
    // OPEN_ALWAYS succeeds either way and tells the cases apart only through the last error, so it
    // is read before another call can overwrite it. Attributes given at creation do not touch a
    // file that was already there.
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    // Only a regular file will do (no device or pipe at the path); one that
    // was already there gets the owner-only list, so secrets appended from
    // now on are not readable by others.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        error = "not a regular file";
        CloseHandle(file);
        return nullptr;
    }
    if (existed) {
        const DWORD applied = security.ApplyTo(file);
        if (applied != ERROR_SUCCESS) {
            error = SystemErrorText(applied);
            CloseHandle(file);
            return nullptr;
        }
    }
    // From here the descriptor owns the handle: _close releases both, and CloseHandle must not be
    // called as well.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_APPEND | _O_BINARY | _O_WRONLY);
    if (fd < 0) {
        error = "could not open the file as a stream";
        CloseHandle(file);
        return nullptr;
    }
    std::FILE* stream = _fdopen(fd, "ab");
    if (stream == nullptr) {
        error = "could not open the file as a stream";
        _close(fd);
    }
    return stream;
}

}  // namespace ZyrPlatform
