#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "platform/Clock.h"

namespace ZyrSc {

// The times of wrong passwords in the last minute, per peer address and in
// total. An address is limited while it has kPerAddress of them, everybody
// while there are kTotal. At most kMaxAddresses addresses are kept; beyond,
// the first in order is dropped. Thread-safe.
class WrongPasswordLimiter {
public:
    static constexpr std::size_t kPerAddress = 5;
    static constexpr std::size_t kTotal = 30;
    static constexpr std::size_t kMaxAddresses = 256;
    static constexpr std::int64_t kWindowNs = 60'000'000'000;

    explicit WrongPasswordLimiter(const ZyrPlatform::Clock& clock) : clock_(clock) {}

    // True while the address, or everybody, is limited; gives the address an
    // entry when it has none.
    bool Limited(const std::string& address);
    // Counts one wrong password from the address.
    void RecordWrong(const std::string& address);

    std::size_t AddressCount() const;

private:
    void Prune(std::deque<std::int64_t>& times, std::int64_t now) const;

    const ZyrPlatform::Clock& clock_;
    mutable std::mutex mutex_;
    std::map<std::string, std::deque<std::int64_t>> perAddress_;
    std::deque<std::int64_t> allWrong_;
};

}  // namespace ZyrSc
