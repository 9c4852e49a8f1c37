#pragma once

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

// BACnet Bit String (application tag 8), application or context tagged: any
// number of bits, bit 0 first. The content is the unused-bits octet and the
// bits packed most significant first; Decode holds the unused-bits octet to
// the rules of the 2024 edition of clause 20.2.10. Clone gives a plain bit
// string with the same bits, valid flag and tag, also for the named bit
// strings.
class BACnetPrimitiveBitSTRING
    : public BACnetValue<BACnetPrimitiveBitSTRING, BACnetStackDatatype::kBitString, BACnetPrimitiveBase> {
    BACNET_LOG_CLASS(BACnetPrimitiveBitSTRING)
public:
    BACnetPrimitiveBitSTRING();
    BACnetPrimitiveBitSTRING(const bool* bits, std::uint32_t count);
    BACnetPrimitiveBitSTRING(const BACnetPrimitiveBitSTRING& other);
    BACnetPrimitiveBitSTRING& operator=(const BACnetPrimitiveBitSTRING& other);
    ~BACnetPrimitiveBitSTRING() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    // Not valid, application tag 8, no bits; storage for 256 bits stays.
    void Reset() override;
    // Same datatype and the same bits.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override;
    // "b" and one "1" or "0" per bit, bit 0 first; empty text for no bits.
    std::string GetValueText() const override;
    // The primitive attributes, "length" (bits) and "unusedBits".
    bool GetAttributes(RenderableAttributes& attributes) const override;

    // Replaces the bits (a non-zero entry is a 1) and makes the value valid;
    // count 0 gives the valid empty bit string. No array with a count above 0
    // is refused: the value becomes invalid and keeps its bits.
    bool SetValue(const bool* bits, std::uint32_t count);
    // False for an index at or beyond the count.
    bool GetBit(std::uint32_t index) const;
    // False, leaving `bit` alone, for an index at or beyond the count.
    bool TryGetBit(std::uint32_t index, bool& bit) const;
    // Writes every bit in order; false, writing nothing, when `bits` is
    // missing or the bits do not fit into `capacity`.
    bool GetBits(bool* bits, std::uint32_t capacity) const;
    // The number of bits.
    std::uint32_t GetLength() const { return bitCount_; }

private:
    // Content octets for `bitCount` bits: the unused-bits octet and the data.
    static std::uint32_t ContentLength(std::uint32_t bitCount);
    std::uint8_t UnusedBits() const;

    // The bits packed as they are encoded; the unused low bits of the last
    // octet are always 0, so equal bit strings hold equal octets.
    std::vector<std::uint8_t> octets_;
    std::uint32_t bitCount_ = 0;
};

}  // namespace ZyrBACnetStack
