/*
 * Wraps a list of action commands in context tag kActionTag and passes the real work on to that
 * list. Decoding, encoding, length and comparison each make one call on the list and add the
 * brackets, the error handling or the valid flag around it. Encode and Decode return 0 when they
 * fail.
 */
#include "stack/datatypes/BACnetActionList.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

namespace {

// The two octets of the opening and closing tag of the list.
constexpr std::uint16_t kBrackets = 2;

}  // namespace

BACnetActionList::BACnetActionList() {
    BACnetActionList::Reset();
}

BACnetActionList::BACnetActionList(const BACnetActionList& other) : BACnetValue(other), actions_(other.actions_) {
    // A command that could not be copied whole is not valid.
    const bool copied = actions_.GetNumberOfElements() == other.actions_.GetNumberOfElements() &&
                        actions_.IsValid() == other.actions_.IsValid();
    // A source with 3 commands whose copy ends up with 2 gives a list that is not valid, and so
    // does a source that was not valid itself.
    SetValid(other.IsValid() && copied);
}

std::uint16_t BACnetActionList::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                       BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    // Done before the arguments are checked, so a failed call leaves no commands from an earlier
    // decode.
    Reset();
    if (!decoder.CheckArguments("BACnetActionList::Decode - Invalid parameters") ||
        !decoder.Required(actions_, kActionTag, "BACnetActionList::Decode - Failed to decode action")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetActionList::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                       BACnetStackErrorContainer* errorContainer) const {
    // The two cases are told apart because they record different abort reasons: a null buffer
    // gives kOther, a capacity of 0 gives kSegmentationNotSupported. With both at once the null
    // buffer decides, as each choice below tests the buffer first.
    if (buffer == nullptr || capacity == 0) {
        BACNET_LOG_ERROR(buffer == nullptr
                             ? "BACnetActionList::Encode - Invalid parameters"
                             : "BACnetActionList::Encode - Out of buffer space, segmentation not supported");
        RecordAbort(errorContainer, buffer == nullptr ? BACnetAbortReasonCode::kOther
                                                      : BACnetAbortReasonCode::kSegmentationNotSupported);
        return 0;
    }
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    // kKeepMemberRecord is passed so that an error recorded by a command inside the list stays the
    // one reported.
    if (!encoder.Context(actions_, kActionTag, "BACnetActionList::Encode - Failed to encode action",
                         BACnetMemberEncoder::FailureRecord::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetActionList::GetEncodedLength() const {
    return static_cast<std::uint16_t>(actions_.GetEncodedLength() + kBrackets);
}

void BACnetActionList::Reset() {
    actions_.Reset();
    // Must name the base class, or the call would recurse into this method.
    BACnetObjectBase::Reset();
}

bool BACnetActionList::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    // The list is compared only after the null test, which covers an argument that is not the same
    // kind of value.
    return same != nullptr && actions_.IsEqual(&same->actions_);
}

bool BACnetActionList::GetElements(RenderableElementList& elements) const {
    // Offsets start at 0 and each command is added with an empty name. An empty list adds nothing
    // and still returns true.
    for (std::size_t index = 0; index < actions_.GetNumberOfElements(); ++index) {
        RenderableValue::AddElement(elements, actions_.GetElementAtOffset(index), "", kNoContextTag, "");
    }
    return true;
}

}  // namespace ZyrBACnetStack
