#include "hub/log/EscapeSequenceFilter.h"

namespace ZyrSc {

namespace {

constexpr char kEscapeCharacter = '\x1b';
constexpr char kSequenceIntroducer = '[';

bool IsFinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

std::size_t StripEscapeSequences(EscapeState& state, char* bytes, std::size_t size) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const char byte = bytes[i];
        switch (state) {
            case EscapeState::Text:
                if (byte == kEscapeCharacter) {
                    state = EscapeState::Escape;
                } else {
                    bytes[kept++] = byte;
                }
                break;
            case EscapeState::Escape:
                state = byte == kSequenceIntroducer ? EscapeState::Sequence : EscapeState::Text;
                break;
            case EscapeState::Sequence:
                if (byte == '\n') {
                    state = EscapeState::Text;
                    bytes[kept++] = byte;
                } else if (IsFinalByte(static_cast<unsigned char>(byte))) {
                    state = EscapeState::Text;
                }
                break;
        }
    }
    return kept;
}

}  // namespace ZyrSc
