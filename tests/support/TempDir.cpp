/*
 * Makes a randomly named folder below a base folder, keeps its path for the file helpers, and
 * removes the whole tree in the destructor. Errors of that removal are dropped, since a destructor
 * must not throw.
 */
#include "tests/support/TempDir.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace ZyrTest {

// A new folder of a random name, for its owner alone: making it fails when
// the name is taken, and another name is tried.
TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path()) {}

TempDir::TempDir(const std::filesystem::path& base) {
    std::random_device random;
    std::error_code made;
    std::filesystem::create_directories(base, made);
    for (int tries = 0; tries < 100; ++tries) {
        char name[32];
        // The prefix's 9 characters, 16 hex digits and the terminator take 26 of the 32 octets.
        std::snprintf(name, sizeof name, "zyr-test-%08x%08x", random(), random());
        const std::filesystem::path path = base / name;
        std::error_code error;
        // For a folder that already exists create_directory returns false without an error, so its
        // result, not only the error code, tells whether this object made the folder.
        if (std::filesystem::create_directory(path, error) && !error) {
            std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, error);
            path_ = path.string();
            return;
        }
    }
    throw std::runtime_error("no temporary folder could be made");
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& content) const {
    const std::string path = File(name);
    std::ofstream out(path, std::ios::binary);
    out << content;
    return path;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace ZyrTest
