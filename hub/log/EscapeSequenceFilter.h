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

// Removes the escape sequences (the colours of log lines) from a chunk of
// output, in place, and returns the length that is left. `state` carries a
// sequence that a chunk ends inside over to the next chunk. The escape
// character and the byte after it are dropped; after ESC "[" every byte up
// to and including a final byte (0x40 to 0x7E) is dropped, and a line feed
// ends the sequence and is kept.
std::size_t StripEscapeSequences(EscapeState& state, char* bytes, std::size_t size);

}  // namespace ZyrSc
