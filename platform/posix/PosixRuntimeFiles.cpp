#include "platform/posix/PosixRuntimeFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/posix/WriteAll.h"

namespace ZyrPlatform {
namespace {

std::string SystemReason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// An absolute path to a folder of this user's that no one else may read, write or enter.
bool IsOwnClosedFolder(const std::string& folder) {
    struct stat info {};
    return !folder.empty() && folder.front() == '/' && stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::string FolderOf(const std::string& path) {
    return path.substr(0, path.find_last_of('/'));
}

}  // namespace

std::string PosixRuntimeFiles::Folder(std::string& error) {
    if (IsOwnClosedFolder(runtimeFolder_)) {
        return runtimeFolder_;
    }
    if (ownFolder_.empty()) {
        // An absolute path: the browser is handed the file's path.
        const bool absolute = !temporaryFolder_.empty() && temporaryFolder_.front() == '/';
        std::string pattern = (absolute ? temporaryFolder_ : std::string("/tmp")) + "/bacnet-sc-hub-XXXXXX";
        // mkdtemp makes the folder with mode 0700, whatever the umask.
        if (mkdtemp(pattern.data()) == nullptr) {
            error = SystemReason(errno);
            return {};
        }
        ownFolder_ = pattern;
    }
    return ownFolder_;
}

bool PosixRuntimeFiles::CreatePrivate(std::string_view prefix, std::string_view suffix, std::string_view contents,
                                      std::string& path, std::string& error) {
    const std::string folder = Folder(error);
    if (folder.empty()) {
        return false;
    }
    std::string pattern = folder + "/" + std::string(prefix) + "XXXXXX" + std::string(suffix);
    // A new name, made with mode 0600 and O_EXCL: never a file or link that was there.
    const int fd = mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0) {
        error = SystemReason(errno);
        RemoveOwnFolderWhenEmpty();
        return false;
    }
    int reason = 0;
    if (!WriteAllAndClose(fd, contents, false, reason)) {
        error = SystemReason(reason);
        unlink(pattern.c_str());
        RemoveOwnFolderWhenEmpty();
        return false;
    }
    path = std::move(pattern);
    return true;
}

void PosixRuntimeFiles::Remove(const std::string& path) {
    unlink(path.c_str());
    if (!ownFolder_.empty() && FolderOf(path) == ownFolder_) {
        RemoveOwnFolderWhenEmpty();
    }
}

void PosixRuntimeFiles::RemoveOwnFolderWhenEmpty() {
    // rmdir refuses a folder that still holds a file.
    if (!ownFolder_.empty() && rmdir(ownFolder_.c_str()) == 0) {
        ownFolder_.clear();
    }
}

RuntimeFiles& ProcessRuntimeFiles() {
    static PosixRuntimeFiles files = [] {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        const char* temporary = std::getenv("TMPDIR");
        return PosixRuntimeFiles(runtime != nullptr ? runtime : "", temporary != nullptr ? temporary : "");
    }();
    return files;
}

}  // namespace ZyrPlatform
