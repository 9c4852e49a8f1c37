#include "stack/datatypes/BACnetCovSubscriptionSpecification.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

namespace {

// The two octets of the opening and closing tag of the list.
constexpr std::uint16_t kBrackets = 2;

}  // namespace

BACnetCovSubscriptionSpecification::BACnetCovSubscriptionSpecification() {
    BACnetCovSubscriptionSpecification::Reset();
}

BACnetCovSubscriptionSpecification::BACnetCovSubscriptionSpecification(std::uint16_t objectType,
                                                                       std::uint32_t objectInstance)
    : BACnetCovSubscriptionSpecification() {
    const BACnetObjectIdentifier packed(BACnetPrimitiveObjectIdentifier::MakeRawValue(objectType, objectInstance));
    SetObjectIdentifierMember(objectIdentifier_, packed.GetObjectType(), packed.GetObjectInstance(),
                              kObjectIdentifierTag);
}

BACnetCovSubscriptionSpecification::BACnetCovSubscriptionSpecification(const BACnetCovSubscriptionSpecification& other)
    : BACnetValue(other), objectIdentifier_(other.objectIdentifier_), references_(other.references_) {
    const bool copied = references_.GetNumberOfElements() == other.references_.GetNumberOfElements() &&
                        references_.IsValid() == other.references_.IsValid();
    SetValid(other.IsValid() && copied);
}

bool BACnetCovSubscriptionSpecification::InsertCovReferenceAndTakeControl(BACnetCovReference* reference) {
    if (!references_.InsertAndTakeControl(reference)) {
        BACNET_LOG_ERROR("Failed to insert cov reference");
        return false;
    }
    SetValid(objectIdentifier_.IsValid());
    return true;
}

std::uint16_t BACnetCovSubscriptionSpecification::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                         BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    Reset();
    if (!decoder.CheckArguments("Invalid parameters") ||
        !decoder.Required(objectIdentifier_, kObjectIdentifierTag, "Failed to decode monitoredObjectIdentifier") ||
        !decoder.Required(references_, kReferencesTag, "Failed to decode ListOfCovReferences")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetCovSubscriptionSpecification::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                         BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetCovSubscriptionSpecification object") ||
        !encoder.Context(objectIdentifier_, kObjectIdentifierTag, "Failed to encode MonitoredObjectIdentifier",
                         Record::kKeepMemberRecord) ||
        !encoder.Context(references_, kReferencesTag, "Failed to encode ListOfCovReferences",
                         Record::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetCovSubscriptionSpecification::GetEncodedLength() const {
    return static_cast<std::uint16_t>(objectIdentifier_.GetEncodedLength() + references_.GetEncodedLength() +
                                      kBrackets);
}

void BACnetCovSubscriptionSpecification::Reset() {
    BACnetObjectBase::Reset();
    objectIdentifier_.Reset();
    references_.Reset();
}

bool BACnetCovSubscriptionSpecification::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && objectIdentifier_.IsEqual(&same->objectIdentifier_) &&
           references_.IsEqual(&same->references_);
}

bool BACnetCovSubscriptionSpecification::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, objectIdentifier_, "MonitoredObjectIdentifier", kObjectIdentifierTag);
    AddContextElement(elements, references_, "ListOfCovReferences", kReferencesTag);
    return true;
}

BACNET_DEFINE_SEQUENCE_OF(BACnetCovSubscriptionSpecification);

}  // namespace ZyrBACnetStack
