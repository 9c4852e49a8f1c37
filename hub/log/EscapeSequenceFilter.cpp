/*
 * Drops terminal control sequences from a byte stream, with the caller's state as its only memory,
 * so a sequence may be split between calls.
 */
#include "hub/log/EscapeSequenceFilter.h"

namespace ZyrSc {

namespace {

constexpr char kEscapeCharacter = '\x1b';
constexpr char kSequenceIntroducer = '[';

bool IsFinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

bool KeepOutsideEscapeSequence(EscapeState& state, char byte) {
    switch (state) {
        case EscapeState::Text:
            if (byte == kEscapeCharacter) {
                state = EscapeState::Escape;
                return false;
            }
            return true;
        case EscapeState::Escape:
            // '[' is 0x5B, itself in the final-byte range, so it must be taken here. For ESC
            // "[32mOK", 'm' ends the sequence and "OK" is kept.
            state = byte == kSequenceIntroducer ? EscapeState::Sequence : EscapeState::Text;
            return false;
        case EscapeState::Sequence:
            if (byte == '\n') {
                state = EscapeState::Text;
                return true;
            }
            if (IsFinalByte(static_cast<unsigned char>(byte))) {
                state = EscapeState::Text;
            }
            return false;
    }
    return true;
}

}  // namespace ZyrSc
