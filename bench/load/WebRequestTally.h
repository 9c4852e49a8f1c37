#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ZyrBench {

// The answers to one kind of web request: how many came with each status
// (0 for a request that got none), how long each took from the connect to
// the last octet, and the last error of one that got none. One per client
// thread, merged at the end.
class WebRequestTally {
public:
    void Add(int status, std::int64_t nanoseconds, const std::string& error = {});
    void Merge(const WebRequestTally& other);

    // Requests with an answer (a status other than 0).
    std::uint64_t Answered() const;
    std::uint64_t Unanswered() const { return Count(0); }
    std::uint64_t Count(int status) const;
    // "200:1234,503:5", the statuses in order; "-" when there were none.
    std::string StatusText() const;
    // The time in milliseconds below which `fraction` of the answered
    // requests took; 0 without any.
    double Milliseconds(double fraction) const;
    double LongestMilliseconds() const;
    const std::string& LastError() const { return lastError_; }

private:
    std::map<int, std::uint64_t> statuses_;
    std::vector<std::int64_t> answeredNs_;
    std::string lastError_;
};

}  // namespace ZyrBench
