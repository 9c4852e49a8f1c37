#include "stack/parameters/BACnetCovNotification.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"

#include <memory>
#include <new>

namespace ZyrBACnetStack {

BACnetCovNotification::BACnetCovNotification() {
    BACnetCovNotification::Reset();
}

BACnetCovNotification::BACnetCovNotification(std::uint16_t objectType, std::uint32_t objectInstance)
    : BACnetCovNotification() {
    if (!SetObjectIdentifierMember(objectIdentifier_, objectType, objectInstance, kObjectIdentifierTag)) {
        BACNET_LOG_ERROR("Failed to set the monitored object identifier");
    }
}

bool BACnetCovNotification::InsertCovValueAndTakeControl(BACnetCovValue* covValue) {
    if (covValue == nullptr) {
        BACNET_LOG_ERROR("covValue is NULL");
        return false;
    }
    if (!covValue->IsValid()) {
        BACNET_LOG_ERROR("covValue is not valid - refused");
        delete covValue;
        return false;
    }
    if (!values_.InsertAndTakeControl(covValue)) {
        return false;
    }
    values_.SetContextTag(kListOfValuesTag);
    SetValid(objectIdentifier_.IsValid());
    return true;
}

std::uint16_t BACnetCovNotification::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                            BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Required(objectIdentifier_, kObjectIdentifierTag, "Failed to decode MonitoredObjectIdentifier") ||
        !decoder.Required(values_, kListOfValuesTag, "Failed to decode listOfValues")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetCovNotification::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                            BACnetStackErrorContainer* errorContainer) const {
    constexpr auto kKeep = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetCovNotification object") ||
        !encoder.Context(objectIdentifier_, kObjectIdentifierTag, "Failed to encode MonitoredObjectIdentifier",
                         kKeep) ||
        !encoder.Context(values_, kListOfValuesTag, "Failed to encode ListOfValues", kKeep)) {
        return 0;
    }
    return encoder.Written();
}

BACnetObjectBase* BACnetCovNotification::Clone() const {
    std::unique_ptr<BACnetCovNotification> copy(new (std::nothrow) BACnetCovNotification());
    if (copy == nullptr) {
        return nullptr;
    }
    copy->objectIdentifier_ = objectIdentifier_;
    for (std::size_t index = 0; index < values_.GetNumberOfElements(); ++index) {
        const BACnetCovValue* value = values_.GetElementAtOffset(index);
        auto* clone = value == nullptr ? nullptr : static_cast<BACnetCovValue*>(value->Clone());
        if (clone == nullptr || !copy->InsertCovValueAndTakeControl(clone)) {
            BACNET_LOG_ERROR("Failed to clone/insert a CovValue while cloning BACnetCovNotification");
            return nullptr;
        }
    }
    copy->SetValid(IsValid());
    return copy.release();
}

std::uint16_t BACnetCovNotification::GetEncodedLength() const {
    const std::uint32_t length = 2U + objectIdentifier_.GetEncodedLength() + values_.GetEncodedLength();
    return static_cast<std::uint16_t>(length > 0xFFFF ? 0xFFFF : length);
}

void BACnetCovNotification::Reset() {
    BACnetObjectBase::Reset();
    objectIdentifier_.Reset();
    values_.Reset();
}

bool BACnetCovNotification::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && objectIdentifier_.IsEqual(&same->objectIdentifier_) && values_.IsEqual(&same->values_);
}

bool BACnetCovNotification::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, objectIdentifier_, "MonitoredObjectIdentifier", kObjectIdentifierTag);
    AddContextElement(elements, values_, "ListOfValues", kListOfValuesTag);
    return true;
}

BACNET_DEFINE_SEQUENCE_OF(BACnetCovNotification);

}  // namespace ZyrBACnetStack
