/*
 * Keeps the in-memory archive's folder set complete and checks entry names. ZipAddFile calls
 * ZipAddFolder for the part before the last slash, and both ZipAddFolder and IsSafeZipPath rely on
 * SplitPath. Adding does not check the name, so names from outside go through IsSafeZipPath first.
 */
#include "hub/certs/ZipArchive.h"

namespace ZyrSc {

void ZipAddFolder(ZipArchive& archive, const std::string& path) {
    // A folder that is there came with the folders above it.
    if (archive.folders.count(path) != 0) {
        return;
    }
    const std::vector<std::string> parts = SplitPath(path);
    std::string prefix;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        prefix += (i == 0 ? "" : "/") + parts[i];
        archive.folders.insert(prefix);
    }
}

void ZipAddFile(ZipArchive& archive, const std::string& name, std::string bytes) {
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
        // For "a/b/c.txt" this adds a and a/b; a name without a slash adds no folder.
        ZipAddFolder(archive, name.substr(0, slash));
    }
    archive.files[name] = std::move(bytes);
}

std::vector<std::string> SplitPath(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // For "a//b" the parts are "a", an empty one and "b". For "a/" the start reaches the end after
    // "a", which ends the loop.
    while (start < text.size()) {
        const std::size_t slash = text.find('/', start);
        if (slash == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            break;
        }
        parts.emplace_back(text.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

bool IsSafeZipPath(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find_first_of("\\:") != std::string_view::npos) {
        return false;
    }
    for (const std::string& part : SplitPath(name)) {
        // Only a whole part of dots is refused: "a/../b" fails, "a..b" passes.
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        for (char c : part) {
            // Where char is signed, bytes from 0x80 up would be negative and wrongly count as
            // below 0x20.
            const auto octet = static_cast<unsigned char>(c);
            if (octet < 0x20 || octet == 0x7F) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace ZyrSc
