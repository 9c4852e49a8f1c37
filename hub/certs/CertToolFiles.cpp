/*
 * File helpers of the command-line tool that report a failed read or write on its error stream
 * themselves, so callers only need to stop on false. MakeFolders is the exception and hands its
 * reason back.
 */
#include "hub/certs/CertToolFiles.h"

namespace ZyrSc::CertTool {

std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    // "a/b" gives "a" and "b" gives "". "/b" gives "/", because cutting at position 0 would lose
    // the root.
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

bool ReadFileOrSay(LogSink& out, ZyrPlatform::DurableFiles& files, const std::string& path, std::string_view shown,
                   std::string& contents) {
    std::string reason;
    const ZyrPlatform::ReadOutcome read = files.ReadWhole(path, contents, reason);
    if (read == ZyrPlatform::ReadOutcome::Read) {
        return true;
    }
    // The shown name is a view without a sure terminating zero, so its length is passed along with
    // it.
    out.Print(LogStream::Error, "Error: could not read \"%.*s\": %s.\n", static_cast<int>(shown.size()), shown.data(),
              read == ZyrPlatform::ReadOutcome::Absent ? "no such file" : reason.c_str());
    return false;
}

bool MakeFolders(const CertToolServices& services, const std::string& folder, std::string& error) {
    // An empty folder, as ParentOf gives for a bare file name, counts as already there.
    return folder.empty() || services.writer.Files().MakeFolders(folder, error);
}

bool WriteWholeFile(const CertToolServices& services, const std::string& path, std::string_view content,
                    bool isPrivate) {
    std::string ignored;
    // The result is not looked at: the write that follows decides success, and its message is the
    // one printed.
    MakeFolders(services, ParentOf(path), ignored);
    std::string message;
    if (!services.writer.WriteFileAtomically(
            path, content, isPrivate ? ZyrPlatform::FileAccess::OwnerOnly : ZyrPlatform::FileAccess::Default,
            message)) {
        services.out.Print(LogStream::Error, "Error: could not create \"%s\" (%s).\n", path.c_str(), message.c_str());
        return false;
    }
    return true;
}

}  // namespace ZyrSc::CertTool
