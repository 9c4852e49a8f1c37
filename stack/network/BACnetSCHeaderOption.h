#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetSCInlineList.h"

#include <cstdint>
#include <span>

namespace ZyrBACnetStack {

class BACnetStackErrorContainer;

// One BVLC-SC header option: the marker octet (bit 7 More Options, bit 6
// Must Understand, bit 5 Header Data present, bits 4..0 the option type)
// and, when bit 5 is set, up to 65535 octets of header data. A plain value:
// copied into and out of a message's option lists.
class BACnetSCHeaderOption {
    BACNET_LOG_CLASS(BACnetSCHeaderOption)
public:
    static constexpr std::uint8_t kMoreOptions = 0x80;
    static constexpr std::uint8_t kMustUnderstand = 0x40;
    static constexpr std::uint8_t kHeaderData = 0x20;
    static constexpr std::uint8_t kTypeMask = 0x1F;
    static constexpr std::uint8_t kTypeHello = 2;

    BACnetSCHeaderOption() = default;
    BACnetSCHeaderOption(std::uint8_t marker, const std::uint8_t* data, std::uint16_t length);
    // A copy whose data cannot be had keeps the marker without data (logged).
    BACnetSCHeaderOption(const BACnetSCHeaderOption& other);
    BACnetSCHeaderOption& operator=(const BACnetSCHeaderOption& other);
    BACnetSCHeaderOption(BACnetSCHeaderOption&& other) noexcept = default;
    BACnetSCHeaderOption& operator=(BACnetSCHeaderOption&& other) noexcept = default;
    ~BACnetSCHeaderOption() = default;

    // Reads one option from the start of `buffer`; the octets consumed, 0 on
    // failure. The error container is not used.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t remaining,
                         BACnetStackErrorContainer* errorContainer);
    // Writes the marker and, when bit 5 is set, the length and the data.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const;
    // Octets that Encode writes.
    std::uint16_t GetEncodedLength() const;

    std::uint8_t GetMarker() const { return marker_; }
    void SetMarker(std::uint8_t marker) { marker_ = marker; }
    std::uint8_t GetHeaderOptionType() const { return static_cast<std::uint8_t>(marker_ & kTypeMask); }
    bool HasHeaderData() const { return (marker_ & kHeaderData) != 0; }
    bool HasMoreOptions() const { return (marker_ & kMoreOptions) != 0; }
    bool HasMustUnderstand() const { return (marker_ & kMustUnderstand) != 0; }
    void SetMoreOptions(bool more);

    const std::uint8_t* GetHeaderData() const { return data_.Data(); }
    std::uint16_t GetHeaderDataLength() const { return static_cast<std::uint16_t>(data_.Size()); }
    // Replaces the data (the marker stays as it is); false when the octets
    // are missing or the room for them cannot be had.
    bool SetHeaderData(const std::uint8_t* data, std::uint16_t length);

    bool IsHelloOption() const { return GetHeaderOptionType() == kTypeHello; }
    // The capabilities octet of a Hello option with exactly one data octet, else 0.
    std::uint8_t GetHelloCapabilities() const;
    // Becomes a Hello option: X'22' (X'A2' with `more`), one data octet.
    void SetHelloOption(bool more, std::uint8_t capabilities);

    // Back to a new option: marker 0, no data.
    void Clear();

    // Whether two lists carry the same must-understand options (type and
    // data), whatever their order and whatever other options they carry.
    static bool HaveSameMustUnderstandOptions(std::span<const BACnetSCHeaderOption> a,
                                              std::span<const BACnetSCHeaderOption> b);

private:
    std::uint8_t marker_ = 0;
    BACnetSCInlineList<std::uint8_t, 16> data_;
};

}  // namespace ZyrBACnetStack
