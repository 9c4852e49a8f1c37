/*
 * Writes files so that they survive a crash, and reads them back whole. A caller that replaces a
 * file in steps writes the new contents under a second name with WriteFlushed, then puts it in
 * place with MoveReplacing, which also flushes the folder that holds the new name. WriteFlushed
 * alone does not flush the folder. The object keeps no state between calls, so each call stands on
 * its own and reports failure through its result and `error`.
 */
#include "platform/DurableFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/posix/OpenFailure.h"
#include "platform/posix/WriteAll.h"

namespace ZyrPlatform {
namespace {

std::string SystemReason(int error) {
    return SystemWords(error);
}

// "/a/b" gives "/a", "/a" gives "/" and a bare "a" gives ".", so the result can always be opened
// as a folder.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

class PosixDurableFiles final : public DurableFiles {
public:
    bool WriteFlushed(const std::string& path, std::string_view contents, FileAccess access,
                      std::string& error) override {
        // A new file every time: whatever was at the path (a link, a file with
        // wider permissions) does not carry over.
        if (unlink(path.c_str()) != 0 && errno != ENOENT) {
            error = OpenFailure(path, errno, true);
            return false;
        }
        const mode_t mode =
            access == FileAccess::OwnerOnly ? (S_IRUSR | S_IWUSR) : (S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
        // O_EXCL makes this fail if something took the path since the unlink, rather than write
        // into it. The umask can still narrow the mode.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            error = OpenFailure(path, errno, true);
            return false;
        }
        int reason = 0;
        if (!WriteAllAndClose(fd, contents, true, reason)) {
            error = SystemReason(reason);
            // A partly written file is not left behind.
            unlink(path.c_str());
            return false;
        }
        return true;
    }

    MoveOutcome MoveReplacing(const std::string& from, const std::string& to, std::string& error) override {
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            error = OpenFailure(to, errno, true);
            return MoveOutcome::NotMoved;
        }
        // After the rename the new file is already in place, so a failed flush is NotFlushed, not
        // NotMoved: `from` no longer exists and the move must not be repeated.
        return FlushFolder(FolderOf(to), error) ? MoveOutcome::Done : MoveOutcome::NotFlushed;
    }

    bool Remove(const std::string& path) override { return unlink(path.c_str()) == 0 || errno == ENOENT; }

    bool FlushFolder(const std::string& folder, std::string& error) override {
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            error = SystemReason(errno);
            return false;
        }
        const bool flushed = fsync(fd) == 0;
        if (!flushed) {
            error = SystemReason(errno);
        }
        close(fd);
        return flushed;
    }

    // Absent leaves `contents` as it was; a read that fails midway leaves the part read so far.
    ReadOutcome ReadWhole(const std::string& path, std::string& contents, std::string& error) override {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            // ENOTDIR means a parent in the path is a plain file, so nothing can exist below it.
            if (errno == ENOENT || errno == ENOTDIR) {
                return ReadOutcome::Absent;
            }
            error = OpenFailure(path, errno, false);
            return ReadOutcome::Failed;
        }
        contents.clear();
        char chunk[4096];
        for (;;) {
            const ssize_t got = read(fd, chunk, sizeof chunk);
            if (got > 0) {
                contents.append(chunk, static_cast<std::size_t>(got));
            } else if (got == 0) {
                break;
            } else if (errno != EINTR) {
                error = SystemReason(errno);
                close(fd);
                return ReadOutcome::Failed;
            }
        }
        close(fd);
        return ReadOutcome::Read;
    }

    // Makes each leading part in turn: "/a/b" tries "/a", then "/a/b". The search starts at 1 to
    // pass over the root's slash. New folders get at most mode 0700; existing ones keep theirs,
    // and an empty path succeeds without making anything.
    bool MakeFolders(const std::string& path, std::string& error) override {
        for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
            const std::string folder = path.substr(0, end);
            struct stat status {};
            if (!folder.empty() && mkdir(folder.c_str(), S_IRWXU) != 0 &&
                (errno != EEXIST || stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))) {
                // EEXIST still standing here means stat succeeded and found something other than a
                // folder; otherwise errno is from mkdir or the failed stat.
                error = OpenFailure(folder, errno == EEXIST ? ENOTDIR : errno, true);
                return false;
            }
            if (end == std::string::npos) {
                return true;
            }
        }
    }
};

}  // namespace

DurableFiles& ProcessDurableFiles() {
    static PosixDurableFiles files;
    return files;
}

}  // namespace ZyrPlatform
