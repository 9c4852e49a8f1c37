/*
 * Splits the replacing of a file into a write step and a move step, so that several temporaries
 * can be on the disk before the first move, and joins both in WriteFileAtomically for a single
 * file.
 */
#include "hub/certs/CertFileWriter.h"

namespace ZyrSc {

bool CertFileWriter::WriteTempFile(const std::string& path, std::string_view contents, ZyrPlatform::FileAccess access,
                                   std::string& message) {
    const std::string temp = TempPathOf(path);
    std::string reason;
    if (!files_.WriteFlushed(temp, contents, access, reason)) {
        // A failed write may leave part of the temporary behind; removing it keeps a later
        // ReplaceFile from moving it into place.
        files_.Remove(temp);
        message = "could not write \"" + temp + "\": " + reason;
        return false;
    }
    return true;
}

bool CertFileWriter::ReplaceFile(const std::string& path, std::string& message) {
    std::string reason;
    if (!Move(TempPathOf(path), path, reason)) {
        message = "could not replace \"" + path + "\": " + reason;
        return false;
    }
    return true;
}

bool CertFileWriter::WriteFileAtomically(const std::string& path, std::string_view contents,
                                         ZyrPlatform::FileAccess access, std::string& message) {
    if (!WriteTempFile(path, contents, access, message)) {
        return false;
    }
    if (!ReplaceFile(path, message)) {
        RemoveTemp(path);
        return false;
    }
    return true;
}

bool CertFileWriter::Move(const std::string& from, const std::string& to, std::string& reason) {
    // A move that took place but could not be flushed also gives false, so false does not prove
    // that the old file is still there.
    return files_.MoveReplacing(from, to, reason) == ZyrPlatform::MoveOutcome::Done;
}

}  // namespace ZyrSc
