#pragma once

#include "stack/datatypes/BACnetChosenArm.h"
#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ZyrBACnetStack {

// The log-datum of an event log's BACnetEventLogRecord: a CHOICE of a
// log-status [0], a logged event notification [1] (the parameters of a
// ConfirmedEventNotification request) or a time change [2] (a REAL); choice
// 255 is none. The notification is held as a ConfirmedEventNotification
// request, which the datum owns, built by the object factory (datatype
// kConfirmedEventNotificationRequest) and decoded as the request is, its
// required parameters checked. The setters leave the other arms as they
// were; only the chosen arm is compared and encoded.
class BACnetEventLogDatum : public BACnetValue<BACnetEventLogDatum, BACnetStackDatatype::kEventLogDatum> {
    BACNET_LOG_CLASS(BACnetEventLogDatum)
public:
    enum Choice : std::uint8_t { kLogStatus = 0, kNotification = 1, kTimeChange = 2, kNoChoice = 255 };

    BACnetEventLogDatum();
    // A copy of every arm, the notification cloned; not valid when the source
    // is not or its notification cannot be cloned.
    BACnetEventLogDatum(const BACnetEventLogDatum& other);
    BACnetEventLogDatum& operator=(const BACnetEventLogDatum& other);
    ~BACnetEventLogDatum() override = default;

    // An application tag and a context tag above 2 are refused with reject
    // reason 4.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // The chosen arm's encoding, the notification's tags included; 0 without
    // a choice.
    std::uint16_t GetEncodedLength() const override;
    // Choice 255; deletes the notification.
    void Reset() override;
    // The same choice and equal chosen arms; never without a choice.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "EventLogDatum"; }
    // "LogStatus", "Notification" (when held) or "TimeChange", without a
    // context tag.
    bool GetElements(RenderableElementList& elements) const override;

    // The datum is as valid as `status`.
    bool SetLogStatus(const BACnetLogStatus& status);
    bool SetTimeChange(float value);

    std::uint8_t GetChoice() const { return choice_; }
    const BACnetLogStatus& GetLogStatus() const { return logStatus_; }
    // The notification request, still owned by the datum; null when it
    // holds none.
    const BACnetObjectBase* GetNotification() const { return notification_.get(); }
    const BACnetPrimitiveREAL& GetTimeChange() const { return timeChange_; }

private:
    BACnetChosenArm ChosenArm() const;

    std::uint8_t choice_ = kNoChoice;
    BACnetLogStatus logStatus_;
    std::unique_ptr<BACnetObjectBase> notification_;
    BACnetPrimitiveREAL timeChange_;
};

}  // namespace ZyrBACnetStack
