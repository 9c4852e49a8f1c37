/*
 * Keeps a time stamp, a result and two optional members, with a flag beside each optional one that
 * says whether it counts. The setters and Decode maintain these flags; Encode, the length, the
 * comparison and the rendering consult them before they use the member. A reset object is already
 * valid and carries a success result, so Decode has to withdraw validity itself when it fails.
 */
#include "stack/sc/BACnetHealth.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/sc/BACnetSCStatusMembers.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kTimestampTag = 0;
constexpr std::uint8_t kResultTag = 1;
constexpr std::uint8_t kPropertyTag = 2;
constexpr std::uint8_t kDetailsTag = 3;
constexpr auto kKeepRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;

}  // namespace

BACnetHealth::BACnetHealth() {
    BACnetHealth::Reset();
}

BACnetHealth::BACnetHealth(const BACnetHealth& other) : BACnetValue() {
    BACnetHealth::Reset();
    *this = other;
}

// Copies member by member, and the copy constructor relies on it too, so a new member must be
// added here or copies lose it. Each flag travels with its value, which keeps the pair consistent
// even when the member is absent.
BACnetHealth& BACnetHealth::operator=(const BACnetHealth& other) {
    if (this != &other) {
        BACnetObjectBase::operator=(other);
        timestamp_ = other.timestamp_;
        result_ = other.result_;
        hasProperty_ = other.hasProperty_;
        property_ = other.property_;
        hasDetails_ = other.hasDetails_;
        details_ = other.details_;
    }
    return *this;
}

BACnetHealth::~BACnetHealth() {
    BACnetHealth::Reset();
}

void BACnetHealth::Reset() {
    // The base reset runs first, so whatever it does to the valid flag, the SetValid(true) at the
    // end has the last word.
    BACnetObjectBase::Reset();
    timestamp_ = BACnetDateTime(0, 0);
    timestamp_.SetContextTag(kTimestampTag);
    result_.SetError(BACnetErrorClass::kSecurity, BACnetErrorCode::kSuccess);
    result_.SetContextTag(kResultTag);
    // The flag falls together with its member; left set, it would make Encode write a member that
    // was just emptied.
    hasProperty_ = false;
    property_.Reset();
    hasDetails_ = false;
    details_.Reset();
    SetValid(true);
}

bool BACnetHealth::SetResult(std::uint32_t errorClass, std::uint32_t errorCode) {
    if (!result_.SetError(errorClass, errorCode)) {
        BACNET_LOG_ERROR("Failed to set BACnetHealth result");
        return false;
    }
    // The member's tag is applied again after each new error value, as Reset and Decode also do.
    result_.SetContextTag(kResultTag);
    return true;
}

bool BACnetHealth::SetProperty(std::uint32_t propertyIdentifier) {
    if (!property_.SetValue(propertyIdentifier)) {
        BACNET_LOG_ERROR("Failed to set BACnetHealth property");
        return false;
    }
    property_.SetContextTag(kPropertyTag);
    // Raised only after the value was stored, so a refused identifier does not turn an absent
    // property into a present one.
    hasProperty_ = true;
    return true;
}

bool BACnetHealth::SetDetails(std::string_view details) {
    // SetText receives the tag along with the text, so no separate tagging step follows as in
    // SetProperty.
    if (!BACnetSCStatusMembers::SetText(details_, details, kDetailsTag)) {
        BACNET_LOG_ERROR("Failed to set BACnetHealth details");
        return false;
    }
    hasDetails_ = true;
    return true;
}

std::uint16_t BACnetHealth::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                   BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder members(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!members.CheckArguments("Invalid parameters")) {
        // Bad arguments also cost the object its validity, although its members keep their content
        // because Reset has not run yet.
        SetValid(false);
        return 0;
    }
    Reset();
    const bool decoded = members.Required(timestamp_, kTimestampTag, "Failed to decode BACnetHealth timestamp") &&
                         members.Required(result_, kResultTag, "Failed to decode BACnetHealth result") &&
                         members.Optional(property_, kPropertyTag, "Failed to decode BACnetHealth property") &&
                         members.Optional(details_, kDetailsTag, "Failed to decode BACnetHealth details");
    if (!decoded) {
        // Needed because the Reset above has just marked the object valid; without it a half-read
        // value would count as a good one.
        SetValid(false);
        return 0;
    }
    timestamp_.SetContextTag(kTimestampTag);
    result_.SetContextTag(kResultTag);
    // Success from Optional only means that decoding may go on, so presence is read from the
    // member itself. The earlier Reset keeps a value from a previous decode from being counted.
    hasProperty_ = property_.IsValid();
    hasDetails_ = details_.IsValid();
    SetValid(true);
    return members.Consumed();
}

std::uint16_t BACnetHealth::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                   BACnetStackErrorContainer* errorContainer) const {
    BACnetMemberEncoder members(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!members.CheckArguments(IsValid(), "Invalid BACnetHealth object")) {
        return 0;
    }
    // For the optional members the flag is tested first: when it is clear the term is false, which
    // here means no failure, and nothing is written.
    if (!members.Context(timestamp_, kTimestampTag, "Failed to encode BACnetHealth timestamp", kKeepRecord) ||
        !members.Context(result_, kResultTag, "Failed to encode BACnetHealth result", kKeepRecord) ||
        (hasProperty_ && !members.Context(property_, kPropertyTag, "Failed to encode BACnetHealth property", kKeepRecord)) ||
        (hasDetails_ && !members.Context(details_, kDetailsTag, "Failed to encode BACnetHealth details", kKeepRecord))) {
        return 0;
    }
    return members.Written();
}

std::uint16_t BACnetHealth::GetEncodedLength() const {
    const std::uint16_t property = hasProperty_ ? property_.GetEncodedLength() : 0;
    const std::uint16_t details = hasDetails_ ? details_.GetEncodedLength() : 0;
    // The time stamp and the result each sit between an opening and a closing tag, 2 octets per
    // pair and 4 in all. The optional members are primitives whose lengths already include their
    // tag.
    return static_cast<std::uint16_t>(timestamp_.GetEncodedLength() + 2 + result_.GetEncodedLength() + 2 + property +
                                      details);
}

bool BACnetHealth::IsEqual(const BACnetObjectBase* other) const {
    const auto* health = AsSameValue(*this, other);
    // The flags must agree before the values are looked at. When both objects lack a member,
    // whatever its field still holds is ignored.
    return health != nullptr && health->timestamp_.IsEqual(&timestamp_) && health->result_.IsEqual(&result_) &&
           health->hasProperty_ == hasProperty_ && health->hasDetails_ == hasDetails_ &&
           (!hasProperty_ || health->property_.IsEqual(&property_)) &&
           (!hasDetails_ || health->details_.IsEqual(&details_));
}

bool BACnetHealth::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &timestamp_, "Timestamp", kTimestampTag, {});
    RenderableValue::AddElement(elements, &result_, "Result", kResultTag, {});
    if (hasProperty_) {
        RenderableValue::AddElement(elements, &property_, "Property", kPropertyTag, {});
    }
    if (hasDetails_) {
        RenderableValue::AddElement(elements, &details_, "Details", kDetailsTag, {});
    }
    return true;
}

}  // namespace ZyrBACnetStack
