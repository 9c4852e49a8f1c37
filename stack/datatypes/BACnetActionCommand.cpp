/*
 * Carries one property write of an action through decoding, encoding, copying, comparing and
 * rendering. Members are handled in tag order, and an optional member counts as present exactly
 * when it is valid, which is what the Has methods test. The value to write can be of any datatype,
 * so it sits behind an owning pointer and needs its own path in each operation: a clone when
 * copied, a null test before use and deletion on Reset. Decode checks the device type and the
 * priority as soon as each is read and sets the valid flag last.
 */
#include "stack/datatypes/BACnetActionCommand.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"

namespace ZyrBACnetStack {

namespace {

// The two octets of the opening and closing tag of the value.
constexpr std::uint16_t kBrackets = 2;

// The length of an optional member, which is present when it is valid.
std::uint16_t LengthIfPresent(const BACnetObjectBase& member) {
    return member.IsValid() ? member.GetEncodedLength() : 0;
}

}  // namespace

BACnetActionCommand::BACnetActionCommand() {
    BACnetActionCommand::Reset();
}

// Written out because the owning pointer cannot be copied; the held value is cloned, so the two
// commands share nothing through it and either may be destroyed first.
BACnetActionCommand::BACnetActionCommand(const BACnetActionCommand& other)
    : BACnetValue(other),
      deviceIdentifier_(other.deviceIdentifier_),
      objectIdentifier_(other.objectIdentifier_),
      propertyIdentifier_(other.propertyIdentifier_),
      arrayIndex_(other.arrayIndex_),
      value_(CloneHeldValue(other.value_.get())),
      priority_(other.priority_),
      postDelay_(other.postDelay_),
      quitOnFailure_(other.quitOnFailure_),
      writeSuccessful_(other.writeSuccessful_) {
    // Overrides whatever validity came with the base copy. If the source holds a value and the
    // clone came back null, the copy is not valid even though the source is. If the source holds
    // none, the copy simply takes over the source's validity.
    SetValid(other.IsValid() && (other.value_ == nullptr || value_ != nullptr));
}

std::uint16_t BACnetActionCommand::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                          BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    // Runs before the argument check, so even a refused call drops the earlier content and the
    // held value.
    Reset();
    if (!decoder.CheckArguments("Invalid parameters") ||
        !decoder.Optional(deviceIdentifier_, kDeviceIdentifierTag, "malformed optional device-identifier")) {
        return 0;
    }
    // The type is looked at only when the member was present, as an absent device identifier is
    // allowed.
    if (HasDeviceIdentifier() && deviceIdentifier_.GetObjectType() != BACnetObjectType::kDevice) {
        BACNET_LOG_ERROR("device-identifier objectType=[%s] is not Device",
                         BACnetLogName::ObjectType(deviceIdentifier_.GetObjectType()).Text());
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kOther);
        return 0;
    }
    // Tags 1 to 5 must be read in this order, since the decoder moves through the buffer as it
    // goes. The property value takes a separate helper because the object that holds it has to be
    // created while decoding.
    if (!decoder.Required(objectIdentifier_, kObjectIdentifierTag, "Failed to decode object-identifier") ||
        !decoder.Required(propertyIdentifier_, kPropertyIdentifierTag, "Failed to decode property-identifier") ||
        !decoder.Optional(arrayIndex_, kArrayIndexTag, "malformed optional property-array-index") ||
        !DecodeHeldValue(decoder, value_, kValueTag, "Failed to decode property-value") ||
        !decoder.Optional(priority_, kPriorityTag, "malformed optional priority")) {
        return 0;
    }
    // Tested before tags 6 to 8 are read, so a bad priority is what gets reported even if a later
    // member is malformed too. 0 and 17 are refused, 1 and 16 pass, and an absent priority is not
    // tested.
    if (HasPriority() && (priority_.GetValue() == 0 || priority_.GetValue() > kLowestPriority)) {
        BACNET_LOG_ERROR("priority=[%u] is out of the defined domain (1-16)",
                         static_cast<unsigned>(priority_.GetValue()));
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kParameterOutOfRange);
        return 0;
    }
    if (!decoder.Optional(postDelay_, kPostDelayTag, "malformed optional post-delay") ||
        !decoder.Required(quitOnFailure_, kQuitOnFailureTag, "Failed to decode quit-on-failure") ||
        !decoder.Required(writeSuccessful_, kWriteSuccessfulTag, "Failed to decode write-successful")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetActionCommand::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                          BACnetStackErrorContainer* errorContainer) const {
    constexpr auto kKeep = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    // The null test guards the dereference of the value further down. For an optional member that
    // is absent, the Has test makes its whole term false, so the chain goes on to the next member
    // without writing anything.
    if (!encoder.CheckArguments(IsValid() && value_ != nullptr, "Invalid BACnetActionCommand object") ||
        (HasDeviceIdentifier() &&
         !encoder.Context(deviceIdentifier_, kDeviceIdentifierTag, "Failed to encode device-identifier", kKeep)) ||
        !encoder.Context(objectIdentifier_, kObjectIdentifierTag, "Failed to encode object-identifier", kKeep) ||
        !encoder.Context(propertyIdentifier_, kPropertyIdentifierTag, "Failed to encode property-identifier", kKeep) ||
        (HasArrayIndex() &&
         !encoder.Context(arrayIndex_, kArrayIndexTag, "Failed to encode property-array-index", kKeep)) ||
        !encoder.Context(*value_, kValueTag, "Failed to encode property-value", kKeep) ||
        (HasPriority() && !encoder.Context(priority_, kPriorityTag, "Failed to encode priority", kKeep)) ||
        (HasPostDelay() && !encoder.Context(postDelay_, kPostDelayTag, "Failed to encode post-delay", kKeep)) ||
        !encoder.Context(quitOnFailure_, kQuitOnFailureTag, "Failed to encode quit-on-failure", kKeep) ||
        !encoder.Context(writeSuccessful_, kWriteSuccessfulTag, "Failed to encode write-successful", kKeep)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetActionCommand::GetEncodedLength() const {
    // Summed in 32 bits so that a large held value cannot wrap the total while it is built up. The
    // two bracket octets are counted even when no value is held.
    std::uint32_t length = std::uint32_t{kBrackets} + objectIdentifier_.GetEncodedLength();
    length += propertyIdentifier_.GetEncodedLength();
    length += quitOnFailure_.GetEncodedLength();
    length += writeSuccessful_.GetEncodedLength();
    length += LengthIfPresent(deviceIdentifier_);
    length += LengthIfPresent(arrayIndex_);
    length += LengthIfPresent(priority_);
    length += LengthIfPresent(postDelay_);
    if (value_ != nullptr) {
        length += value_->GetEncodedLength();
    }
    // A total that does not fit is capped: 65540 gives 65535, where a bare cast would give 4.
    return static_cast<std::uint16_t>(length > 0xFFFF ? 0xFFFF : length);
}

void BACnetActionCommand::Reset() {
    deviceIdentifier_.Reset();
    objectIdentifier_.Reset();
    propertyIdentifier_.Reset();
    arrayIndex_.Reset();
    // This is the smart pointer's own reset, which destroys the value. A pointer obtained earlier
    // from GetPropertyValue() dangles from here on.
    value_.reset();
    priority_.Reset();
    postDelay_.Reset();
    quitOnFailure_.Reset();
    writeSuccessful_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetActionCommand::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    // Either held value may be null, so raw pointers go to a helper instead of a call through one
    // of them. Optional members also take a helper, since presence has to match as well as
    // content.
    return same != nullptr && IsSameHeldValue(value_.get(), same->value_.get()) &&
           IsSameOptionalMember(deviceIdentifier_, same->deviceIdentifier_) &&
           objectIdentifier_.IsEqual(&same->objectIdentifier_) &&
           propertyIdentifier_.IsEqual(&same->propertyIdentifier_) &&
           IsSameOptionalMember(arrayIndex_, same->arrayIndex_) && IsSameOptionalMember(priority_, same->priority_) &&
           IsSameOptionalMember(postDelay_, same->postDelay_) && quitOnFailure_.IsEqual(&same->quitOnFailure_) &&
           writeSuccessful_.IsEqual(&same->writeSuccessful_);
}

bool BACnetActionCommand::GetElements(RenderableElementList& elements) const {
    const auto add = [&elements](const BACnetObjectBase* member, const char* name) {
        RenderableValue::AddElement(elements, member, name, kNoContextTag, "");
    };
    if (HasDeviceIdentifier()) {
        add(&deviceIdentifier_, "DeviceIdentifier");
    }
    add(&objectIdentifier_, "ObjectIdentifier");
    add(&propertyIdentifier_, "PropertyIdentifier");
    if (HasArrayIndex()) {
        add(&arrayIndex_, "PropertyArrayIndex");
    }
    // Lets a command that holds no value, such as one just reset, be rendered without passing on a
    // null pointer.
    if (value_ != nullptr) {
        add(value_.get(), "PropertyValue");
    }
    if (HasPriority()) {
        add(&priority_, "Priority");
    }
    if (HasPostDelay()) {
        add(&postDelay_, "PostDelay");
    }
    add(&quitOnFailure_, "QuitOnFailure");
    add(&writeSuccessful_, "WriteSuccessful");
    return true;
}

// Counterpart of the BACNET_DECLARE_SEQUENCE_OF line in the header.
BACNET_DEFINE_SEQUENCE_OF(BACnetActionCommand);

}  // namespace ZyrBACnetStack
