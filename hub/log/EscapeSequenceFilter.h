#pragma once

#include <cstddef>
#include <cstdint>

namespace ZyrSc {

// Where the escape-sequence filter stands between two chunks of output.
enum class EscapeState : std::uint8_t {
    Text,      // ordinary text
    Escape,    // after the escape character
    Sequence,  // inside a control sequence (after ESC "[")
};

// The escape sequences (the colours of log lines) taken out of output, one
// byte at a time: true when `byte` is kept. `state` carries a sequence over
// from one byte, and one chunk of output, to the next. The escape character
// and the byte after it are dropped; after ESC "[" every byte up to and
// including a final byte (0x40 to 0x7E) is dropped, and a line feed ends
// the sequence and is kept.
bool KeepOutsideEscapeSequence(EscapeState& state, char byte);

}  // namespace ZyrSc
