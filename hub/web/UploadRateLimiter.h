#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/Clock.h"

namespace ZyrSc {

// The token buckets of certificate upload attempts (the server keeps one
// limiter for those with the right token, one for the others): 5 attempts
// a minute per client address and 30 a minute in total, each bucket full at
// first. At most kMaxClients addresses are kept; when that many are known,
// those idle for a minute are forgotten, and while none is, new clients
// meet the total bucket only. The HTTP server's own thread only, which
// takes an attempt's token before it hands the upload's store to the
// worker.
class UploadRateLimiter {
public:
    static constexpr double kClientCapacity = 5;
    static constexpr double kClientRefillPerSecond = 1.0 / 12;
    static constexpr double kTotalCapacity = 30;
    static constexpr double kTotalRefillPerSecond = 0.5;
    static constexpr std::size_t kMaxClients = 256;
    static constexpr std::int64_t kIdleNs = 60'000'000'000;

    explicit UploadRateLimiter(const ZyrPlatform::Clock& clock) : clock_(clock) {}

    // Takes a token from the client's bucket, then one from the total one.
    // False with the refusing bucket in `reason` ("per-client" or "total");
    // a refusal by the client's bucket takes nothing from the total one.
    bool Allow(const std::string& client, const char*& reason);

    std::size_t ClientCount() const { return clients_.size(); }

private:
    struct Bucket {
        double tokens = 0;
        std::int64_t refilledNs = 0;  // 0: never used
    };

    static bool Take(Bucket& bucket, double capacity, double perSecond, std::int64_t now);

    const ZyrPlatform::Clock& clock_;
    Bucket total_;
    std::map<std::string, Bucket> clients_;
};

}  // namespace ZyrSc
