#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

struct BACnetStackCallbackTable;

// A timer of the client's transactions on the host's clocks: a deadline in
// whole seconds of the monotonic clock (BACnetStackClock) and, when the host
// has CallbackGetSystemTimeMilliseconds, one on that finer clock, which then
// decides.
class BACnetStackTransactionTimer {
public:
    // Runs for `milliseconds` from `now` (seconds), rounded up to whole seconds.
    void Start(std::uint64_t now, std::uint32_t milliseconds, const BACnetStackCallbackTable* callbacks);
    bool Expired(std::uint64_t now, const BACnetStackCallbackTable* callbacks) const;
    void Clear() { *this = BACnetStackTransactionTimer(); }

    std::uint64_t GetDeadline() const { return deadline_; }
    // Whether the millisecond clock decides, and its deadline.
    bool UsesMilliseconds() const { return millisecondDeadlineInUse_; }
    std::uint64_t GetMillisecondDeadline() const { return millisecondDeadline_; }
    void SetDeadline(std::uint64_t deadline) { deadline_ = deadline; }

private:
    std::uint64_t deadline_ = 0;
    std::uint64_t millisecondDeadline_ = 0;
    bool millisecondDeadlineInUse_ = false;
};

}  // namespace ZyrBACnetStack
