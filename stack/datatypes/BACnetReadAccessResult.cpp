#include "stack/datatypes/BACnetReadAccessResult.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"

#include <memory>
#include <new>

namespace ZyrBACnetStack {

BACnetReadAccessResult::BACnetReadAccessResult() {
    BACnetReadAccessResult::Reset();
}

BACnetReadAccessResult::BACnetReadAccessResult(std::uint16_t objectType, std::uint32_t objectInstance)
    : BACnetReadAccessResult() {
    // The setter refuses a type or instance out of range.
    if (!SetObjectIdentifierMember(objectIdentifier_, objectType, objectInstance, kObjectIdentifierTag)) {
        BACNET_LOG_ERROR("Failed to set the object identifier");
    }
    UpdateValidity();
}

bool BACnetReadAccessResult::SetObjectIdentifier(BACnetObjectIdentifier identifier) {
    const bool set = SetObjectIdentifierMember(objectIdentifier_, identifier.GetObjectType(),
                                               identifier.GetObjectInstance(), kObjectIdentifierTag);
    UpdateValidity();
    return set;
}

bool BACnetReadAccessResult::InsertReadResultAndTakeControl(BACnetReadResult* result) {
    const bool inserted = listOfResults_.InsertAndTakeControl(result);
    UpdateValidity();
    return inserted;
}

void BACnetReadAccessResult::UpdateValidity() {
    SetValid(objectIdentifier_.IsValid() && listOfResults_.IsValid());
}

std::uint16_t BACnetReadAccessResult::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                             BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Required(objectIdentifier_, kObjectIdentifierTag, "Failed to decode objectIdentifier")) {
        return 0;
    }
    const std::uint16_t octets = listOfResults_.Decode(decoder.Position(), decoder.Remaining(), decoder.Errors(),
                                                       kListTag, objectIdentifier_.GetObjectType());
    if (octets == 0 || !decoder.Advance(octets)) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "Failed to decode listOfResults");
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetReadAccessResult::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                             BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetReadAccessResult object") ||
        !encoder.Context(objectIdentifier_, kObjectIdentifierTag, "Failed to encode objectIdentifier",
                         Record::kKeepMemberRecord)) {
        return 0;
    }
    if (listOfResults_.GetNumberOfElements() == 0) {
        if (!encoder.Bracket(kListTag, true, "Failed to encode opening tag of empty listOfResults") ||
            !encoder.Bracket(kListTag, false, "Failed to encode closing tag of empty listOfResults")) {
            return 0;
        }
        return encoder.Written();
    }
    if (!encoder.Context(listOfResults_, kListTag, nullptr, Record::kKeepMemberRecord)) {
        if (!BACnetMemberEncoder::IsOutOfRoom(encoder.Errors())) {
            BACNET_LOG_ERROR_AT(encoder.Site(), "Failed to encode listOfResults");
        }
        return 0;
    }
    return encoder.Written();
}

BACnetObjectBase* BACnetReadAccessResult::Clone() const {
    std::unique_ptr<BACnetReadAccessResult> copy(new (std::nothrow) BACnetReadAccessResult());
    if (copy == nullptr) {
        return nullptr;
    }
    copy->objectIdentifier_ = objectIdentifier_;
    copy->UpdateValidity();
    for (std::size_t i = 0; i < listOfResults_.GetNumberOfElements(); ++i) {
        auto* result = static_cast<BACnetReadResult*>(listOfResults_.GetElementAtOffset(i)->Clone());
        if (result == nullptr) {
            return nullptr;
        }
        copy->InsertReadResultAndTakeControl(result);
    }
    return copy.release();
}

std::uint8_t BACnetReadAccessResult::GetDatatype() const {
    return BACnetStackDatatype::kReadAccessResult;
}

std::uint16_t BACnetReadAccessResult::GetEncodedLength() const {
    const std::uint32_t length = objectIdentifier_.GetEncodedLength() + listOfResults_.GetEncodedLength() + 2u;
    return static_cast<std::uint16_t>(length > 0xFFFF ? 0xFFFF : length);
}

void BACnetReadAccessResult::Reset() {
    BACnetObjectBase::Reset();
    objectIdentifier_.Reset();
    listOfResults_.Reset();
}

bool BACnetReadAccessResult::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && objectIdentifier_.IsEqual(&same->objectIdentifier_) &&
           listOfResults_.IsEqual(&same->listOfResults_);
}

bool BACnetReadAccessResult::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, objectIdentifier_, "", kObjectIdentifierTag);
    AddContextElement(elements, listOfResults_, "ListOfResults", kListTag);
    return true;
}

}  // namespace ZyrBACnetStack
