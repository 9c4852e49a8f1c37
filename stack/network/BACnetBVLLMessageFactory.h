#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetBVLLBase;

// A new message of a BVLC function, with its default members and the
// function stored, owned by the caller; null for 0x0C (Secure-BVLL) and
// above, and when memory runs out.
BACnetBVLLBase* BvllMessageFactory(std::uint8_t function);

}  // namespace ZyrBACnetStack
