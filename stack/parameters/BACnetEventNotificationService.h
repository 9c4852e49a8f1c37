#pragma once

#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetEventNotificationRequest.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// A ConfirmedEventNotification or UnconfirmedEventNotification request: the
// shared body under the service base `Base`. `Names` gives the class name
// (`kName`), the line of an encode of a request that is not valid
// (`kInvalid`), that of a failed set (`kSetFailure`) and whether the request
// is confirmed (`kConfirmed`). A confirmed request that breaks the notify-
// type rule is rejected (reason 2); an unconfirmed one decodes whole but is
// not valid.
template <class Base, std::uint8_t Datatype, std::uint32_t Choice, class Names>
class BACnetEventNotificationService
    : public BACnetEventNotificationRequest,
      public BACnetValue<BACnetEventNotificationService<Base, Datatype, Choice, Names>, Datatype, Base> {
    BACNET_LOG_CLASS(BACnetEventNotificationService)
public:
    static constexpr std::uint32_t kServiceChoice = Choice;

    BACnetEventNotificationService() { Reset(); }
    BACnetEventNotificationService(const BACnetEventNotificationService& other) = default;
    BACnetEventNotificationService& operator=(const BACnetEventNotificationService& other) = delete;
    ~BACnetEventNotificationService() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override {
        if (buffer == nullptr || length == 0) {
            BACNET_LOG_ERROR("Invalid parameters");
            RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
            return 0;
        }
        Reset();
        const std::uint16_t used = BACnetEventNotificationRequest::Decode(buffer, length, errorContainer);
        if (used == 0) {
            BACNET_LOG_ERROR("Failed to decode the event notification request");
            this->SetValid(false);
            return 0;
        }
        const bool conformant = AreAllParametersValid();
        this->SetValid(conformant);
        if (!conformant) {
            if constexpr (Names::kConfirmed) {
                BACNET_LOG_ERROR("The event notification request carries parameters its Notify Type does not allow");
                RecordReject(errorContainer, BACnetRejectReasonCode::kInconsistentParameters);
                return 0;
            } else {
                BACNET_LOG_ERROR(
                    "Non-conformant unconfirmed event notification: an ACK_NOTIFICATION carries AckRequired/From "
                    "State/Event Values (cl. 13.9 mirror of cl. 13.8.1.1.10-13); decoded as sent");
            }
        }
        return used;
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override {
        BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
        if (!encoder.CheckArguments(this->IsValid(), Names::kInvalid)) {
            return 0;
        }
        return BACnetEventNotificationRequest::Encode(buffer, capacity, errorContainer);
    }
    std::uint16_t GetEncodedLength() const override { return static_cast<std::uint16_t>(GetBodyMinimumMemoryCount()); }
    void Reset() override {
        BACnetObjectBase::Reset();
        BACnetEventNotificationRequest::Reset();
    }
    bool IsEqual(const BACnetObjectBase* other) const override {
        const auto* same = dynamic_cast<const BACnetEventNotificationService*>(other);
        return same != nullptr && IsBodyEqual(*same);
    }
    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }
    std::string GetName() const override { return Names::kName; }
    bool GetElements(RenderableElementList& elements) const override {
        AddElements(elements);
        return true;
    }

    // Resets the request and sets the body (see SetEventNotificationRequest);
    // the request is then valid when the notify-type rule holds. A refusal
    // is logged and leaves the request reset.
    template <class... Arguments>
    bool SetRequest(Arguments&&... arguments) {
        Reset();
        if (!SetEventNotificationRequest(arguments...)) {
            BACNET_LOG_ERROR("%s", Names::kSetFailure);
            Reset();
            return false;
        }
        this->SetValid(AreAllParametersValid());
        return true;
    }
    // Marks a request filled through the body's setters as valid or not.
    void MarkValid(bool valid) { this->SetValid(valid); }
};

}  // namespace ZyrBACnetStack
