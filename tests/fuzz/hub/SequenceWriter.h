/*
 * Builds a sequence in one growing buffer; each call appends a whole operation and returns the
 * writer, so calls can be chained in the order they are to run.
 */
#pragma once

#include "tests/fuzz/hub/SequenceInput.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ZyrFuzz {

// Writes the operations of a stateful input in the form SequenceInput reads.
class SequenceWriter {
public:
    // At most 65535 octets fit the two length octets. A frame of 300 gets the length octets 1 and
    // 44.
    SequenceWriter& Frame(unsigned slot, std::span<const std::uint8_t> octets) {
        octets_.push_back(static_cast<std::uint8_t>(SequenceInput::kFrame | Slot(slot)));
        octets_.push_back(static_cast<std::uint8_t>(octets.size() >> 8));
        octets_.push_back(static_cast<std::uint8_t>(octets.size()));
        octets_.insert(octets_.end(), octets.begin(), octets.end());
        return *this;
    }
    // Close(2, true) writes 0x40 | 0x08 | 2 = 0x4A.
    SequenceWriter& Close(unsigned slot, bool withError = false) {
        octets_.push_back(static_cast<std::uint8_t>(SequenceInput::kClose |
                                                    (withError ? SequenceInput::kClosedWithError : 0) | Slot(slot)));
        return *this;
    }
    // Steps of at most the longest one.
    SequenceWriter& Clock(unsigned seconds) {
        // The test comes last so that Clock(0) still writes one step, 0x80. Clock(300) writes
        // steps of 127, 127 and 46.
        do {
            const unsigned step = seconds < SequenceInput::kLongestStep ? seconds : SequenceInput::kLongestStep;
            octets_.push_back(static_cast<std::uint8_t>(SequenceInput::kClock | step));
            seconds -= step;
        } while (seconds != 0);
        return *this;
    }
    const std::vector<std::uint8_t>& Input() const { return octets_; }

private:
    // Wraps the slot (9 becomes 1) so that it cannot spill into the flag bits.
    static unsigned Slot(unsigned slot) { return slot & (SequenceInput::kSlots - 1); }

    std::vector<std::uint8_t> octets_;
};

}  // namespace ZyrFuzz
