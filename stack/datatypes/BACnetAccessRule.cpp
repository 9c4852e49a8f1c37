/*
 * Describes an access rule as a table of five tagged members for the sequence base class and adds
 * the one rule that spans members. Fields() can only say that a reference may be missing;
 * CheckDecoded() settles whether it had to be there, by holding each specifier against its own
 * reference. It reads the members as they stand, so it has meaning only once they are decoded.
 */
#include "stack/datatypes/BACnetAccessRule.h"

#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

namespace {

using Presence = BACnetSequenceField::Presence;

// Looks at the instance alone, so an identifier of any object type with instance 4194303 counts.
bool IsPlaceholder(const BACnetPrimitiveObjectIdentifier& identifier) {
    return identifier.GetObjectInstance() == BACnetObjectIdentifier::kMaxInstance;
}

// What a specifier asks of the reference it goes with: specified (0) a
// reference, the other value (1) none or the placeholder.
template <class Reference>
bool FitsSpecifier(std::uint32_t specifier, const Reference& reference) {
    if (specifier == BACnetAccessRule::kSpecified) {
        return reference.IsValid();
    }
    // Doubles as the range check: a specifier of 2 or more fits no reference. kAll has the same
    // value as kAlways, so this covers the location too.
    if (specifier != BACnetAccessRule::kAlways) {
        return false;
    }
    // The validity test comes first so that identifiers are read only from a reference that is
    // there. With specifier 1, object instance 4194303 and device instance 5 do not fit, since
    // both must be placeholders.
    return !reference.IsValid() ||
           (IsPlaceholder(reference.GetObjectIdentifier()) &&
            (!reference.HasDeviceIdentifier() || IsPlaceholder(reference.GetDeviceIdentifier())));
}

}  // namespace

// The entries hold addresses of this object's members, so a table must not outlive the object.
std::array<BACnetSequenceField, 5> BACnetAccessRule::Fields() const {
    return {{
        {.member = &timeRangeSpecifier_,
         .tagNumber = 0,
         .elementName = "TimeRangeSpecifier",
         .decodeText = "Failed to decode time-range-specifier"},
        {.member = &timeRange_,
         .tagNumber = 1,
         .presence = Presence::kOptional,
         .elementName = "TimeRange",
         .decodeText = "malformed optional time-range"},
        {.member = &locationSpecifier_,
         .tagNumber = 2,
         .elementName = "LocationSpecifier",
         .decodeText = "Failed to decode location-specifier"},
        {.member = &location_,
         .tagNumber = 3,
         .presence = Presence::kOptional,
         .elementName = "Location",
         .decodeText = "malformed optional location"},
        {.member = &enable_, .tagNumber = 4, .elementName = "Enable", .decodeText = "Failed to decode enable"},
    }};
}

bool BACnetAccessRule::CheckDecoded(BACnetMemberDecoder& decoder) {
    if (FitsSpecifier(GetTimeRangeSpecifier(), timeRange_) && FitsSpecifier(GetLocationSpecifier(), location_)) {
        return true;
    }
    BACNET_LOG_ERROR_IN(
        "Decode", "BACnetAccessRule::Decode: time-range/location specifier vs. reference presence is inconsistent");
    decoder.Errors()->SetReject(BACnetRejectReasonCode::kOther);
    return false;
}

}  // namespace ZyrBACnetStack
