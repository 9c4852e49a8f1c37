#pragma once

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetPasswordCharSTRING.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

// ReinitializeDevice-Request (ANSI/ASHRAE 135 clause 21, confirmed service
// 20): reinitializedStateOfDevice [0] (coldstart to activate-changes),
// password [1] optional. The stack holds no password of its own: the
// request's goes to the host, which decides.
class BACnetReinitializeDeviceRequest
    : public BACnetValue<BACnetReinitializeDeviceRequest, BACnetStackDatatype::kReinitializeDeviceRequest,
                         BACnetConfirmedServiceRequest> {
    BACNET_LOG_CLASS(BACnetReinitializeDeviceRequest)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kReinitializeDevice;
    static constexpr std::uint8_t kStateTag = 0;
    static constexpr std::uint8_t kPasswordTag = 1;
    // The longest password SetReinitializeDevice takes, in octets.
    static constexpr std::size_t kMaxPasswordLength = 20;

    // Empty and not valid.
    BACnetReinitializeDeviceRequest();
    // Runs SetReinitializeDevice; logs when it refuses.
    BACnetReinitializeDeviceRequest(std::uint8_t state, bool hasPassword, std::string_view password,
                                    std::uint8_t characterSet);
    BACnetReinitializeDeviceRequest(const BACnetReinitializeDeviceRequest& other) = default;
    BACnetReinitializeDeviceRequest& operator=(const BACnetReinitializeDeviceRequest& other) = default;
    ~BACnetReinitializeDeviceRequest() override = default;

    // Refuses a state above 7 (reject parameter-out-of-range). A password of
    // no octets is taken. Octets after the password are left to the caller.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }

    std::string GetName() const override { return "ReinitializeDeviceRequest"; }
    // The password is shown by its length only.
    bool GetElements(RenderableElementList& elements) const override;

    // A state of 0 to 7 makes the request valid; then, when `hasPassword`,
    // a password of 1 to 20 octets. A refused password leaves the request
    // valid without one, and the answer false.
    bool SetReinitializeDevice(std::uint8_t state, bool hasPassword, std::string_view password,
                               std::uint8_t characterSet);

    std::uint8_t GetReinitializedStateOfDevice() const { return static_cast<std::uint8_t>(state_.GetValue()); }
    bool HasPassword() const { return password_.IsValid(); }
    // A copy of the password's text; empty when there is none.
    std::string GetPassword() const { return HasPassword() ? password_.GetValue() : std::string(); }
    // The password member itself, for a caller that copies it only into
    // storage it wipes.
    const BACnetPasswordCharSTRING& GetPasswordValue() const { return password_; }

private:
    BACnetReinitializedStateOfDevice state_;
    BACnetPasswordCharSTRING password_;
};

}  // namespace ZyrBACnetStack
