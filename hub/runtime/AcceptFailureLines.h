#pragma once

#include <cstdint>
#include <mutex>
#include <string_view>

#include "hub/log/LogSink.h"
#include "platform/Clock.h"

namespace ZyrSc {

// The lines of accepts that fail for want of open files. While the process
// has none left, libwebsockets tries again on every pass of a listener and
// says so each time ("accept: errno 24"); here the first failure is one
// WARNING in the operator's words, and the later ones at most one line
// a minute with their count. Any thread.
class AcceptFailureLines {
public:
    static constexpr std::int64_t kIntervalNs = 60'000'000'000;

    AcceptFailureLines(LogSink& log, const ZyrPlatform::Clock& clock);

    // True when `line`, one of the library's, tells of such a failure; it
    // is then written or counted here.
    bool Take(std::string_view line);

private:
    LogSink& log_;
    const ZyrPlatform::Clock& clock_;
    std::mutex lock_;
    bool told_ = false;
    std::int64_t toldNs_ = 0;    // when the last line was written
    std::uint64_t leftOut_ = 0;  // failures since
};

}  // namespace ZyrSc
