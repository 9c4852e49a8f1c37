/*
 * Implements the SubscribeCOV request and the part it shares with the property variant.
 * `DecodeHead`, `EncodeHead` and `IsSameHead` handle the four common members without checking
 * arguments or touching the request's valid flag; Decode, Encode and IsEqual wrap them with those
 * steps. The derived request calls the same helpers and then adds its own members, so a change to
 * a helper alters both services.
 */
#include "stack/parameters/BACnetSubscribeCOVRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"

namespace ZyrBACnetStack {

namespace {

// These four numbers are also the order on the wire; the derived request goes on with 4 and 5.
constexpr std::uint8_t kProcessIdentifierTag = 0;
constexpr std::uint8_t kObjectIdentifierTag = 1;
constexpr std::uint8_t kConfirmedTag = 2;
constexpr std::uint8_t kLifetimeTag = 3;

}  // namespace

BACnetSubscribeCOVRequest::BACnetSubscribeCOVRequest() {
    // Resets only this class's part, also while a derived object is being built; the derived
    // constructor then runs its own Reset.
    BACnetSubscribeCOVRequest::Reset();
}

void BACnetSubscribeCOVRequest::Reset() {
    BACnetObjectBase::Reset();
    processIdentifier_.Reset();
    objectIdentifier_.Reset();
    confirmed_.Reset();
    lifetime_.Reset();
}

// Leaves the decoder just after the last member found, so that a derived request can go on reading
// from there. The two optional members may be absent without making this false; a malformed one
// does. The octets 09 01 1C 00 00 00 05 29 01 39 3C give process 1, object type 0 instance 5,
// confirmed notifications and a lifetime of 60 seconds, 11 octets in all.
bool BACnetSubscribeCOVRequest::DecodeHead(BACnetMemberDecoder& decoder) {
    return decoder.Required(processIdentifier_, kProcessIdentifierTag,
                            "Failed to decode subscriberProcessIdentifier") &&
           decoder.Required(objectIdentifier_, kObjectIdentifierTag, "Failed to decode monitoredObjectIdentifier") &&
           decoder.Optional(confirmed_, kConfirmedTag, "issueConfirmedNotifications is present but malformed") &&
           decoder.Optional(lifetime_, kLifetimeTag, "lifetime is present but malformed");
}

// An absent optional member is skipped and counts as success, so a cancellation is written with
// its two identifiers alone.
bool BACnetSubscribeCOVRequest::EncodeHead(BACnetMemberEncoder& encoder) const {
    constexpr auto kAbort = BACnetMemberEncoder::FailureRecord::kAbortOther;
    return encoder.Context(processIdentifier_, kProcessIdentifierTag, "Failed to encode subscriberProcessIdentifier",
                           kAbort) &&
           encoder.Context(objectIdentifier_, kObjectIdentifierTag, "Failed to encode monitoredObjectIdentifier",
                           kAbort) &&
           (!HasIssueConfirmedNotifications() ||
            encoder.Context(confirmed_, kConfirmedTag, "Failed to encode issueConfirmedNotifications", kAbort)) &&
           (!HasLifetime() || encoder.Context(lifetime_, kLifetimeTag, "Failed to encode lifetime", kAbort));
}

// Compares the members only; the type check through `AsSameValue` is up to the caller.
bool BACnetSubscribeCOVRequest::IsSameHead(const BACnetSubscribeCOVRequest& other) const {
    return processIdentifier_.IsEqual(&other.processIdentifier_) &&
           objectIdentifier_.IsEqual(&other.objectIdentifier_) && IsSameOptionalMember(confirmed_, other.confirmed_) &&
           IsSameOptionalMember(lifetime_, other.lifetime_);
}

std::uint16_t BACnetSubscribeCOVRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                BACnetStackErrorContainer* errorContainer) {
    // Clearing first matters for cancellation: a confirmed flag or lifetime left from an earlier
    // decode would make a cancelling request look like a subscription.
    Reset();
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters") || !DecodeHead(decoder)) {
        return 0;
    }
    // Reached only when the whole head was read. After a failure the earlier members may hold
    // values, but the request stays not valid.
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetSubscribeCOVRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                BACnetStackErrorContainer* errorContainer) const {
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    // The valid flag is checked before anything is written, so a request that was never decoded,
    // or whose decoding failed, gives 0.
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetSubscribeCOVRequest object") || !EncodeHead(encoder)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetSubscribeCOVRequest::GetEncodedLength() const {
    // The leading 0U makes the sum unsigned 32-bit; it is narrowed to 16 bits only on return. With
    // process 1 a cancellation takes 2 + 5 = 7 octets.
    std::uint32_t length = 0U + processIdentifier_.GetEncodedLength() + objectIdentifier_.GetEncodedLength();
    if (HasIssueConfirmedNotifications()) {
        length += confirmed_.GetEncodedLength();
    }
    if (HasLifetime()) {
        length += lifetime_.GetEncodedLength();
    }
    return static_cast<std::uint16_t>(length);
}

bool BACnetSubscribeCOVRequest::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    // A null `same` must stop here, because `IsSameHead` takes a reference.
    return same != nullptr && IsSameHead(*same);
}

// The derived request calls this first, so these elements come before its own in the list.
bool BACnetSubscribeCOVRequest::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, processIdentifier_, "SubscriberProcessIdentifier", kProcessIdentifierTag);
    AddContextElement(elements, objectIdentifier_, "MonitoredObjectIdentifier", kObjectIdentifierTag);
    if (HasIssueConfirmedNotifications()) {
        AddContextElement(elements, confirmed_, "IssueConfirmedNotifications", kConfirmedTag);
    }
    if (HasLifetime()) {
        AddContextElement(elements, lifetime_, "Lifetime", kLifetimeTag);
    }
    return true;
}

}  // namespace ZyrBACnetStack
