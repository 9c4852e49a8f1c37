#pragma once

#include "stack/datatypes/BACnetTimeStamp.h"
#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/ICodable.h"
#include "stack/encoding/IRenderable.h"
#include "stack/enums/BACnetEventEnumerations.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

class BACnetStackErrorContainer;

// One entry of GetEventInformation-ACK's listOfEventSummaries: the object
// [0], its event state [1], its Acked_Transitions [2], its three
// Event_Time_Stamps [3] (each as its CHOICE), its Notify_Type [4], its
// Event_Enable [5] and the three priorities of its Notification Class [6]
// (application-tagged). Every three-element member is in transition order:
// to-offnormal, to-fault, to-normal. A summary is valid while all eleven
// values are.
class BACnetEventSummary : public ICodable, public IRenderable {
    BACNET_LOG_CLASS(BACnetEventSummary)
public:
    static constexpr std::size_t kTransitionCount = 3;

    // What a summary is made of.
    struct Values {
        std::uint16_t objectType = 0;
        std::uint32_t objectInstance = 0;
        std::uint16_t eventState = 0;
        std::array<bool, kTransitionCount> acknowledgedTransitions{};
        std::array<const BACnetTimeStamp*, kTransitionCount> eventTimeStamps{};
        std::uint8_t notifyType = 0;
        std::array<bool, kTransitionCount> eventEnable{};
        std::array<std::uint8_t, kTransitionCount> eventPriorities{};
    };

    BACnetEventSummary() { Reset(); }
    // Sets the members in order and stops at the first refusal (logged),
    // keeping what was set: the summary is then not valid.
    explicit BACnetEventSummary(const Values& values);
    BACnetEventSummary(const BACnetEventSummary&) = default;
    BACnetEventSummary& operator=(const BACnetEventSummary&) = default;
    ~BACnetEventSummary() override = default;

    // Refusals are rejects: reason 0 for no octets, 4 for a missing opening
    // or closing tag of the two lists; a member keeps its own record. A
    // refused summary is left reset. The priorities' range is not tested.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const;
    bool IsValid() const;
    void Reset();
    // Unequal when their validity differs; otherwise member by member.
    bool IsEqual(const BACnetEventSummary* other) const;

    // Copies the arm `timeStamp` holds into entry `index`; false (logged)
    // for an index above 2 or a time stamp without an arm.
    bool SetEventTimestamp(const BACnetTimeStamp& timeStamp, std::uint8_t index);

    std::uint16_t GetObjectType() const { return objectIdentifier_.GetObjectType(); }
    std::uint32_t GetObjectInstance() const { return objectIdentifier_.GetObjectInstance(); }
    std::uint16_t GetEventState() const { return static_cast<std::uint16_t>(eventState_.GetValue()); }
    const BACnetEventTransitionBits& GetAcknowledgedTransitions() const { return acknowledgedTransitions_; }
    const BACnetTimeStamp& GetEventTimeStamp(std::size_t index) const { return eventTimeStamps_[index]; }
    std::uint8_t GetNotifyType() const { return static_cast<std::uint8_t>(notifyType_.GetValue()); }
    const BACnetEventTransitionBits& GetEventEnable() const { return eventEnable_; }
    std::uint32_t GetEventPriority(std::size_t index) const { return eventPriorities_[index].GetValue(); }

    std::string GetName() const override { return "EventSummary"; }
    bool GetElements(RenderableElementList& elements) const override;

private:
    bool SetValues(const Values& values);
    std::uint16_t DecodeMembers(const std::uint8_t* buffer, std::uint16_t length,
                                BACnetStackErrorContainer* errorContainer);

    BACnetPrimitiveObjectIdentifier objectIdentifier_;
    BACnetEventState eventState_;
    BACnetEventTransitionBits acknowledgedTransitions_;
    std::array<BACnetTimeStamp, kTransitionCount> eventTimeStamps_;
    BACnetNotifyType notifyType_;
    BACnetEventTransitionBits eventEnable_;
    std::array<BACnetPrimitiveUINT, kTransitionCount> eventPriorities_;
};

}  // namespace ZyrBACnetStack
