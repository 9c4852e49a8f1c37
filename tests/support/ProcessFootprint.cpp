/*
 * Reads a process's memory and descriptor count from its /proc entries.
 */
#include "tests/support/ProcessFootprint.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace ZyrTest {

std::size_t ResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // Skips the six characters of "VmRSS:"; strtoull passes over the blanks and stops
            // before the unit.
            return std::strtoull(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

std::size_t OpenDescriptors(pid_t pid) {
    std::error_code error;
    std::size_t count = 0;
    // A folder that cannot be opened sets `error` and leaves the count at 0. Asked about the
    // calling process, the count includes the descriptor this iteration holds.
    for (std::filesystem::directory_iterator entry("/proc/" + std::to_string(pid) + "/fd", error), end;
         !error && entry != end; entry.increment(error)) {
        ++count;
    }
    return count;
}

}  // namespace ZyrTest
