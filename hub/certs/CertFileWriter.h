#pragma once

#include <string>
#include <string_view>

#include "platform/DurableFiles.h"

namespace ZyrSc {

// Writes the certificate and key files of the running hub so that a crash
// leaves either the old or the new file: a temporary (path + ".tmp") is
// written and flushed, then moved over the file. Files that hold private keys
// are owner-only from their first byte, temporaries included.
class CertFileWriter {
public:
    explicit CertFileWriter(ZyrPlatform::DurableFiles& files) : files_(files) {}

    static std::string TempPathOf(const std::string& path) { return path + ".tmp"; }

    // Writes path + ".tmp"; on failure it is removed and the message is
    // "could not write" and the temporary's path in quotes.
    bool WriteTempFile(const std::string& path, std::string_view contents, ZyrPlatform::FileAccess access,
                       std::string& message);
    // Moves path + ".tmp" over path; on failure the message is "could not
    // replace", the path in quotes and why, and the temporary stays.
    bool ReplaceFile(const std::string& path, std::string& message);
    // Both; a temporary that could not be moved is removed.
    bool WriteFileAtomically(const std::string& path, std::string_view contents, ZyrPlatform::FileAccess access,
                             std::string& message);
    // Moves one file over another in one step, flushed; false with the
    // system's reason in `reason` when it did not move or the move could not
    // be flushed.
    bool Move(const std::string& from, const std::string& to, std::string& reason);
    void Remove(const std::string& path) { files_.Remove(path); }
    void RemoveTemp(const std::string& path) { files_.Remove(TempPathOf(path)); }
    // The file system underneath, for steps that need to know what a call did.
    ZyrPlatform::DurableFiles& Files() const { return files_; }

private:
    ZyrPlatform::DurableFiles& files_;
};

}  // namespace ZyrSc
