/*
 * Creates and removes private temporary files. CreatePrivate finds the folder, prepares the
 * owner-only access list, then tries fresh names until one can be created, and writes the contents
 * through WriteAllAndClose. The caller's path is set only on success, and the caller later hands
 * it to Remove.
 */
#include <windows.h>

#include <cstdio>

#include "platform/RuntimeFiles.h"
#include "platform/windows/OwnerOnlySecurity.h"
#include "platform/windows/WideText.h"
#include "platform/windows/WindowsWriteAll.h"

namespace ZyrPlatform {
namespace {

// Tries this many names before giving up on finding a free one.
constexpr int kNameAttempts = 64;

// Runtime files in the user's own temporary folder, each made with an
// access list for the current user alone.
class WindowsRuntimeFiles final : public RuntimeFiles {
public:
    bool CreatePrivate(std::string_view prefix, std::string_view suffix, std::string_view contents, std::string& path,
                       std::string& error) override {
        wchar_t folder[MAX_PATH + 1] = {};
        // The length excludes the terminating zero on success; a result above MAX_PATH is the size
        // that would have been needed, with no usable path in the buffer.
        const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
        if (length == 0 || length > MAX_PATH) {
            error = "the temporary folder could not be found (" + SystemErrorText(GetLastError()) + ")";
            return false;
        }
        OwnerOnlySecurity security;
        if (!security.Valid()) {
            error = "the current user's identity could not be read";
            return false;
        }
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            LARGE_INTEGER now{};
            QueryPerformanceCounter(&now);
            char unique[40];
            // Process id, performance counter and a running number, in hexadecimal: process 4660
            // at counter 255 making its first file gives "1234-ff-1". The longest result is 34
            // characters, so it fits the buffer.
            std::snprintf(unique, sizeof unique, "%lx-%llx-%x", static_cast<unsigned long>(GetCurrentProcessId()),
                          static_cast<unsigned long long>(now.QuadPart), static_cast<unsigned>(++made_));
            const std::string name = Utf8Text(folder) + std::string(prefix) + unique + std::string(suffix);
            const std::wstring wide = WideText(name);
            // CREATE_NEW: never a file or link that was there; the access list holds from the start.
            const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, security.Attributes(), CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file == INVALID_HANDLE_VALUE) {
                // Only a taken name is worth another try; other errors, such as a missing folder,
                // would meet the next name too.
                if (GetLastError() == ERROR_FILE_EXISTS) {
                    continue;
                }
                error = SystemErrorText(GetLastError());
                return false;
            }
            DWORD reason = 0;
            // The handle is closed whether or not the write succeeds, so the partial file can be
            // deleted by name without closing it here.
            if (!WriteAllAndClose(file, contents, false, reason)) {
                error = SystemErrorText(reason);
                DeleteFileW(wide.c_str());
                return false;
            }
            path = name;
            return true;
        }
        error = "no free file name in the temporary folder";
        return false;
    }

    void Remove(const std::string& path) override { DeleteFileW(WideText(path).c_str()); }

private:
    // Counts attempts, not files, so two tries at the same counter reading still differ in name.
    unsigned made_ = 0;
};

}  // namespace

RuntimeFiles& ProcessRuntimeFiles() {
    static WindowsRuntimeFiles files;
    return files;
}

}  // namespace ZyrPlatform
