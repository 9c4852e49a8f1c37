/*
 * Reads files and tests paths without throwing filesystem errors: a path that can't be examined
 * counts as absent.
 */
#include "hub/certs/FileBytes.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace ZyrSc {

bool ReadFileBytes(const std::string& path, std::string& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    out.clear();
    char chunk[4096];
    // The last, short read fails but still delivers bytes, hence the gcount test: 5000 bytes
    // arrive as 4096, then 904, then 0 ends the loop.
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        out.append(chunk, static_cast<std::size_t>(file.gcount()));
    }
    return !file.bad();
}

bool PathExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(path), error);
}

bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

std::string ReadWholeFile(const std::string& path) {
    std::string contents;
    // A partly read file yields an empty text, the same as a missing or empty one.
    return ReadFileBytes(path, contents) ? contents : std::string();
}

}  // namespace ZyrSc
