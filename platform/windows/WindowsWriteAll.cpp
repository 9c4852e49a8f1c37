/*
 * Writes a whole buffer to a handle, looping over partial writes.
 */
#include "platform/windows/WindowsWriteAll.h"

namespace ZyrPlatform {

bool WriteAll(HANDLE file, std::string_view bytes) {
    // WriteFile takes a 32-bit count: 2.5 GiB goes out as 1, 1 and 0.5 GiB.
    constexpr DWORD kChunk = DWORD{1} << 30;
    for (std::size_t done = 0; done < bytes.size();) {
        const std::size_t rest = bytes.size() - done;
        const DWORD chunk = rest > kChunk ? kChunk : static_cast<DWORD>(rest);
        DWORD written = 0;
        // A write of zero bytes counts as failure, or the loop would never end.
        if (WriteFile(file, bytes.data() + done, chunk, &written, nullptr) == 0 || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

bool WriteAllAndClose(HANDLE file, std::string_view bytes, bool flush, DWORD& reason) {
    bool ok = WriteAll(file, bytes) && (!flush || FlushFileBuffers(file) != 0);
    // Read before CloseHandle, which could replace the code; a later close failure does not hide
    // an earlier one.
    reason = ok ? 0 : GetLastError();
    if (!CloseHandle(file) && ok) {
        ok = false;
        reason = GetLastError();
    }
    if (!ok && reason == 0) {
        reason = ERROR_WRITE_FAULT;
    }
    return ok;
}

}  // namespace ZyrPlatform
