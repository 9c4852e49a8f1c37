#include "hub/certs/FileBytes.h"

#include <fstream>

namespace ZyrSc {

bool ReadFileBytes(const std::string& path, std::string& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    out.clear();
    char chunk[4096];
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        out.append(chunk, static_cast<std::size_t>(file.gcount()));
    }
    return !file.bad();
}

std::string ReadWholeFile(const std::string& path) {
    std::string contents;
    return ReadFileBytes(path, contents) ? contents : std::string();
}

}  // namespace ZyrSc
