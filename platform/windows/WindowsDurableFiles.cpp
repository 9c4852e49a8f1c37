#include <windows.h>

#include <optional>

#include "platform/DurableFiles.h"
#include "platform/windows/OwnerOnlySecurity.h"
#include "platform/windows/WideText.h"
#include "platform/windows/WindowsWriteAll.h"

namespace ZyrPlatform {
namespace {

class WindowsDurableFiles final : public DurableFiles {
public:
    bool WriteFlushed(const std::string& path, std::string_view contents, FileAccess access,
                      std::string& error) override {
        const std::wstring wide = WideText(path);
        // A new file every time: whatever was at the path (a link, a file with
        // a wider access list) does not carry over.
        if (!DeleteFileW(wide.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND &&
            GetLastError() != ERROR_PATH_NOT_FOUND) {
            error = SystemErrorText(GetLastError());
            return false;
        }
        std::optional<OwnerOnlySecurity> security;
        if (access == FileAccess::OwnerOnly) {
            security.emplace();
            if (!security->Valid()) {
                error = "the current user's identity could not be read";
                return false;
            }
        }
        const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, security ? security->Attributes() : nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            error = SystemErrorText(GetLastError());
            return false;
        }
        DWORD reason = 0;
        if (!WriteAllAndClose(file, contents, true, reason)) {
            error = SystemErrorText(reason);
            DeleteFileW(wide.c_str());
            return false;
        }
        return true;
    }

    // The write-through move returns once the move is on the disk. MoveFileExW
    // rather than ReplaceFileW: the moved file keeps its own access list, so
    // an owner-only key never takes over the looser list of what it replaces.
    MoveOutcome MoveReplacing(const std::string& from, const std::string& to, std::string& error) override {
        if (!MoveFileExW(WideText(from).c_str(), WideText(to).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            error = SystemErrorText(GetLastError());
            return MoveOutcome::NotMoved;
        }
        return MoveOutcome::Done;
    }

    bool Remove(const std::string& path) override {
        return DeleteFileW(WideText(path).c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND ||
               GetLastError() == ERROR_PATH_NOT_FOUND;
    }

    // A folder's names are flushed with its handle where the file system
    // allows it; where it does not (it takes no flush of a folder, or only
    // from administrators), the names are already on the disk: every move
    // here writes through, and removals and new names reach the file
    // system's journal with the flush of the files themselves.
    bool FlushFolder(const std::string& folder, std::string& error) override {
        const HANDLE handle = CreateFileW(WideText(folder).c_str(), GENERIC_READ | GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD reason = GetLastError();
            if (reason == ERROR_ACCESS_DENIED) {
                return true;
            }
            error = SystemErrorText(reason);
            return false;
        }
        const bool flushed = FlushFileBuffers(handle) != 0;
        const DWORD reason = flushed ? 0 : GetLastError();
        CloseHandle(handle);
        if (!flushed && reason != ERROR_INVALID_FUNCTION && reason != ERROR_ACCESS_DENIED) {
            error = SystemErrorText(reason);
            return false;
        }
        return true;
    }

    ReadOutcome ReadWhole(const std::string& path, std::string& contents, std::string& error) override {
        const HANDLE file = CreateFileW(WideText(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD reason = GetLastError();
            if (reason == ERROR_FILE_NOT_FOUND || reason == ERROR_PATH_NOT_FOUND) {
                return ReadOutcome::Absent;
            }
            error = SystemErrorText(reason);
            return ReadOutcome::Failed;
        }
        contents.clear();
        char chunk[4096];
        for (;;) {
            DWORD got = 0;
            if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
                error = SystemErrorText(GetLastError());
                CloseHandle(file);
                return ReadOutcome::Failed;
            }
            if (got == 0) {
                break;
            }
            contents.append(chunk, got);
        }
        CloseHandle(file);
        return ReadOutcome::Read;
    }

    bool MakeFolders(const std::string& path, std::string& error) override {
        OwnerOnlySecurity security;
        // A drive ("C:") or the share of a UNC path ("\\server\share") is
        // there or not; folders are made below it.
        std::size_t first = 1;
        if (path.size() >= 2 && path[1] == ':') {
            first = 3;
        } else if (path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/')) {
            first = path.find_first_of("\\/", path.find_first_of("\\/", 2) + 1);
            if (first == std::string::npos) {
                return true;
            }
            ++first;
        }
        for (std::size_t end = path.find_first_of("\\/", first);; end = path.find_first_of("\\/", end + 1)) {
            const std::string folder = path.substr(0, end);
            if (!folder.empty() && folder.back() != ':') {
                const std::wstring wide = WideText(folder);
                if (!CreateDirectoryW(wide.c_str(), security.Attributes())) {
                    const DWORD reason = GetLastError();
                    const DWORD attributes = GetFileAttributesW(wide.c_str());
                    if (reason != ERROR_ALREADY_EXISTS || attributes == INVALID_FILE_ATTRIBUTES ||
                        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                        error = reason == ERROR_ALREADY_EXISTS ? "not a folder" : SystemErrorText(reason);
                        return false;
                    }
                }
            }
            if (end == std::string::npos || end + 1 >= path.size()) {
                return true;
            }
        }
    }
};

}  // namespace

DurableFiles& ProcessDurableFiles() {
    static WindowsDurableFiles files;
    return files;
}

}  // namespace ZyrPlatform
