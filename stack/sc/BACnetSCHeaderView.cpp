/*
 * Walks the header of a received BACnet/SC message once, front to back, and notes where its parts
 * lie. A single position moves past the fixed part, the VMACs and the two option lists, each taken
 * only if its control flag is set. Where it stops is the start of the payload.
 */
#include "stack/sc/BACnetSCHeaderView.h"

#include "stack/network/BACnetSCHeaderOption.h"
#include "stack/sc/BACnetSCBVLL.h"

namespace ZyrBACnetStack {

namespace {

// Steps over one option list at `position`; false when it runs past the end.
bool SkipOptions(const std::uint8_t* octets, std::uint16_t length, std::uint32_t& position, bool& mustUnderstand) {
    for (;;) {
        if (position >= length) {
            return false;
        }
        const std::uint8_t marker = octets[position++];
        mustUnderstand = mustUnderstand || (marker & BACnetSCHeaderOption::kMustUnderstand) != 0;
        if ((marker & BACnetSCHeaderOption::kHeaderData) != 0) {
            if (position + 2 > length) {
                return false;
            }
            // The two length octets come before the data they count. With position 11 and length
            // octets 00 03, the next position is 11 + 2 + 3 = 16. The 32-bit position cannot wrap
            // before the check below.
            position += 2 + (std::uint32_t{octets[position]} << 8 | octets[position + 1]);
            if (position > length) {
                return false;
            }
        }
        if ((marker & BACnetSCHeaderOption::kMoreOptions) == 0) {
            return true;
        }
    }
}

}  // namespace

bool BACnetSCHeaderView::Read(const std::uint8_t* octets, std::uint16_t length) {
    if (octets == nullptr || length < BACnetSCBVLL::kMinimumLength) {
        return false;
    }
    function = octets[0];
    controlFlags = octets[1];
    messageId = static_cast<std::uint16_t>(octets[2] << 8 | octets[3]);
    std::uint32_t position = BACnetSCBVLL::kMinimumLength;
    originatingVmac = nullptr;
    destinationVmac = nullptr;
    if ((controlFlags & BACnetSCBVLL::kFlagOriginatingVmac) != 0) {
        originatingVmac = octets + position;
        position += BACnetSCBVLL::kVmacLength;
    }
    if ((controlFlags & BACnetSCBVLL::kFlagDestinationVmac) != 0) {
        destinationVmac = octets + position;
        position += BACnetSCBVLL::kVmacLength;
    }
    // One check covers both addresses, since nothing has been read through the pointers yet.
    if (position > length) {
        return false;
    }
    mustUnderstandDestinationOption = false;
    if ((controlFlags & BACnetSCBVLL::kFlagDestinationOptions) != 0 &&
        !SkipOptions(octets, length, position, mustUnderstandDestinationOption)) {
        return false;
    }
    // Data options must still be stepped over to find the payload, but their Must Understand bits
    // are not reported.
    bool ignored = false;
    if ((controlFlags & BACnetSCBVLL::kFlagDataOptions) != 0 && !SkipOptions(octets, length, position, ignored)) {
        return false;
    }
    // The cast loses nothing, because position has been held to at most length, which is 16 bits
    // wide.
    headerLength = static_cast<std::uint16_t>(position);
    return true;
}

}  // namespace ZyrBACnetStack
