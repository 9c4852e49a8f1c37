#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetObjectBase;

// The stack's one growable block of octets, for encoded values whose final
// size is not known in advance. It never holds more than 65535 octets, the
// bound of the stack's 16-bit lengths. Octets between the length and the
// capacity are always zero.
//
// Blocks are allocated without throwing: a failed allocation is a log line
// and a false result, and the buffer stays usable with its old content.
class BACnetStackMemoryBuffer {
    BACNET_LOG_CLASS(BACnetStackMemoryBuffer)
public:
    static constexpr std::uint16_t kMaxCapacity = 0xFFFF;

    BACnetStackMemoryBuffer() = default;
    ~BACnetStackMemoryBuffer();
    // Copies duplicate the octets in use into a block of the source's
    // capacity. When that block cannot be had, the copy is empty and not
    // valid (see IsValid).
    BACnetStackMemoryBuffer(const BACnetStackMemoryBuffer& other);
    BACnetStackMemoryBuffer& operator=(const BACnetStackMemoryBuffer& other);

    // Gives the block back: no block, length and capacity 0.
    void Release();
    // A block of exactly `newCapacity` octets holding the octets in use (cut
    // to the new capacity). 0 releases the block.
    bool Resize(std::uint16_t newCapacity);
    // Appends `length` octets, which may lie inside this buffer's own block.
    // With `allowGrow` the block grows by half (at least to what is needed,
    // at most to 65535 octets); without it they must fit the free room.
    // Null data or a length of 0 is a successful no-op.
    bool Insert(const std::uint8_t* data, std::uint16_t length, bool allowGrow);
    // Appends the encoding of a valid value. The value is encoded into room
    // of its encoded length (at least 64 octets), and encoded again into more
    // room while the encoder asks for it (abort reason 4), up to 65535 octets.
    bool Insert(const BACnetObjectBase* value, bool allowGrow);
    // Takes over the octets of `source` with `prefixLength` octets in front,
    // leaving `source` empty. Where the source's block has room for the
    // prefix, the block itself moves over and nothing is allocated or copied
    // but the source's octets by `prefixLength` places. An empty source
    // leaves this buffer holding exactly the prefix.
    bool AdoptAndPrepend(const std::uint8_t* prefix, std::uint16_t prefixLength, BACnetStackMemoryBuffer& source);

    std::uint8_t* GetData() { return data_; }
    const std::uint8_t* GetData() const { return data_; }
    std::uint16_t GetLength() const { return length_; }
    std::uint16_t GetCapacity() const { return capacity_; }
    // False after a copy whose block could not be allocated, so that the
    // owner does not take the empty copy for the value; true again once the
    // buffer is released or takes over a block.
    bool IsValid() const { return valid_; }

private:
    // Makes `block` this buffer's block; the current block must be released.
    void TakeBlock(std::uint8_t* block, std::uint16_t capacity, std::uint16_t length);
    // Hands the block to the caller and leaves this buffer empty.
    std::uint8_t* DetachBlock();
    bool Contains(const std::uint8_t* octets) const;
    // Encodes straight into the free room when the value says it fits.
    bool TryEncodeInPlace(const BACnetObjectBase& value);

    std::uint8_t* data_ = nullptr;
    std::uint16_t length_ = 0;
    std::uint16_t capacity_ = 0;
    bool valid_ = true;
};

}  // namespace ZyrBACnetStack
