#pragma once

#include "stack/api/BACnetStackConstants.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/events/BACnetDestinationList.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetDestination;
class BACnetStackErrorContainer;

// The run-time record of a Notification Class object: per transition (to-
// offnormal, to-fault, to-normal) the priority and whether acknowledgement
// is required, its Notification_Class and its Recipient_List. Only
// Recipient_List is writable through it; whoever creates the record gives
// the priorities and Ack_Required their values.
class BACnetStackNotificationClass final : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackNotificationClass)
public:
    enum Transition : std::size_t { kToOffnormal = 0, kToFault = 1, kToNormal = 2, kTransitionCount = 3 };

    BACnetStackNotificationClass() = default;
    ~BACnetStackNotificationClass() override = default;

    // The transition a notification that enters `toState` reports.
    static Transition TransitionOf(std::uint16_t toState);

    std::uint8_t GetPriority(std::uint16_t toState) const { return priority_[TransitionOf(toState)]; }
    bool GetAckRequired(std::uint16_t toState) const { return ackRequired_[TransitionOf(toState)]; }
    bool GetAckRequiredOf(Transition transition) const { return ackRequired_[transition]; }
    void SetPriority(Transition transition, std::uint8_t priority) { priority_[transition] = priority; }
    void SetAckRequired(Transition transition, bool required) { ackRequired_[transition] = required; }
    std::uint32_t GetNotificationClass() const { return notificationClass_; }
    void SetNotificationClass(std::uint32_t notificationClass) { notificationClass_ = notificationClass; }

    std::size_t GetRecipientCount() const { return recipients_.GetCount(); }
    // Null, logged, for an offset at or beyond the count.
    const BACnetDestination* GetRecipient(std::size_t offset) const { return recipients_.GetRecipient(offset); }
    const BACnetDestinationList& GetRecipientList() const { return recipients_; }
    BACnetDestinationList& GetRecipientList() { return recipients_; }

    // Ack_Required, Notification_Class, Priority (whole or by index) and
    // Recipient_List. Another property answers false with nothing stored,
    // for the database to answer from elsewhere.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;
    // Recipient_List only (see BACnetDestinationList::Write); any other
    // property stores property/write-access-denied (2/40).
    bool SetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, const BACnetAbstractSyntaxType* value);
    // RemoveListElement on Recipient_List (see BACnetDestinationList::
    // Remove); another property answers false with nothing stored.
    bool RemoveProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* listOfElements,
                        BACnetStackErrorContainer* errorContainer);

private:
    std::array<std::uint8_t, kTransitionCount> priority_{};
    std::array<bool, kTransitionCount> ackRequired_{};
    std::uint32_t notificationClass_ = BACnetStackConstants::kNoInstance;
    BACnetDestinationList recipients_;
};

}  // namespace ZyrBACnetStack
