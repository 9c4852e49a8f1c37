/*
 * Screens the first tag for application tags that belong to neither arm and leaves the rest of the
 * decoding to the inherited null-or-value code.
 */
#include "stack/datatypes/BACnetProcessIdSelection.h"

#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"

namespace ZyrBACnetStack {

// The texts are matched by position, so their order must follow the members of
// BACnetNullOrValueTexts.
const BACnetNullOrValueTexts BACnetProcessIdSelection::kTexts{
    "BACnetProcessIdSelection variants are application-tagged, got a context tag",
    "Failed to decode null-value",
    "Failed to decode process-identifier",
    "Invalid BACnetProcessIdSelection object",
    "Failed to encode the BACnetProcessIdSelection choice",
    "Failed to encode the BACnetProcessIdSelection choice",
    "NullValue",
    "ProcessIdentifier",
};

std::uint16_t BACnetProcessIdSelection::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                               BACnetStackErrorContainer* errorContainer) {
    BACnetTag tag;
    // Missing, empty or unreadable input makes this false and goes on to the inherited Decode, as
    // a context tag does; the null error container keeps this trial read from recording anything.
    const bool tagged = buffer != nullptr && length != 0 && tag.Decode(buffer, length, nullptr) != 0;
    if (tagged && !tag.IsContextSpecific() && tag.GetTagNumber() != BACnetStackDatatype::kNull &&
        tag.GetTagNumber() != BACnetStackDatatype::kUnsignedInteger) {
        // Clears what an earlier decode left, so a refused tag does not leave the old choice
        // standing.
        Reset();
        BACNET_LOG_ERROR("Invalid BACnetProcessIdSelection application tag=[%u]",
                         static_cast<unsigned>(tag.GetTagNumber()));
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    return Inherited::Decode(buffer, length, errorContainer);
}

}  // namespace ZyrBACnetStack
