#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "platform/Clock.h"

namespace ZyrSc {

// The times of wrong passwords in the last minute, per client and in total.
// Every loopback address is one client, so that the processes of this
// computer share one allowance however many 127.x.y.z addresses they use;
// any other peer address is a client of its own. A client is limited while
// it has kPerAddress of them; every client but the loopback one also while
// other computers have kTotal of them, so that nothing done on this computer
// locks out an operator on another. At most kMaxAddresses clients are kept;
// beyond, the first in order is dropped. Thread-safe.
class WrongPasswordLimiter {
public:
    static constexpr std::size_t kPerAddress = 5;
    static constexpr std::size_t kTotal = 30;
    static constexpr std::size_t kMaxAddresses = 256;
    static constexpr std::int64_t kWindowNs = 60'000'000'000;
    // The one client of every loopback address.
    static constexpr const char* kLoopbackClient = "loopback";

    explicit WrongPasswordLimiter(const ZyrPlatform::Clock& clock) : clock_(clock) {}

    // True while the client of the peer address is limited; gives it an
    // entry when it has none.
    bool Limited(const std::string& address, bool loopback);
    // Counts one wrong password from the peer address.
    void RecordWrong(const std::string& address, bool loopback);

    std::size_t AddressCount() const;

private:
    void Prune(std::deque<std::int64_t>& times, std::int64_t now) const;

    const ZyrPlatform::Clock& clock_;
    mutable std::mutex mutex_;
    std::map<std::string, std::deque<std::int64_t>> perAddress_;
    std::deque<std::int64_t> otherComputers_;  // the wrong passwords of every client but the loopback one
};

}  // namespace ZyrSc
