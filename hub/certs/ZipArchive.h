#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ZyrSc {

// The contents of a ZIP archive in memory: files by entry name (relative,
// "/" between the parts, no trailing "/") with their uncompressed bytes, and
// the folders. Both are ordered by the bytes of their names. Every ancestor
// folder of a file added with ZipAddFile is in `folders`.
struct ZipArchive {
    std::map<std::string, std::string> files;
    std::set<std::string> folders;
};

// Adds the ancestor folders of `name`, then the file (replacing the bytes of
// a file of the same name).
void ZipAddFile(ZipArchive& archive, const std::string& name, std::string bytes);

// Adds the folder and each folder above it: "a/b/c" adds a, a/b and a/b/c.
void ZipAddFolder(ZipArchive& archive, const std::string& path);

// The parts between "/" characters, in order. Two "/" together or a leading
// "/" give an empty part; a trailing "/" adds none; an empty text has none.
std::vector<std::string> SplitPath(std::string_view text);

// True when the entry name may be used as a relative path: not empty, no
// leading "/", no "\" or ":" (a drive letter), and every part (a single
// trailing "/" adds none) not empty, not "." or "..", and without control
// bytes (below 0x20, and 0x7F). Bytes from 0x80 up are allowed.
bool IsSafeZipPath(std::string_view name);

}  // namespace ZyrSc
