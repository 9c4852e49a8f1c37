#pragma once

#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {

// The log texts of one list class.
struct BACnetServiceListTexts {
    // The name of the element class, in "<name> at offset=[%u] does not exist".
    const char* elementName;
    const char* outOfMemoryText;
    const char* invalidText;
    // Whether a lack of room in an element is passed on (abort reason 4,
    // without a log line) so that the caller can grow its buffer or segment;
    // otherwise every element failure becomes abort reason 0.
    bool passOutOfRoom;
};

// The lists of the services (read access specifications, read access
// results and the like): owned elements of class `Element` in wire order,
// decoded one after another until the octets given are used up, with no tag,
// count or element limit of their own. A list is built valid by a decode or
// an insert; every octet given to a decode belongs to some element, so
// trailing octets that are no complete element make the whole list fail.
//
// The classes log under their own names: they pass their log site to the
// operations here.
template <class Element>
class BACnetServiceListOf : public BACnetObjectBase {
public:
    BACnetServiceListOf(const BACnetServiceListOf&) = delete;
    BACnetServiceListOf& operator=(const BACnetServiceListOf&) = delete;
    ~BACnetServiceListOf() override = default;

    // The sum of the elements' lengths, held at 65535.
    std::uint16_t GetEncodedLength() const override {
        std::size_t length = 0;
        for (const auto& element : elements_) {
            length += element->GetEncodedLength();
        }
        return static_cast<std::uint16_t>(length > 0xFFFF ? 0xFFFF : length);
    }
    // Deletes every element; the list is empty and not valid.
    void Reset() override {
        BACnetObjectBase::Reset();
        elements_.clear();
    }
    // A list of the same class with as many elements, equal in order.
    bool IsEqual(const BACnetObjectBase* other) const override {
        const auto* same = dynamic_cast<const BACnetServiceListOf*>(other);
        if (same == nullptr || other->GetDatatype() != GetDatatype() || same->elements_.size() != elements_.size()) {
            return false;
        }
        for (std::size_t i = 0; i < elements_.size(); ++i) {
            if (!elements_[i]->IsEqual(same->elements_[i].get())) {
                return false;
            }
        }
        return true;
    }

    // Every element in order, without name or tag.
    bool GetElements(RenderableElementList& elements) const override {
        for (const auto& element : elements_) {
            RenderableValue::AddElement(elements, element.get(), "", kNoContextTag, "");
        }
        return true;
    }
    // "count": the number of elements.
    bool GetAttributes(RenderableAttributes& attributes) const override {
        attributes["count"] = UIntToString(static_cast<std::uint32_t>(elements_.size()));
        return true;
    }

    std::size_t GetNumberOfElements() const { return elements_.size(); }
    // Still owned by the list; null past the end.
    Element* GetElementAtOffset(std::size_t index) const {
        return index < elements_.size() ? elements_[index].get() : nullptr;
    }
    // The first element for that object (for elements that name one by
    // their object identifier), still owned by the list; null when there is
    // none. An identifier that is not valid names no object.
    Element* FindElementOfObject(std::uint16_t objectType, std::uint32_t objectInstance) const {
        for (const auto& element : elements_) {
            const auto& identifier = element->GetObjectIdentifier();
            if (identifier.IsValid() && identifier.GetObjectType() == objectType &&
                identifier.GetObjectInstance() == objectInstance) {
                return element.get();
            }
        }
        return nullptr;
    }

protected:
    // `texts` outlives the list (a constant of the class).
    explicit BACnetServiceListOf(const BACnetServiceListTexts& texts) : texts_(&texts) {}

    // Appends `element` and takes it over; the list becomes valid. Null is
    // refused.
    bool AppendAndTakeControl(Element* element) {
        if (element == nullptr) {
            return false;
        }
        elements_.emplace_back(element);
        SetValid(true);
        return true;
    }

    // Empties the list and appends a clone of each of the source's elements;
    // a clone that cannot be made leaves the list empty and not valid (false).
    // Otherwise the list is as valid as the source.
    bool CopyElementsFrom(const BACnetServiceListOf& source) {
        Reset();
        for (const auto& element : source.elements_) {
            std::unique_ptr<BACnetObjectBase> copy(element->Clone());
            auto* typed = dynamic_cast<Element*>(copy.get());
            if (typed == nullptr) {
                Reset();
                return false;
            }
            copy.release();
            AppendAndTakeControl(typed);
        }
        SetValid(source.IsValid());
        return true;
    }

    std::uint16_t DecodeElements(const std::uint8_t* buffer, std::uint16_t length,
                                 BACnetStackErrorContainer* errorContainer, BACnetLogSite site) {
        if (buffer == nullptr || length == 0) {
            BACNET_LOG_ERROR_AT(site, "Invalid parameters");
            SetValid(false);
            RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
            return 0;
        }
        Reset();
        std::uint16_t consumed = 0;
        while (consumed < length) {
            std::unique_ptr<Element> element(new (std::nothrow) Element());
            if (element == nullptr) {
                BACNET_LOG_ERROR_AT(site, "%s", texts_->outOfMemoryText);
                SetValid(false);
                RecordAbort(errorContainer, BACnetAbortReasonCode::kOutOfResources);
                return 0;
            }
            const auto remaining = static_cast<std::uint16_t>(length - consumed);
            const std::uint16_t octets = element->Decode(buffer + consumed, remaining, errorContainer);
            if (octets == 0 || octets > remaining) {
                Reset();
                RecordRejectUnlessSet(errorContainer, BACnetRejectReasonCode::kOther);
                return 0;
            }
            AppendAndTakeControl(element.release());
            consumed = static_cast<std::uint16_t>(consumed + octets);
        }
        SetValid(true);
        return consumed;
    }

    std::uint16_t EncodeElements(std::uint8_t* buffer, std::uint16_t capacity,
                                 BACnetStackErrorContainer* errorContainer, BACnetLogSite site) const {
        BACnetMemberEncoder encoder(buffer, capacity, errorContainer, site);
        if (!encoder.CheckArguments(IsValid(), texts_->invalidText)) {
            return 0;
        }
        for (std::size_t i = 0; i < elements_.size(); ++i) {
            if (elements_[i] == nullptr) {
                BACNET_LOG_ERROR_AT(site, "%s at offset=[%u] does not exist", texts_->elementName,
                                    static_cast<unsigned>(i));
                encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
                return 0;
            }
            const std::uint16_t octets = elements_[i]->Encode(encoder.Position(), encoder.Room(), encoder.Errors());
            if (octets != 0 && octets <= encoder.Room()) {
                encoder.Take(octets, nullptr, BACnetMemberEncoder::FailureRecord::kKeepMemberRecord);
                continue;
            }
            if (texts_->passOutOfRoom && BACnetMemberEncoder::IsOutOfRoom(encoder.Errors())) {
                return 0;
            }
            BACNET_LOG_ERROR_AT(site, "Error encoding a list item");
            if (!texts_->passOutOfRoom || !encoder.Errors()->IsSet() ||
                encoder.Errors()->GetKind() != BACnetStackErrorContainer::kAbort) {
                encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
            }
            return 0;
        }
        return encoder.Written();
    }

private:
    std::vector<std::unique_ptr<Element>> elements_;
    const BACnetServiceListTexts* texts_;
};

}  // namespace ZyrBACnetStack
