/*
 * Implements the list behaviour that does not depend on the element class: filling, encoding,
 * comparing and copying a vector of owned elements. Decode and AssignElements both empty the list,
 * obtain elements from NewElement or Clone and store them through AppendAndTakeControl, the one
 * way into the vector. That method refuses null and marks the list valid, so whoever fills the
 * list settles the flag afterwards. A 0 from Decode can mean an empty list or a failure, and the
 * valid flag tells them apart.
 */
#include "stack/encoding/BACnetSequenceOfBase.h"

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/BACnetValueText.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"

#include <algorithm>

namespace ZyrBACnetStack {

namespace {

// The largest length a 16-bit result can carry; GetEncodedLength stops there.
constexpr std::size_t kMaxEncodedLength = 0xFFFF;

}  // namespace

BACnetSequenceOfBase::BACnetSequenceOfBase() {
    // Reset is named with its class because virtual calls do not reach a derived class during
    // construction. It must not use the hooks, which are still pure at this point.
    BACnetSequenceOfBase::Reset();
}

bool BACnetSequenceOfBase::AppendAndTakeControl(BACnetObjectBase* element) {
    if (element == nullptr) {
        return false;
    }
    // Owned before the vector grows, so the element is deleted if push_back throws.
    std::unique_ptr<BACnetObjectBase> owned(element);
    elements_.push_back(std::move(owned));
    SetValid(true);
    return true;
}

BACnetObjectBase* BACnetSequenceOfBase::ElementAt(std::size_t index) const {
    return index < elements_.size() ? elements_[index].get() : nullptr;
}

std::uint16_t BACnetSequenceOfBase::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                           BACnetStackErrorContainer* errorContainer) {
    const BACnetLogSite site = BACNET_LOG_SITE_OF(LogScope());
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR_AT(site, "Invalid parameters");
        SetValid(false);
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }

    Reset();
    std::size_t position = 0;
    while (position < length) {
        const auto remaining = static_cast<std::uint16_t>(length - position);
        BACnetTag tag;
        if (tag.Decode(buffer + position, remaining, errorContainer) == 0) {
            BACNET_LOG_ERROR_AT(site, "decoding tag");
            SetValid(false);
            // The tag codec records nothing itself.
            RecordRejectUnlessSet(errorContainer, BACnetRejectReasonCode::kInvalidTag);
            return 0;
        }
        // Tested before the context check because a closing tag also carries the context class,
        // and a primitive list would otherwise refuse its own end. The position stays in front of
        // the tag: with elements filling octets 0 to 3 and the closing tag at 4, the result is 4.
        if (tag.IsClosingTag()) {
            break;
        }
        // Elements of constructed classes may begin with a context tag, so the refusal is confined
        // to primitives.
        if (tag.IsContextSpecific() && HoldsPrimitives()) {
            BACNET_LOG_ERROR_AT(site, "a context-tagged entry where a list holds application-tagged values");
            Reset();
            SetValid(false);
            RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
            return 0;
        }

        std::unique_ptr<BACnetObjectBase> element(NewElement());
        if (element == nullptr) {
            BACNET_LOG_ERROR_AT(site, "out of memory");
            SetValid(false);
            return 0;
        }
        // The element reads the tag just seen again, as its own.
        const std::uint16_t used = element->Decode(buffer + position, remaining, errorContainer);
        // Zero has to end the loop, as the position would not move and the same octets would be
        // read again.
        if (used == 0 || used > remaining) {
            // The element has recorded why; one that claims more octets than
            // it was given is broken, and nothing after it is read.
            if (used != 0) {
                RecordRejectUnlessSet(errorContainer, BACnetRejectReasonCode::kOther);
            }
            Reset();
            SetValid(false);
            return 0;
        }
        // Counted before the append: with the default limit, element 4096 is stored, and the next
        // one is decoded, then dropped with the whole list.
        if (elements_.size() >= kMaxDecodedElements) {
            BACNET_LOG_ERROR_AT(site, "element count exceeds STACK_OPTION_MAX_SEQUENCE_OF_ELEMENTS=[%u]",
                             static_cast<unsigned>(kMaxDecodedElements));
            Reset();
            SetValid(false);
            RecordAbort(errorContainer, BACnetAbortReasonCode::kBufferOverflow);
            return 0;
        }
        AppendAndTakeControl(element.release());
        position += used;
    }
    SetValid(true);
    return static_cast<std::uint16_t>(position);
}

std::uint16_t BACnetSequenceOfBase::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                           BACnetStackErrorContainer* errorContainer) const {
    const BACnetLogSite site = BACNET_LOG_SITE_OF(LogScope());
    if (!CheckEncodeArguments(buffer, capacity, errorContainer, site, "Invalid BACnetListOfValues object")) {
        return 0;
    }

    std::size_t written = 0;
    // No null test is needed, since AppendAndTakeControl refuses null. Octets written before a
    // failing element stay in the buffer although the result is 0.
    for (const auto& element : elements_) {
        const auto room = static_cast<std::uint16_t>(capacity - written);
        const std::uint16_t used = element->Encode(buffer + written, room, errorContainer);
        // More octets than the room given counts as a failure. Without a container the cause
        // cannot be told, so lack of room is then logged like other errors.
        if (used != 0 && used <= room) {
            written += used;
            continue;
        }
        // Out of room: the caller may retry with a larger buffer, so no log.
        if (used == 0 && errorContainer != nullptr && AsksForMoreRoom(*errorContainer)) {
            return 0;
        }
        BACNET_LOG_ERROR_AT(site, "Error encoding a list item");
        // An abort the element chose stays; anything else becomes abort other.
        if (errorContainer != nullptr &&
            (!errorContainer->IsSet() || errorContainer->GetKind() != BACnetStackErrorContainer::kAbort)) {
            errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        }
        return 0;
    }
    return static_cast<std::uint16_t>(written);
}

bool BACnetSequenceOfBase::IsValid() const {
    // An empty list rests on the flag alone. Elements are asked afresh on each call, since a
    // holder can change one through the pointer from GetElementAtOffset.
    return BACnetObjectBase::IsValid() && std::all_of(elements_.begin(), elements_.end(), [](const auto& element) {
               return element != nullptr && element->IsValid();
           });
}

std::uint8_t BACnetSequenceOfBase::GetDatatype() const {
    return BACnetStackDatatype::kSequenceOf;
}

std::uint16_t BACnetSequenceOfBase::GetEncodedLength() const {
    std::size_t total = 0;
    for (const auto& element : elements_) {
        if (element != nullptr) {
            total += element->GetEncodedLength();
            // Stopping here keeps the cast from wrapping: 65000 plus 600 gives 65535 rather than
            // 64.
            if (total >= kMaxEncodedLength) {
                return static_cast<std::uint16_t>(kMaxEncodedLength);
            }
        }
    }
    return static_cast<std::uint16_t>(total);
}

void BACnetSequenceOfBase::Reset() {
    elements_.clear();
    BACnetObjectBase::Reset();
    SetValid(true);
}

bool BACnetSequenceOfBase::IsEqual(const BACnetObjectBase* other) const {
    if (other == nullptr || other->GetDatatype() != GetDatatype()) {
        return false;
    }
    // Several classes may share a datatype number, so the cast confirms that the other value is a
    // list.
    const auto* list = dynamic_cast<const BACnetSequenceOfBase*>(other);
    if (list == nullptr || list->elements_.size() != elements_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        const BACnetObjectBase* mine = elements_[i].get();
        const BACnetObjectBase* theirs = list->elements_[i].get();
        const bool equal = (mine != nullptr && theirs != nullptr) ? mine->IsEqual(theirs) : mine == theirs;
        if (!equal) {
            return false;
        }
    }
    return true;
}

bool BACnetSequenceOfBase::GetElements(RenderableElementList& elements) const {
    for (const auto& element : elements_) {
        if (element != nullptr) {
            RenderableValue::AddElement(elements, element.get(), {}, kNoContextTag, {});
        }
    }
    return true;
}

bool BACnetSequenceOfBase::GetAttributes(RenderableAttributes& attributes) const {
    attributes["count"] = UInt64ToString(elements_.size());
    return true;
}

void BACnetSequenceOfBase::AssignElements(const BACnetSequenceOfBase& source) {
    // Reset would otherwise delete the very elements to be copied.
    if (&source == this) {
        return;
    }
    Reset();
    elements_.reserve(source.elements_.size());
    for (std::size_t i = 0; i < source.elements_.size(); ++i) {
        const BACnetObjectBase* original = source.elements_[i].get();
        // GetElementAtOffset casts to the element class without a check, so each clone is tested
        // here before it is stored.
        std::unique_ptr<BACnetObjectBase> copy(original != nullptr ? original->Clone() : nullptr);
        // A Clone that yields another class (a derived class that does not
        // clone as itself) would break the element class of the list.
        if (copy == nullptr || !IsElementClass(*copy)) {
            BACNET_LOG_ERROR_AT((BACnetLogSite{LogScope(), "operator ="}),
                                "failed to clone/insert list entry index=[%zu]", i);
            Reset();
            SetValid(false);
            return;
        }
        AppendAndTakeControl(copy.release());
    }
    // Set last, because each append marks the list valid.
    SetValid(source.IsValid());
}

}  // namespace ZyrBACnetStack
