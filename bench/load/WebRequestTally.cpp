/*
 * Counts request outcomes by status and derives latency figures from the raw times kept for
 * answered requests. Each thread's tally is filled through Add and folded into another with Merge,
 * and percentiles are worked out from the combined samples when asked for. Status 0 is counted,
 * but its time is dropped.
 */
#include "bench/load/WebRequestTally.h"

#include <algorithm>

namespace ZyrBench {

void WebRequestTally::Add(int status, std::int64_t nanoseconds, const std::string& error) {
    ++statuses_[status];
    if (status != 0) {
        answeredNs_.push_back(nanoseconds);
    } else if (!error.empty()) {
        lastError_ = error;
    }
}

void WebRequestTally::Merge(const WebRequestTally& other) {
    for (const auto& [status, count] : other.statuses_) {
        statuses_[status] += count;
    }
    answeredNs_.insert(answeredNs_.end(), other.answeredNs_.begin(), other.answeredNs_.end());
    // An empty error leaves the current one standing, so the last merged tally that has an error
    // wins.
    if (!other.lastError_.empty()) {
        lastError_ = other.lastError_;
    }
}

std::uint64_t WebRequestTally::Answered() const {
    return answeredNs_.size();
}

std::uint64_t WebRequestTally::Count(int status) const {
    const auto found = statuses_.find(status);
    // Uses find because operator[] would insert a zero entry, which StatusText would then print.
    return found == statuses_.end() ? 0 : found->second;
}

std::string WebRequestTally::StatusText() const {
    std::string text;
    for (const auto& [status, count] : statuses_) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(status);
        text += ':';
        text += std::to_string(count);
    }
    return text.empty() ? "-" : text;
}

double WebRequestTally::Milliseconds(double fraction) const {
    if (answeredNs_.empty()) {
        return 0;
    }
    std::vector<std::int64_t> sorted = answeredNs_;
    // With four samples, 0.5 gives index 2, the third smallest; 1.0 gives 4, which is clamped to
    // 3.
    const auto at =
        std::min(sorted.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(sorted.size())));
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end());
    return static_cast<double>(sorted[at]) / 1e6;
}

double WebRequestTally::LongestMilliseconds() const {
    return answeredNs_.empty() ? 0
                               : static_cast<double>(*std::max_element(answeredNs_.begin(), answeredNs_.end())) / 1e6;
}

}  // namespace ZyrBench
