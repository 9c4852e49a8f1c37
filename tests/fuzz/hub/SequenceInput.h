#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace ZyrFuzz {

// One step of a stateful run.
struct SequenceOperation {
    enum class Kind {
        kFrame,  // a frame arrives on the connection of `slot`
        kClose,  // the connection of `slot` closes
        kClock,  // the clock moves on by `seconds`
    };
    Kind kind = Kind::kClock;
    unsigned slot = 0;
    std::span<const std::uint8_t> octets;
    bool closedWithError = false;  // the close is a failure (status 4) rather than an orderly one
    unsigned seconds = 0;
};

// Reads the operations of a stateful input one after the other. Each starts
// with one octet:
//   00xx xsss  a frame from connection slot sss, then its length in two
//              octets (most significant first) and that many octets (as many
//              as are left when the input ends first);
//   01xx esss  the connection of slot sss closes: an orderly close (e = 0)
//              or a failed connection (e = 1); nothing when none is open;
//   1nnn nnnn  the clock moves on by n seconds (0 to 127).
// Bits marked x are ignored.
class SequenceInput {
public:
    static constexpr unsigned kSlots = 8;
    // The lead octets of the three kinds, and the flag of a failed close.
    static constexpr std::uint8_t kFrame = 0x00;
    static constexpr std::uint8_t kClose = 0x40;
    static constexpr std::uint8_t kClock = 0x80;
    static constexpr std::uint8_t kClosedWithError = 0x08;
    static constexpr unsigned kLongestStep = 0x7F;

    SequenceInput(const std::uint8_t* data, std::size_t size) : rest_(data, size) {}

    // The next operation; false at the end of the input.
    bool Next(SequenceOperation& operation) {
        if (rest_.empty()) {
            return false;
        }
        const std::uint8_t lead = rest_[0];
        rest_ = rest_.subspan(1);
        operation = SequenceOperation{};
        operation.slot = lead & (kSlots - 1);
        if ((lead & kClock) != 0) {
            operation.kind = SequenceOperation::Kind::kClock;
            operation.seconds = lead & kLongestStep;
            return true;
        }
        if ((lead & kClose) != 0) {
            operation.kind = SequenceOperation::Kind::kClose;
            operation.closedWithError = (lead & kClosedWithError) != 0;
            return true;
        }
        operation.kind = SequenceOperation::Kind::kFrame;
        std::size_t length = 0;
        for (int i = 0; i < 2 && !rest_.empty(); ++i) {
            length = length << 8 | rest_[0];
            rest_ = rest_.subspan(1);
        }
        const std::size_t taken = length < rest_.size() ? length : rest_.size();
        operation.octets = rest_.first(taken);
        rest_ = rest_.subspan(taken);
        return true;
    }

private:
    std::span<const std::uint8_t> rest_;
};

}  // namespace ZyrFuzz
