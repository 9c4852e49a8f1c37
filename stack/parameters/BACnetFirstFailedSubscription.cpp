/*
 * Ties an error to the object and property it concerns, as three context-tagged members that are
 * all required. SetFirstFailedSubscription copies them out of existing values, and Decode reads
 * them from a buffer; both end by setting the valid flag. Encode, the length and the rendered
 * elements keep the same member order and tags, so a change to one of them has to be carried
 * through to the others.
 */
#include "stack/parameters/BACnetFirstFailedSubscription.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"

namespace ZyrBACnetStack {

namespace {

// The opening and closing tags 1 and 2 around the property reference and
// the error.
constexpr std::uint16_t kBrackets = 4;

}  // namespace

BACnetFirstFailedSubscription::BACnetFirstFailedSubscription() {
    BACnetFirstFailedSubscription::Reset();
}

// Delegates to the default constructor, so the members are reset before the copies go in. The
// result of the setter can be ignored because it is true for all arguments.
BACnetFirstFailedSubscription::BACnetFirstFailedSubscription(const BACnetPrimitiveObjectIdentifier& objectIdentifier,
                                                             const BACnetPropertyReference& propertyReference,
                                                             const BACnetError& error)
    : BACnetFirstFailedSubscription() {
    SetFirstFailedSubscription(objectIdentifier, propertyReference, error);
}

bool BACnetFirstFailedSubscription::SetFirstFailedSubscription(const BACnetPrimitiveObjectIdentifier& objectIdentifier,
                                                               const BACnetPropertyReference& propertyReference,
                                                               const BACnetError& error) {
    // Each member is rebuilt from the parts of its source, and then the source's validity is
    // copied over it. That order matters: the setter may change the flag, and an invalid argument
    // has to stay recognisable in the copy.
    SetObjectIdentifierMember(objectIdentifier_, objectIdentifier.GetObjectType(), objectIdentifier.GetObjectInstance(),
                              kObjectIdentifierTag);
    objectIdentifier_.SetValid(objectIdentifier.IsValid());
    propertyReference_.SetPropertyReference(propertyReference.GetPropertyIdentifier(),
                                            propertyReference.HasArrayIndex(), propertyReference.GetArrayIndex());
    propertyReference_.SetValid(propertyReference.IsValid());
    error_.SetError(error.GetErrorClass(), error.GetErrorCode());
    error_.SetValid(error.IsValid());
    // Set whatever the arguments were, so the return value does not tell whether they were valid;
    // the flags copied into the members do.
    SetValid(true);
    return true;
}

std::uint16_t BACnetFirstFailedSubscription::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                    BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    // Returns before Reset, so the object keeps its former content and validity. Callers must look
    // at the returned 0, as IsValid may still answer for the earlier value.
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    // Read strictly in this order, stopping at the first member that is missing or malformed. The
    // members before it may be filled by then, but the valid flag stays cleared.
    if (!decoder.Required(objectIdentifier_, kObjectIdentifierTag, "Failed to decode monitoredObjectIdentifier") ||
        !decoder.Required(propertyReference_, kPropertyReferenceTag, "Failed to decode monitoredPropertyReference") ||
        !decoder.Required(error_, kErrorTag, "Failed to decode errorType")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetFirstFailedSubscription::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                    BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    // Members that fail are recorded with kAbortOther, and the result is 0 even if earlier members
    // have already been written.
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetFirstFailedSubscription object") ||
        !encoder.Context(objectIdentifier_, kObjectIdentifierTag, "Unable to encode the monitoredObjectIdentifier",
                         Record::kAbortOther) ||
        !encoder.Context(propertyReference_, kPropertyReferenceTag, "Unable to encode the monitoredPropertyReference",
                         Record::kAbortOther) ||
        !encoder.Context(error_, kErrorTag, "Unable to encode the errorType", Record::kAbortOther)) {
        return 0;
    }
    return encoder.Written();
}

// The object identifier counts its own tag, while the other two are bracketed by tag pairs that
// their lengths leave out. With 5 octets for the identifier, 2 for property 85 without an index
// and 4 for an error whose class and code are below 256, the sum is 5 + 2 + 4 + 4 = 15.
std::uint16_t BACnetFirstFailedSubscription::GetEncodedLength() const {
    return static_cast<std::uint16_t>(objectIdentifier_.GetEncodedLength() + propertyReference_.GetEncodedLength() +
                                      error_.GetEncodedLength() + kBrackets);
}

void BACnetFirstFailedSubscription::Reset() {
    BACnetObjectBase::Reset();
    objectIdentifier_.Reset();
    propertyReference_.Reset();
    error_.Reset();
}

// All three members take part, so the same object and property with another error is a different
// value.
bool BACnetFirstFailedSubscription::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && objectIdentifier_.IsEqual(&same->objectIdentifier_) &&
           propertyReference_.IsEqual(&same->propertyReference_) && error_.IsEqual(&same->error_);
}

bool BACnetFirstFailedSubscription::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, objectIdentifier_, "MonitoredObjectIdentifier", kObjectIdentifierTag);
    AddContextElement(elements, propertyReference_, "MonitoredPropertyReference", kPropertyReferenceTag);
    AddContextElement(elements, error_, "", kErrorTag);
    return true;
}

}  // namespace ZyrBACnetStack
