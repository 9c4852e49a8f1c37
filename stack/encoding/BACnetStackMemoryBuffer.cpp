/*
 * Keeps one heap block of octets to which raw octets or encoded values are appended, and which can
 * move whole from one buffer to another with a prefix put in front. A value is first encoded into
 * the free room behind the length, and failing that into a scratch block that grows while the
 * encoder asks for more. That scratch either becomes the buffer's first block or is appended like
 * raw octets. Code that sets the block or the length has to keep the octets past the length zero.
 * A block has one owner at a time: DetachBlock and TakeBlock pass it on, Release frees it.
 */
#include "stack/encoding/BACnetStackMemoryBuffer.h"

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/DebugMessage.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

namespace ZyrBACnetStack {

namespace {

// The first room tried for a value, whatever its encoded length claims.
constexpr std::size_t kMinimumEncodeRoom = 64;

// The octets come back uninitialised, so whoever makes them a buffer's block has to zero what the
// content does not fill. Null means that there was no memory.
std::uint8_t* AllocateOctets(std::size_t count) {
    return new (std::nothrow) std::uint8_t[count];
}

// The next room to try after an encoder asked for more: half as much again
// plus 64, never beyond 65535.
std::size_t NextEncodeRoom(std::size_t room) {
    // Room 64 is followed by 160 and then 304. The cap keeps the result within the 16-bit capacity
    // that an encoder takes.
    return std::min<std::size_t>(room + room / 2 + kMinimumEncodeRoom, BACnetStackMemoryBuffer::kMaxCapacity);
}

}  // namespace

BACnetStackMemoryBuffer::~BACnetStackMemoryBuffer() {
    Release();
}

// The member initialisers have already made this an empty buffer, so the Release in the assignment
// finds no block to free.
BACnetStackMemoryBuffer::BACnetStackMemoryBuffer(const BACnetStackMemoryBuffer& other) {
    *this = other;
}

BACnetStackMemoryBuffer& BACnetStackMemoryBuffer::operator=(const BACnetStackMemoryBuffer& other) {
    // Without this test a self-assignment would free the very octets it is about to copy.
    if (this == &other) {
        return *this;
    }
    Release();
    if (!Resize(other.capacity_)) {
        valid_ = false;
        return *this;
    }
    Insert(other.data_, other.length_, false);
    // A copy of a buffer that is not valid is not valid either, so an earlier failed copy stays
    // visible.
    valid_ = other.valid_;
    return *this;
}

void BACnetStackMemoryBuffer::Release() {
    delete[] data_;
    data_ = nullptr;
    length_ = 0;
    capacity_ = 0;
    valid_ = true;
}

// Overwrites the pointer without freeing what it held. The octets of `block` past `length` must be
// zero already.
void BACnetStackMemoryBuffer::TakeBlock(std::uint8_t* block, std::uint16_t capacity, std::uint16_t length) {
    data_ = block;
    capacity_ = capacity;
    length_ = length;
    valid_ = true;
}

// The caller must free the block or hand it to TakeBlock; this buffer's destructor then finds
// null. The valid flag is left as it was.
std::uint8_t* BACnetStackMemoryBuffer::DetachBlock() {
    std::uint8_t* block = data_;
    data_ = nullptr;
    length_ = 0;
    capacity_ = 0;
    return block;
}

// Tests against the whole capacity, not just the octets in use, because growing frees the whole
// block.
bool BACnetStackMemoryBuffer::Contains(const std::uint8_t* octets) const {
    // std::less gives a total order over pointers into unrelated objects too.
    return data_ != nullptr && !std::less<const std::uint8_t*>()(octets, data_) &&
           std::less<const std::uint8_t*>()(octets, data_ + capacity_);
}

bool BACnetStackMemoryBuffer::Resize(std::uint16_t newCapacity) {
    if (newCapacity == 0) {
        Release();
        return true;
    }
    // The old block goes only after the new one is filled, so a failed allocation leaves the
    // content as it was. Shrinking a buffer with 100 octets in use to 40 keeps the first 40 and
    // sets the length to 40.
    std::uint8_t* block = AllocateOctets(newCapacity);
    if (block == nullptr) {
        BACNET_LOG_ERROR("Out of memory when resizing a buffer to new length=[%u]", static_cast<unsigned>(newCapacity));
        return false;
    }
    const std::uint16_t kept = std::min(length_, newCapacity);
    if (kept != 0) {
        std::memcpy(block, data_, kept);
    }
    std::memset(block + kept, 0, static_cast<std::size_t>(newCapacity - kept));
    delete[] data_;
    data_ = block;
    capacity_ = newCapacity;
    length_ = kept;
    return true;
}

bool BACnetStackMemoryBuffer::Insert(const std::uint8_t* data, std::uint16_t length, bool allowGrow) {
    if (data == nullptr || length == 0) {
        return true;
    }
    // Kept as an offset, because Resize frees the block that `data` points into; the pointer is
    // rebuilt from it after growing.
    const bool fromOwnBlock = Contains(data);
    const std::size_t ownOffset = fromOwnBlock ? static_cast<std::size_t>(data - data_) : 0;

    const std::size_t remaining = static_cast<std::size_t>(capacity_ - length_);
    if (length > remaining) {
        if (!allowGrow) {
            BACNET_LOG_ERROR("Not enough space (%u remaining) in the buffer to insert %u bytes",
                             static_cast<unsigned>(remaining), static_cast<unsigned>(length));
            return false;
        }
        // Summed in std::size_t, since two 16-bit lengths can pass 65535. With capacity 100, 90
        // octets in use and 20 to add, 110 are needed and the block grows to 150. From capacity
        // 60000, half as much again is cut to 65535.
        const std::size_t needed = static_cast<std::size_t>(length_) + length;
        const std::size_t grown =
            std::min<std::size_t>(std::max<std::size_t>(capacity_ + capacity_ / 2U, needed), kMaxCapacity);
        if (grown < needed) {
            BACNET_LOG_ERROR("Cannot grow buffer to %u bytes (exceeds uint16_t capacity)",
                             static_cast<unsigned>(needed));
            return false;
        }
        if (!Resize(static_cast<std::uint16_t>(grown))) {
            BACNET_LOG_ERROR("Failed to resize the buffer");
            return false;
        }
        if (fromOwnBlock) {
            data = data_ + ownOffset;
        }
    }
    // Octets taken from this buffer's own block may overlap the place they are copied to, which
    // memcpy would not allow.
    std::memmove(data_ + length_, data, length);
    length_ = static_cast<std::uint16_t>(length_ + length);
    return true;
}

// False is not final: Insert goes on with a scratch block. The encoded length is only a first
// filter; the count that Encode returns decides, and 0 or more than the room leaves the length
// unchanged.
bool BACnetStackMemoryBuffer::TryEncodeInPlace(const BACnetObjectBase& value) {
    const std::uint16_t room = static_cast<std::uint16_t>(capacity_ - length_);
    if (data_ == nullptr || room == 0 || value.GetEncodedLength() > room) {
        return false;
    }
    BACnetStackErrorContainer error;
    const std::uint16_t written = value.Encode(data_ + length_, room, &error);
    if (written != 0 && written <= room) {
        length_ = static_cast<std::uint16_t>(length_ + written);
        return true;
    }
    // Whatever the encoder left behind must not show past the length.
    std::memset(data_ + length_, 0, room);
    return false;
}

bool BACnetStackMemoryBuffer::Insert(const BACnetObjectBase* value, bool allowGrow) {
    if (value == nullptr) {
        BACNET_LOG_ERROR("Object does not exist");
        return false;
    }
    if (!value->IsValid()) {
        BACNET_LOG_ERROR("Object is not valid");
        return false;
    }
    if (TryEncodeInPlace(*value)) {
        return true;
    }

    std::size_t room = std::max<std::size_t>(value->GetEncodedLength(), kMinimumEncodeRoom);
    for (;;) {
        std::uint8_t* scratch = AllocateOctets(room);
        if (scratch == nullptr) {
            BACNET_LOG_ERROR("Out of memory when creating temporary buffer");
            return false;
        }
        BACnetStackErrorContainer error;
        const std::uint16_t written = value->Encode(scratch, static_cast<std::uint16_t>(room), &error);
        if (written != 0 && written <= room) {
            // `allowGrow` plays no part here, as there is no block to grow. The whole room becomes
            // the capacity, so a value of 3 octets gives a buffer of at least 64.
            if (data_ == nullptr) {
                // The first value needs no copy: its scratch block becomes the buffer.
                std::memset(scratch + written, 0, room - written);
                TakeBlock(scratch, static_cast<std::uint16_t>(room), written);
                return true;
            }
            const bool inserted = Insert(scratch, written, allowGrow);
            delete[] scratch;
            return inserted;
        }
        delete[] scratch;
        // Any other failure ends the loop, and so does a request for more when 65535 octets were
        // already given.
        if (written == 0 && AsksForMoreRoom(error) && room < kMaxCapacity) {
            room = NextEncodeRoom(room);
            continue;
        }
        BACNET_LOG_ERROR("Failed to encode the object");
        return false;
    }
}

bool BACnetStackMemoryBuffer::AdoptAndPrepend(const std::uint8_t* prefix, std::uint16_t prefixLength,
                                              BACnetStackMemoryBuffer& source) {
    if (prefix == nullptr && prefixLength > 0) {
        BACNET_LOG_ERROR("prefixBytes does not exist but prefixLength=[%u] is nonzero",
                         static_cast<unsigned>(prefixLength));
        return false;
    }
    const bool self = &source == this;

    if (source.data_ == nullptr || source.length_ == 0) {
        // Built aside, so that a prefix taken from this buffer's own block stays readable.
        BACnetStackMemoryBuffer prefixOnly;
        const bool inserted = prefixOnly.Insert(prefix, prefixLength, true);
        const std::uint16_t capacity = prefixOnly.capacity_;
        const std::uint16_t length = prefixOnly.length_;
        std::uint8_t* block = prefixOnly.DetachBlock();
        // The old block is freed only now that the prefix has been copied. If that copy failed,
        // this buffer ends up empty and the result is false.
        Release();
        TakeBlock(block, capacity, length);
        return inserted;
    }

    const std::size_t total = static_cast<std::size_t>(prefixLength) + source.length_;
    // Shifting the source's octets would overwrite a prefix lying in the same block, so that case
    // is built in a new block instead.
    const bool prefixInSource = prefixLength > 0 && source.Contains(prefix);
    if (total <= source.capacity_ && !prefixInSource) {
        // With 10 octets in use, capacity 64 and a prefix of 4, octets 0 to 9 move to 4 to 13 and
        // the length becomes 14. This buffer's own block is still allocated here, so the prefix
        // may come from it.
        std::memmove(source.data_ + prefixLength, source.data_, source.length_);
        if (prefixLength > 0) {
            std::memcpy(source.data_, prefix, prefixLength);
        }
        if (self) {
            length_ = static_cast<std::uint16_t>(total);
            return true;
        }
        const std::uint16_t capacity = source.capacity_;
        std::uint8_t* block = source.DetachBlock();
        Release();
        TakeBlock(block, capacity, static_cast<std::uint16_t>(total));
        return true;
    }

    if (total > kMaxCapacity) {
        BACNET_LOG_ERROR("Cannot adopt: prefixLength=[%u] + src length=[%u] exceeds uint16_t capacity",
                         static_cast<unsigned>(prefixLength), static_cast<unsigned>(source.length_));
        // The source keeps its octets on this failure; this buffer is emptied unless it is the
        // source itself.
        if (!self) {
            Release();
        }
        return false;
    }
    BACnetStackMemoryBuffer merged;
    if (!merged.Resize(static_cast<std::uint16_t>(total))) {
        BACNET_LOG_ERROR("Failed to allocate a buffer to adopt src into (fallback path)");
        if (!self) {
            Release();
        }
        return false;
    }
    // Both copies come before any block is released: the prefix may lie in either.
    if (prefixLength > 0) {
        std::memcpy(merged.data_, prefix, prefixLength);
    }
    std::memcpy(merged.data_ + prefixLength, source.data_, source.length_);
    // If both are the same object, the second Release finds nothing left to free.
    source.Release();
    Release();
    TakeBlock(merged.DetachBlock(), static_cast<std::uint16_t>(total), static_cast<std::uint16_t>(total));
    return true;
}

}  // namespace ZyrBACnetStack
