#pragma once

#include <string>
#include <string_view>

namespace ZyrPlatform {

// Who may open a file that is written: whoever the system's defaults allow,
// or its owner alone (for files that hold private keys).
enum class FileAccess { Default, OwnerOnly };

// What a move did.
enum class MoveOutcome {
    NotMoved,    // both files are as they were
    NotFlushed,  // moved, but the folder could not be flushed: a crash may still undo the move
    Done,        // moved, and the move is on the disk
};

// What a read found.
enum class ReadOutcome { Read, Absent, Failed };

// Writing files so that a crash leaves either the old or the new contents on
// the disk: a new file is written and flushed beside its target, then moved
// over it in one step, and the move itself is flushed.
class DurableFiles {
public:
    virtual ~DurableFiles() = default;

    // Replaces whatever is at `path` with a new file holding `contents`, and
    // returns once the contents are on the disk (its name is, once its folder
    // is flushed). An owner-only file never has wider permissions, not even
    // before its first byte. False with the system's reason in `error` (a
    // file left half-written is removed).
    virtual bool WriteFlushed(const std::string& path, std::string_view contents, FileAccess access,
                              std::string& error) = 0;

    // Moves `from` over `to` in one step (replacing `to` when it exists) and
    // flushes the folder of `to`. Anything but NotMoved means the move took
    // place; the reason of a failure is in `error`.
    virtual MoveOutcome MoveReplacing(const std::string& from, const std::string& to, std::string& error) = 0;

    // Removes the file at `path`; true when nothing is there afterwards. The
    // removal is on the disk once its folder is flushed.
    virtual bool Remove(const std::string& path) = 0;

    // Puts the names made, moved or removed in `folder` on the disk; false
    // with the reason in `error`.
    virtual bool FlushFolder(const std::string& folder, std::string& error) = 0;

    // The whole file as raw octets in `contents`; Absent when nothing is at
    // `path`, Failed with the reason in `error` when it cannot be read.
    virtual ReadOutcome ReadWhole(const std::string& path, std::string& contents, std::string& error) = 0;

    // Makes the folder at `path` and those above it that are missing, each
    // for its owner alone (a folder for private keys); true when the folder
    // is there afterwards, else false with the system's reason in `error`.
    virtual bool MakeFolders(const std::string& path, std::string& error) = 0;
};

// The file system of this process.
DurableFiles& ProcessDurableFiles();

}  // namespace ZyrPlatform
