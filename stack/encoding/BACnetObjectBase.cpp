/*
 * Wraps a value's own encoding between an opening and a closing context tag and takes it out
 * again. Both directions share one pattern: a position moves over opening tag, content and closing
 * tag, the derived class's virtual Encode or Decode handles the content, and each step gets only
 * the octets still left. A result of 0 stops the walk. The validity flag and the context tag kept
 * here are the state that decoding changes; encoding leaves the object as it is.
 */
#include "stack/encoding/BACnetObjectBase.h"

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

// The first check that fails decides the abort reason, so a null buffer with capacity 0 counts as
// a bad parameter and not as a lack of room. The site comes from the calling encoder, so the log
// names that encoder instead of this helper.
bool BACnetObjectBase::CheckEncodeArguments(const std::uint8_t* buffer, std::uint16_t capacity,
                                            BACnetStackErrorContainer* errorContainer, BACnetLogSite site,
                                            const char* invalidText) const {
    if (buffer == nullptr) {
        BACNET_LOG_ERROR_AT(site, "Invalid parameters");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return false;
    }
    if (capacity == 0) {
        BACNET_LOG_ERROR_AT(site, "Out of buffer space, segmentation not supported");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return false;
    }
    if (invalidText != nullptr && !IsValid()) {
        BACNET_LOG_ERROR_AT(site, "%s", invalidText);
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return false;
    }
    return true;
}

// Clears only what the base holds. A derived class's own data stays, but no longer counts as a
// value once the flag is off.
void BACnetObjectBase::Reset() {
    SetValid(false);
    contextTag_ = kNoContextTag;
}

// The result counts both tags: a 1-octet opening tag, 4 octets of content and a 1-octet closing
// tag give 6. With `optional`, 0 can mean absent or failed, and only the error container tells the
// caller which.
std::uint16_t BACnetObjectBase::DecodeWithContext(const std::uint8_t* buffer, std::uint16_t length,
                                                  BACnetStackErrorContainer* errorContainer,
                                                  std::uint8_t tagNumber, bool optional) {
    if (buffer == nullptr || length == 0) {
        SetValid(false);
        // Only a length of 0 counts as absent. A null buffer with a length above 0 is a caller's
        // mistake and is rejected even for an optional value.
        if (optional && length == 0) {
            ClearRecord(errorContainer);
            return 0;
        }
        BACNET_LOG_ERROR("Invalid parameters (tagNumber=[%u], datatype=[%u])", static_cast<unsigned>(tagNumber),
                         static_cast<unsigned>(GetDatatype()));
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }

    // Runs before any octet is read, so that no earlier value or context tag survives a decode
    // that stops halfway.
    Reset();
    BACnetTag tag;
    const std::uint16_t opening = tag.DecodeAndCheckOpeningTag(buffer, length, errorContainer, tagNumber);
    if (opening == 0) {
        SetValid(false);
        // Any failure to read the opening tag counts as absence here, and the record it left is
        // cleared so that the caller can go on to the next member. Once the opening tag has
        // matched, `optional` no longer matters and later failures are real errors.
        if (optional) {
            ClearRecord(errorContainer);
        } else {
            BACNET_LOG_ERROR("Error Decoding opening tag ");
        }
        return 0;
    }

    std::size_t position = opening;
    // Captures position by reference, so it shrinks as the walk advances. Position must not pass
    // length: with length 10 and position 12 the cast would give 65534, which is why the content's
    // result is compared with it before being added.
    const auto remaining = [&] { return static_cast<std::uint16_t>(length - position); };
    const std::uint16_t value = Decode(buffer + position, remaining(), errorContainer);
    if (value > remaining()) {
        // A decoder that claims more than it was given is broken; never read past the buffer.
        BACNET_LOG_ERROR("Error decoding the wrapped value");
        SetValid(false);
        RecordRejectUnlessSet(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    // Content of no octets is accepted if Decode left the object valid, as an empty list can. Zero
    // octets together with an invalid object is how a failed Decode shows itself.
    if (value == 0 && !IsValid()) {
        BACNET_LOG_ERROR("Error decoding the wrapped value");
        return 0;
    }
    position += value;

    // The closing tag must carry the same number as the opening one. The content has been decoded
    // by now, so a failure here has to take the validity back.
    const std::uint16_t closing = tag.DecodeAndCheckClosingTag(buffer + position, remaining(), errorContainer, tagNumber);
    if (closing == 0) {
        BACNET_LOG_ERROR("Error Decoding closing tag ");
        SetValid(false);
        return 0;
    }
    position += closing;
    return static_cast<std::uint16_t>(position);
}

// Octets are written as the walk proceeds, so after a result of 0 the buffer may already hold an
// opening tag or part of the content and must not be sent.
std::uint16_t BACnetObjectBase::EncodeWithContext(std::uint8_t* buffer, std::uint16_t capacity,
                                                  BACnetStackErrorContainer* errorContainer,
                                                  std::uint8_t tagNumber) const {
    if (!CheckEncodeArguments(buffer, capacity, errorContainer, BACNET_LOG_SITE, "Invalid constructed object")) {
        return 0;
    }

    // Too little room for a tag is worth a retry with a larger buffer.
    const std::uint16_t tagLength = tagNumber < 15 ? 1 : 2;
    // Tag numbers 0 to 14 fit in the first octet and larger ones need a second. With 1 octet of
    // room, a failure for tag number 3 is therefore kOther, while for tag number 20 it is
    // kSegmentationNotSupported.
    const auto tagFailureReason = [&](std::size_t room) {
        return room < tagLength ? BACnetAbortReasonCode::kSegmentationNotSupported : BACnetAbortReasonCode::kOther;
    };

    const BACnetTag opening(tagNumber, BACnetTag::kContextSpecific, BACnetTag::kOpeningTagValue);
    std::size_t position = opening.Encode(buffer, capacity, errorContainer);
    if (position == 0) {
        BACNET_LOG_ERROR("Error encoding opening tag for context=%u", static_cast<unsigned>(tagNumber));
        RecordAbortUnlessSet(errorContainer, tagFailureReason(capacity));
        return 0;
    }

    const auto room = [&] { return static_cast<std::uint16_t>(capacity - position); };
    const std::uint16_t value = Encode(buffer + position, room(), errorContainer);
    if (value == 0) {
        const std::uint8_t datatype = GetDatatype();
        // For these two datatypes 0 can mean empty content as well as failure, so the error
        // container decides. Empty content goes on and yields an opening tag directly followed by
        // its closing tag.
        const bool mayBeEmpty =
            datatype == BACnetStackDatatype::kAbstractSyntaxType || datatype == BACnetStackDatatype::kSequenceOf;
        if (!mayBeEmpty) {
            BACNET_LOG_ERROR("Error encoding the constructed object");
            RecordAbortUnlessSet(errorContainer, BACnetAbortReasonCode::kOther);
            return 0;
        }
        if (errorContainer != nullptr && errorContainer->IsSet()) {
            return 0;
        }
    }
    // Must come before position moves, or room() would wrap to a large count and the closing tag
    // could land beyond the buffer.
    if (value > room()) {
        BACNET_LOG_ERROR("Error encoding the constructed object");
        RecordAbortUnlessSet(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    position += value;

    const BACnetTag closing(tagNumber, BACnetTag::kContextSpecific, BACnetTag::kClosingTagValue);
    const std::uint16_t closed = closing.Encode(buffer + position, room(), errorContainer);
    if (closed == 0) {
        BACNET_LOG_ERROR("Error encoding closing tag for context=%u", static_cast<unsigned>(tagNumber));
        // Judged by the room left after the content, not by the whole capacity.
        RecordAbortUnlessSet(errorContainer, tagFailureReason(room()));
        return 0;
    }
    position += closed;
    return static_cast<std::uint16_t>(position);
}

}  // namespace ZyrBACnetStack
