#pragma once

#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetTimeStamp.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"

#include <array>
#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// AcknowledgeAlarm-Request (ANSI/ASHRAE 135 clause 21, confirmed service 0):
// acknowledgingProcessIdentifier [0], eventObjectIdentifier [1],
// eventStateAcknowledged [2], timeStamp [3], acknowledgmentSource [4] and
// timeOfAcknowledgment [5], all required. The stack only receives it: the
// request is decoded, copied, compared and rendered. It is valid while all
// six members are.
class BACnetAcknowledgeAlarmRequest
    : public BACnetValue<BACnetAcknowledgeAlarmRequest, BACnetStackDatatype::kAcknowledgeAlarmRequest,
                         BACnetConfirmedServiceRequest> {
    BACNET_LOG_CLASS(BACnetAcknowledgeAlarmRequest)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kAcknowledgeAlarm;

    BACnetAcknowledgeAlarmRequest();
    BACnetAcknowledgeAlarmRequest(const BACnetAcknowledgeAlarmRequest& other) = default;
    BACnetAcknowledgeAlarmRequest& operator=(const BACnetAcknowledgeAlarmRequest& other) = default;
    ~BACnetAcknowledgeAlarmRequest() override = default;

    // The six members in order; octets after the last are not looked at and
    // no value is range-tested.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsValid() const override;
    bool IsEqual(const BACnetObjectBase* other) const override;
    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }
    std::string GetName() const override { return "AcknowledgeAlarmRequest"; }
    bool GetElements(RenderableElementList& elements) const override;

    std::uint32_t GetAcknowledgingProcessIdentifier() const { return processIdentifier_.GetValue(); }
    std::uint16_t GetEventObjectType() const { return eventObject_.GetObjectType(); }
    std::uint32_t GetEventObjectInstance() const { return eventObject_.GetObjectInstance(); }
    std::uint16_t GetEventStateAcknowledged() const {
        return static_cast<std::uint16_t>(eventStateAcknowledged_.GetValue());
    }
    const BACnetTimeStamp& GetTimeStamp() const { return timeStamp_; }
    const BACnetPrimitiveCharSTRING& GetAcknowledgmentSource() const { return acknowledgmentSource_; }
    const BACnetTimeStamp& GetTimeOfAcknowledgment() const { return timeOfAcknowledgment_; }

private:
    std::array<BACnetSequenceField, 6> Fields() const;

    BACnetPrimitiveUINT processIdentifier_;
    BACnetPrimitiveObjectIdentifier eventObject_;
    BACnetEventState eventStateAcknowledged_;
    BACnetTimeStamp timeStamp_;
    BACnetPrimitiveCharSTRING acknowledgmentSource_;
    BACnetTimeStamp timeOfAcknowledgment_;
};

}  // namespace ZyrBACnetStack
