#include "stack/parameters/BACnetDeviceCommunicationControlRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"

#include <optional>
#include <string_view>

namespace ZyrBACnetStack {

BACnetDeviceCommunicationControlRequest::BACnetDeviceCommunicationControlRequest() {
    BACnetDeviceCommunicationControlRequest::Reset();
}

bool BACnetDeviceCommunicationControlRequest::SetEnableDisable(std::uint8_t enableDisable) {
    if (enableDisable > BACnetEnableDisable::kDisableInitiation) {
        BACNET_LOG_ERROR("invalid enableDisable value=[%u]", static_cast<unsigned>(enableDisable));
        return false;
    }
    const bool stored = enableDisable_.SetValue(enableDisable);
    enableDisable_.SetContextTag(kEnableDisableTag);
    return stored;
}

bool BACnetDeviceCommunicationControlRequest::SetPassword(const std::uint8_t* text, std::uint32_t length,
                                                          std::uint8_t characterSet) {
    if (text == nullptr || length == 0) {
        BACNET_LOG_ERROR("Password does not exist");
        return false;
    }
    if (length > kMaxPasswordCharacters) {
        BACNET_LOG_ERROR("Invalid password length, must be between 1 and %u", kMaxPasswordCharacters);
        return false;
    }
    const bool stored = password_.SetValue(std::string_view(reinterpret_cast<const char*>(text), length), characterSet);
    password_.SetContextTag(kPasswordTag);
    return stored;
}

void BACnetDeviceCommunicationControlRequest::Reset() {
    BACnetObjectBase::Reset();
    timeDuration_.Reset();
    enableDisable_.Reset();
    password_.Reset();
}

std::uint16_t BACnetDeviceCommunicationControlRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                              BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Decode - Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Optional(timeDuration_, kTimeDurationTag,
                          "Decode - Failed to decode optional timeDuration (present but malformed)")) {
        return 0;
    }
    // An Unsigned16: a longer duration is refused, never cut short.
    if (timeDuration_.IsValid() && timeDuration_.GetValue() > kMaxTimeDuration) {
        BACNET_LOG_ERROR("Decode - timeDuration=[%u] minutes is outside the Unsigned16 range",
                         timeDuration_.GetValue());
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kParameterOutOfRange);
        return 0;
    }
    if (!decoder.Required(enableDisable_, kEnableDisableTag, "Decode - Failed to decode enableDisable")) {
        return 0;
    }
    if (enableDisable_.GetValue() > BACnetEnableDisable::kDisableInitiation) {
        BACNET_LOG_ERROR("Decode - enableDisable value=[%u] is outside the defined range", enableDisable_.GetValue());
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kUndefinedEnumeration);
        return 0;
    }
    if (!decoder.Optional(password_, kPasswordTag,
                          "Decode - Failed to decode optional password (present but malformed)")) {
        return 0;
    }
    const std::optional<std::uint32_t> characters = password_.CountCharacters();
    if (characters && *characters > kMaxPasswordCharacters) {
        BACNET_LOG_ERROR(
            "Decode - password of [%u] characters ([%u] octets, encoding=[%u]) exceeds the 20-character "
            "limit (cl. 16.1.1.1.3)",
            *characters, password_.GetLength(), password_.GetCharacterSet());
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kOther);
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetDeviceCommunicationControlRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                              BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (buffer == nullptr) {
        BACNET_LOG_ERROR("Encode - Invalid parameters");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    if (!encoder.CheckArguments(IsValid(), "Encode - Invalid BACnetDeviceCommunicationControlRequest object") ||
        (HasTimeDuration() &&
         !encoder.Context(timeDuration_, kTimeDurationTag, "Failed to encode timeDuration", Record::kAbortOther)) ||
        !encoder.Context(enableDisable_, kEnableDisableTag, "Failed to encode enableDisable", Record::kAbortOther) ||
        (HasPassword() &&
         !encoder.Context(password_, kPasswordTag, "Failed to encode password", Record::kAbortOther))) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetDeviceCommunicationControlRequest::GetEncodedLength() const {
    const std::uint16_t timeDuration = HasTimeDuration() ? timeDuration_.GetEncodedLength() : 0;
    const std::uint16_t password = HasPassword() ? password_.GetEncodedLength() : 0;
    return static_cast<std::uint16_t>(timeDuration + enableDisable_.GetEncodedLength() + password);
}

bool BACnetDeviceCommunicationControlRequest::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && enableDisable_.IsEqual(&same->enableDisable_) &&
           IsSameOptionalMember(timeDuration_, same->timeDuration_) && IsSameOptionalMember(password_, same->password_);
}

bool BACnetDeviceCommunicationControlRequest::GetElements(RenderableElementList& elements) const {
    if (HasTimeDuration()) {
        AddContextElement(elements, timeDuration_, "TimeDuration", kTimeDurationTag);
    }
    AddContextElement(elements, enableDisable_, "", kEnableDisableTag);
    if (HasPassword()) {
        AddContextElement(elements, password_, "Password", kPasswordTag);
    }
    return true;
}

}  // namespace ZyrBACnetStack
