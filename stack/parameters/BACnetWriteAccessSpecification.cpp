#include "stack/parameters/BACnetWriteAccessSpecification.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"

#include <memory>
#include <new>

namespace ZyrBACnetStack {

BACnetWriteAccessSpecification::BACnetWriteAccessSpecification() {
    BACnetWriteAccessSpecification::Reset();
}

BACnetWriteAccessSpecification::BACnetWriteAccessSpecification(std::uint16_t objectType, std::uint32_t objectInstance)
    : BACnetWriteAccessSpecification() {
    // The setter refuses a type or instance out of range.
    if (!SetObjectIdentifierMember(objectIdentifier_, objectType, objectInstance, kObjectIdentifierTag)) {
        BACNET_LOG_ERROR("Failed to set the object identifier");
    }
    UpdateValidity();
}

bool BACnetWriteAccessSpecification::InsertPropertyValueAndTakeControl(BACnetPropertyValue* value) {
    const bool inserted = listOfProperties_.InsertAndTakeControl(value);
    UpdateValidity();
    return inserted;
}

void BACnetWriteAccessSpecification::UpdateValidity() {
    SetValid(objectIdentifier_.IsValid() && listOfProperties_.GetNumberOfElements() != 0);
}

std::uint16_t BACnetWriteAccessSpecification::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                     BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Required(objectIdentifier_, kObjectIdentifierTag, "Failed to decode objectIdentifier")) {
        return 0;
    }
    BACnetTag tag;
    if (!decoder.PeekTag(tag) || !tag.IsOpeningTag(kListTag) || !decoder.Advance(tag.GetEncodedLength())) {
        BACNET_LOG_ERROR("Error Decoding opening tag ");
        decoder.Errors()->SetReject(decoder.Remaining() == 0 ? BACnetRejectReasonCode::kMissingRequiredParameter
                                                             : BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    const std::uint16_t octets = listOfProperties_.DecodeWithObjectType(
        decoder.Position(), decoder.Remaining(), objectIdentifier_.GetObjectType(), decoder.Errors());
    if (octets == 0) {
        BACNET_LOG_ERROR("Failed to decode listOfProperties");
        // A list that decoded empty names no property to write.
        if (listOfProperties_.IsValid()) {
            decoder.Errors()->SetReject(BACnetRejectReasonCode::kMissingRequiredParameter);
        }
        Reset();
        return 0;
    }
    if (!decoder.Advance(octets) || !decoder.PeekTag(tag) || !tag.IsClosingTag(kListTag) ||
        !decoder.Advance(tag.GetEncodedLength())) {
        BACNET_LOG_ERROR("Error Decoding closing tag ");
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
        Reset();
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetWriteAccessSpecification::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                     BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetWriteAccessSpecification object") ||
        !encoder.Context(objectIdentifier_, kObjectIdentifierTag, "Failed to encode objectIdentifier",
                         Record::kKeepMemberRecord) ||
        !encoder.Context(listOfProperties_, kListTag, "Failed to encode listOfProperties", Record::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

BACnetObjectBase* BACnetWriteAccessSpecification::Clone() const {
    std::unique_ptr<BACnetWriteAccessSpecification> copy(new (std::nothrow) BACnetWriteAccessSpecification());
    if (copy == nullptr) {
        BACNET_LOG_ERROR("Out of memory when cloning a BACnetWriteAccessSpecification");
        return nullptr;
    }
    copy->objectIdentifier_ = objectIdentifier_;
    for (std::size_t i = 0; i < GetNumberOfPropertyValues(); ++i) {
        auto* value = static_cast<BACnetPropertyValue*>(GetPropertyValue(i)->Clone());
        if (value == nullptr) {
            BACNET_LOG_ERROR("Out of memory when cloning a BACnetPropertyValue");
            return nullptr;
        }
        if (!copy->InsertPropertyValueAndTakeControl(value)) {
            BACNET_LOG_ERROR("Failed to insert a cloned BACnetPropertyValue");
            return nullptr;
        }
    }
    copy->SetValid(IsValid());
    return copy.release();
}

std::uint8_t BACnetWriteAccessSpecification::GetDatatype() const {
    return BACnetStackDatatype::kWriteAccessSpecification;
}

std::uint16_t BACnetWriteAccessSpecification::GetEncodedLength() const {
    const std::size_t length =
        std::size_t{objectIdentifier_.GetEncodedLength()} + listOfProperties_.GetEncodedLength() + 2;
    return static_cast<std::uint16_t>(length > 0xFFFF ? 0xFFFF : length);
}

void BACnetWriteAccessSpecification::Reset() {
    BACnetObjectBase::Reset();
    objectIdentifier_.Reset();
    listOfProperties_.Reset();
}

bool BACnetWriteAccessSpecification::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && objectIdentifier_.IsEqual(&same->objectIdentifier_) &&
           listOfProperties_.IsEqual(&same->listOfProperties_);
}

bool BACnetWriteAccessSpecification::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, objectIdentifier_, "", kObjectIdentifierTag);
    AddContextElement(elements, listOfProperties_, "ListOfProperties", kListTag);
    return true;
}

}  // namespace ZyrBACnetStack
