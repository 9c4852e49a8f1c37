/*
 * Reads another process's memory and CPU time from the text files Linux keeps under /proc, opening
 * them anew on each call and keeping no state between calls.
 */
#include "bench/load/ScProcessUsage.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace ZyrBench {
namespace {

// /proc/PID/stat: the utime and stime fields follow the command's closing parenthesis.
constexpr int kFieldsBeforeUtime = 11;
constexpr std::size_t kLine = 1024;

std::string ProcFile(long pid, const char* name) { return "/proc/" + std::to_string(pid) + "/" + name; }

}  // namespace

long ResidentKiB(long pid) {
    std::FILE* status = std::fopen(ProcFile(pid, "status").c_str(), "r");
    if (status == nullptr) {
        return -1;
    }
    char line[kLine];
    long kib = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            // `strtol` skips the blanks and stops at the unit: "VmRSS:   5120 kB" gives 5120.
            // Without such a line the result stays -1.
            kib = std::strtol(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kib;
}

double CpuSeconds(long pid) {
    std::FILE* stat = std::fopen(ProcFile(pid, "stat").c_str(), "r");
    if (stat == nullptr) {
        return -1;
    }
    char line[kLine] = {};
    const bool read = std::fgets(line, sizeof line, stat) != nullptr;
    std::fclose(stat);
    // The command name may itself hold blanks and parentheses, so fields are counted from the last
    // one.
    const char* at = read ? std::strrchr(line, ')') : nullptr;
    if (at == nullptr) {
        return -1;
    }
    ++at;
    // `at` starts on the blank before field 3, and eleven steps bring it to the blank before field
    // 14, utime.
    for (int i = 0; i < kFieldsBeforeUtime && at != nullptr; ++i) {
        at = std::strchr(at + 1, ' ');
    }
    if (at == nullptr) {
        return -1;
    }
    char* end = nullptr;
    const double user = std::strtod(at, &end);
    const double system = std::strtod(end, nullptr);
    // Both fields are clock ticks: at 100 ticks a second, 250 + 50 make 3.0 seconds.
    return (user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

}  // namespace ZyrBench
