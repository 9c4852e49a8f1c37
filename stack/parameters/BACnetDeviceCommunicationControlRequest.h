#pragma once

#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetPasswordCharSTRING.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// DeviceCommunicationControl-Request (ANSI/ASHRAE 135 clause 21, confirmed
// service 17): timeDuration [0] Unsigned16 optional (minutes; absent means
// indefinitely), enableDisable [1], password [2] optional, of at most 20
// characters. The stack holds no password of its own: the request's goes to
// the host, which decides.
class BACnetDeviceCommunicationControlRequest
    : public BACnetValue<BACnetDeviceCommunicationControlRequest,
                         BACnetStackDatatype::kDeviceCommunicationControlRequest, BACnetConfirmedServiceRequest> {
    BACNET_LOG_CLASS(BACnetDeviceCommunicationControlRequest)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kDeviceCommunicationControl;
    static constexpr std::uint8_t kTimeDurationTag = 0;
    static constexpr std::uint8_t kEnableDisableTag = 1;
    static constexpr std::uint8_t kPasswordTag = 2;
    // The longest password, in characters.
    static constexpr std::uint32_t kMaxPasswordCharacters = BACnetPasswordCharSTRING::kMaxCharacters;
    // The longest time duration, in minutes (Unsigned16).
    static constexpr std::uint32_t kMaxTimeDuration = 0xFFFF;

    // Empty and not valid.
    BACnetDeviceCommunicationControlRequest();
    // Every member as it is, the password whole.
    BACnetDeviceCommunicationControlRequest(const BACnetDeviceCommunicationControlRequest& other) = default;
    BACnetDeviceCommunicationControlRequest& operator=(const BACnetDeviceCommunicationControlRequest& other) = default;
    ~BACnetDeviceCommunicationControlRequest() override = default;

    // Refuses an enableDisable of 3 or more (reject undefined-enumeration), a
    // time duration above 65535 minutes (reject parameter-out-of-range) and
    // a well-formed password of more than 20 characters (reject other). A
    // password that is not well-formed in its character set decodes; the
    // processor answers it as a password failure. Octets after the password
    // are left to the caller.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }

    std::string GetName() const override { return "DeviceCommunicationControlRequest"; }
    // The password is shown by its length only.
    bool GetElements(RenderableElementList& elements) const override;

    // 0 enable, 1 disable, 2 disable-initiation; other values are refused.
    bool SetEnableDisable(std::uint8_t enableDisable);
    // 1 to 20 octets of text in `characterSet`; refused otherwise.
    bool SetPassword(const std::uint8_t* text, std::uint32_t length, std::uint8_t characterSet);

    std::uint8_t GetEnableDisable() const { return static_cast<std::uint8_t>(enableDisable_.GetValue()); }
    bool HasTimeDuration() const { return timeDuration_.IsValid(); }
    std::uint16_t GetTimeDuration() const { return static_cast<std::uint16_t>(timeDuration_.GetValue()); }
    bool HasPassword() const { return password_.IsValid(); }
    // A copy of the password's text; empty when there is none.
    std::string GetPassword() const { return HasPassword() ? password_.GetValue() : std::string(); }
    // The password member itself, for a caller that copies it only into
    // storage it wipes.
    const BACnetPasswordCharSTRING& GetPasswordValue() const { return password_; }

private:
    BACnetPrimitiveUINT timeDuration_;
    BACnetEnableDisable enableDisable_;
    BACnetPasswordCharSTRING password_;
};

}  // namespace ZyrBACnetStack
