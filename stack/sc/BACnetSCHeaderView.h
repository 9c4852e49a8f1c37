#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// The common header of a received BVLC-SC message read where it lies: the
// function, control flags and message id, where the VMACs are, whether a
// destination option asks to be understood, and where the payload begins.
// Nothing is copied or allocated; the octets must outlive the view. The
// layout is BACnetSCBVLL's.
struct BACnetSCHeaderView {
    // Control bits 7 to 4, which a sender leaves zero.
    static constexpr std::uint8_t kReservedControlFlags = 0xF0;

    std::uint8_t function = 0;
    std::uint8_t controlFlags = 0;
    std::uint16_t messageId = 0;
    const std::uint8_t* originatingVmac = nullptr;
    const std::uint8_t* destinationVmac = nullptr;
    // Some destination option has its Must Understand bit set.
    bool mustUnderstandDestinationOption = false;
    std::uint16_t headerLength = 0;

    // False, with nothing to rely on, when the octets end inside the header.
    bool Read(const std::uint8_t* octets, std::uint16_t length);
};

}  // namespace ZyrBACnetStack
