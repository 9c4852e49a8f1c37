/*
 * Picks out the library's accept errors that mean the open-file limit was reached, and replaces
 * them with a rate-limited warning. A matching line is either written now or counted towards the
 * next warning; other lines are handed back untouched with false.
 */
#include "hub/runtime/AcceptFailureLines.h"

#include <cerrno>
#include <charconv>

namespace ZyrSc {
namespace {

constexpr std::string_view kAcceptFailure = "accept: errno ";
// Winsock's numbers are errno's above this base (WSAEMFILE).
constexpr int kWinsockErrorBase = 10000;
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

bool ForWantOfFiles(std::string_view line) {
    // substr clamps to the line's length, so a shorter line just compares unequal.
    if (line.substr(0, kAcceptFailure.size()) != kAcceptFailure) {
        return false;
    }
    line.remove_prefix(kAcceptFailure.size());
    int error = 0;
    const auto [end, failed] = std::from_chars(line.data(), line.data() + line.size(), error);
    // The number must reach the end of the line; trailing text makes it a different message.
    if (failed != std::errc() || end != line.data() + line.size()) {
        return false;
    }
    return error == EMFILE || error == ENFILE || error == kWinsockErrorBase + EMFILE;
}

}  // namespace

AcceptFailureLines::AcceptFailureLines(LogSink& log, const ZyrPlatform::Clock& clock) : log_(log), clock_(clock) {}

bool AcceptFailureLines::Take(std::string_view line) {
    if (!ForWantOfFiles(line)) {
        return false;
    }
    const std::int64_t now = clock_.CoarseSteadyNanoseconds();
    std::uint64_t leftOut = 0;
    std::int64_t since = 0;
    {
        // The lock covers just the decision and the counters, and is released before the log is
        // called. The thread that passes the interval check resets them, so others arriving
        // meanwhile are counted for the next line.
        const std::lock_guard<std::mutex> guard(lock_);
        if (told_ && now - toldNs_ < kIntervalNs) {
            ++leftOut_;
            return true;
        }
        leftOut = leftOut_;
        since = told_ ? now - toldNs_ : 0;
        told_ = true;
        toldNs_ = now;
        leftOut_ = 0;
    }
    if (leftOut == 0) {
        log_.Line(kLogWarning,
                  "cannot accept a connection: the hub has no open files left (its open-file limit is reached); "
                  "raise the limit (ulimit -n, or LimitNOFILE= of the service)");
    } else {
        // The count includes the failure at hand, which leftOut does not: 41 left out are reported
        // as 42. Half a second is added before dividing to round to the nearest second, so 60.5 s
        // shows as 61.
        log_.Line(kLogWarning,
                  "cannot accept connections: the hub has no open files left - %llu accepts failed in the last %lld s; "
                  "raise the open-file limit (ulimit -n, or LimitNOFILE= of the service)",
                  static_cast<unsigned long long>(leftOut + 1),
                  static_cast<long long>((since + kNanosecondsPerSecond / 2) / kNanosecondsPerSecond));
    }
    return true;
}

}  // namespace ZyrSc
