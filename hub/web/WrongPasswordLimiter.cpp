#include "hub/web/WrongPasswordLimiter.h"

namespace ZyrSc {
namespace {

std::string ClientOf(const std::string& address, bool loopback) {
    return loopback ? WrongPasswordLimiter::kLoopbackClient : address;
}

}  // namespace

void WrongPasswordLimiter::Prune(std::deque<std::int64_t>& times, std::int64_t now) const {
    while (!times.empty() && now - times.front() > kWindowNs) {
        times.pop_front();
    }
}

bool WrongPasswordLimiter::Limited(const std::string& address, bool loopback) {
    const std::int64_t now = clock_.SteadyNanoseconds();
    const std::lock_guard<std::mutex> lock(mutex_);
    Prune(otherComputers_, now);
    std::deque<std::int64_t>& mine = perAddress_[ClientOf(address, loopback)];
    Prune(mine, now);
    return mine.size() >= kPerAddress || (!loopback && otherComputers_.size() >= kTotal);
}

void WrongPasswordLimiter::RecordWrong(const std::string& address, bool loopback) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const std::int64_t now = clock_.SteadyNanoseconds();
    perAddress_[ClientOf(address, loopback)].push_back(now);
    if (!loopback) {
        otherComputers_.push_back(now);
    }
    if (perAddress_.size() > kMaxAddresses) {
        perAddress_.erase(perAddress_.begin());
    }
}

std::size_t WrongPasswordLimiter::AddressCount() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return perAddress_.size();
}

}  // namespace ZyrSc
