#include "stack/parameters/BACnetReinitializeDeviceRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"

namespace ZyrBACnetStack {

namespace {

constexpr std::uint32_t kLastState = BACnetReinitializedStateOfDevice::kActivateChanges;

}  // namespace

BACnetReinitializeDeviceRequest::BACnetReinitializeDeviceRequest() {
    BACnetReinitializeDeviceRequest::Reset();
}

BACnetReinitializeDeviceRequest::BACnetReinitializeDeviceRequest(std::uint8_t state, bool hasPassword,
                                                                 std::string_view password, std::uint8_t characterSet)
    : BACnetReinitializeDeviceRequest() {
    if (!SetReinitializeDevice(state, hasPassword, password, characterSet)) {
        BACNET_LOG_ERROR("unable to set a reinitialized device request");
    }
}

bool BACnetReinitializeDeviceRequest::SetReinitializeDevice(std::uint8_t state, bool hasPassword,
                                                            std::string_view password, std::uint8_t characterSet) {
    SetValid(false);
    if (state > kLastState) {
        BACNET_LOG_ERROR("invalid reinitialized state of device=[%u]. Must be between 0 and %u inclusively",
                         static_cast<unsigned>(state), kLastState);
        BACNET_LOG_ERROR("failed to set the reinitialized state of device");
        return false;
    }
    state_.SetValue(state);
    state_.SetContextTag(kStateTag);
    password_.Reset();
    SetValid(true);
    if (!hasPassword) {
        return true;
    }
    if (password.empty() || password.size() > kMaxPasswordLength) {
        BACNET_LOG_ERROR("invalid password length");
    } else if (!password_.SetValue(password, characterSet)) {
        BACNET_LOG_ERROR("failed to set the password");
    } else {
        password_.SetContextTag(kPasswordTag);
        return true;
    }
    password_.Reset();
    BACNET_LOG_ERROR("failed to set the password");
    return false;
}

void BACnetReinitializeDeviceRequest::Reset() {
    BACnetObjectBase::Reset();
    state_.Reset();
    password_.Reset();
}

std::uint16_t BACnetReinitializeDeviceRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                      BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Required(state_, kStateTag, "Failed to decode ReinitializedStateOfDevice")) {
        return 0;
    }
    if (state_.GetValue() > kLastState) {
        BACNET_LOG_ERROR("ReinitializedStateOfDevice out of range: %u", state_.GetValue());
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kParameterOutOfRange);
        return 0;
    }
    if (!decoder.Optional(password_, kPasswordTag, "Failed to decode optional password (present but malformed)")) {
        return 0;
    }
    if (password_.IsValid() && password_.GetLength() == 0) {
        BACNET_LOG_FYI("Warning: Decoded a password that has zero length");
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetReinitializeDeviceRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                      BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetReinitializeDeviceRequest object") ||
        !encoder.Context(state_, kStateTag, "Failed to encode ReinitializedStateOfDevice", Record::kAbortOther) ||
        (HasPassword() &&
         !encoder.Context(password_, kPasswordTag, "Failed to encode password", Record::kAbortOther))) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetReinitializeDeviceRequest::GetEncodedLength() const {
    const std::uint16_t password = HasPassword() ? password_.GetEncodedLength() : 0;
    return static_cast<std::uint16_t>(state_.GetEncodedLength() + password);
}

bool BACnetReinitializeDeviceRequest::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && state_.IsEqual(&same->state_) && IsSameOptionalMember(password_, same->password_);
}

bool BACnetReinitializeDeviceRequest::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, state_, "", kStateTag);
    if (HasPassword()) {
        AddContextElement(elements, password_, "Password", kPasswordTag);
    }
    return true;
}

}  // namespace ZyrBACnetStack
