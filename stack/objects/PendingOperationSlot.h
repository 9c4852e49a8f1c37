#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// One delayed action of an object that the device loop counts down: what to
// do (0 for nothing; the owning object numbers its operations), at which
// priority, and the milliseconds until it runs.
class PendingOperationSlot {
public:
    // What runs when the slot hands its action out.
    struct Action {
        std::uint8_t operation = 0;
        std::uint8_t priority = 0;
    };

    void Clear() { *this = PendingOperationSlot{}; }
    void Set(std::uint8_t operation, std::uint8_t priority, std::uint32_t remainingMilliseconds) {
        operation_ = operation;
        priority_ = priority;
        remaining_ = remainingMilliseconds;
    }
    bool IsPending() const { return operation_ != 0; }
    std::uint8_t GetOperation() const { return operation_; }
    std::uint8_t GetPriority() const { return priority_; }
    std::uint32_t GetRemainingMilliseconds() const { return remaining_; }

    // The pending action, now: handed out and the slot cleared. False, with
    // `action` untouched, when nothing is pending.
    bool Take(Action& action) {
        if (!IsPending()) {
            return false;
        }
        action = {operation_, priority_};
        Clear();
        return true;
    }
    // Lets `elapsedMilliseconds` pass: the action is handed out (and the slot
    // cleared) once the remaining time has run out, in the pass that reaches
    // it exactly too. False while it still waits and when nothing is pending.
    bool CountDown(std::uint64_t elapsedMilliseconds, Action& action) {
        if (!IsPending()) {
            return false;
        }
        if (elapsedMilliseconds >= remaining_) {
            return Take(action);
        }
        remaining_ -= static_cast<std::uint32_t>(elapsedMilliseconds);
        return false;
    }

private:
    std::uint8_t operation_ = 0;
    std::uint8_t priority_ = 0;
    std::uint32_t remaining_ = 0;
};

}  // namespace ZyrBACnetStack
