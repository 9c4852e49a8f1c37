#pragma once

#include "stack/encoding/BACnetObjectBase.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

class BACnetMemberDecoder;
class BACnetTag;
class RenderableElementList;

// The chosen arm of a CHOICE whose arms are members of the value that holds
// them: what the value measures, compares and renders, whichever arm it is.
// An arm may exist and hold nothing (an owned member not made yet); a choice
// that names no arm is no arm at all.
class BACnetChosenArm {
public:
    // No arm.
    BACnetChosenArm() = default;
    // `member` (may be null) of the arm named `elementName`; `bracketed` when
    // it stands between an opening and a closing tag of the arm's number.
    BACnetChosenArm(const BACnetObjectBase* member, bool bracketed, const char* elementName)
        : exists_(true), bracketed_(bracketed), member_(member), elementName_(elementName) {}

    bool Exists() const { return exists_; }
    // Still owned by the value; null when the arm holds nothing.
    const BACnetObjectBase* Member() const { return member_; }

    // What the arm writes under its tag, the two tags of a bracketed arm
    // included; 0 when it holds nothing.
    std::uint16_t GetEncodedLength() const;
    // Both arms exist and hold equal members, or both hold nothing.
    bool IsSameAs(const BACnetChosenArm& other) const;
    // An element for the member under `contextTag` with `annotation` (see
    // RenderableValue::AddElement); false, adding nothing, when the arm
    // holds nothing.
    bool AddElement(RenderableElementList& elements, std::uint16_t contextTag, const std::string& annotation) const;

private:
    bool exists_ = false;
    bool bracketed_ = false;
    const BACnetObjectBase* member_ = nullptr;
    const char* elementName_ = "";
};

// Reads the tag that chooses the arm, without consuming it. When there is
// none, logs `failureText` at the decoder's site and records reject reason
// `reason`.
bool PeekChoiceTag(BACnetMemberDecoder& decoder, BACnetTag& tag, const char* failureText, std::uint8_t reason);

// The same for a CHOICE of context-tagged arms 0 to `armCount` - 1: a tag
// that does not decode ("Failed to decode tag"), an application tag ("tag is
// not a context tag as expected") and a number beyond the arms ("invalid
// context tag") are refused with reject reason 4.
bool PeekContextArmTag(BACnetMemberDecoder& decoder, BACnetTag& tag, std::uint8_t armCount);

}  // namespace ZyrBACnetStack
