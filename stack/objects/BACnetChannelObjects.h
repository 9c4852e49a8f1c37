#pragma once

#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackChannel;
class BACnetStackErrorContainer;
class BACnetStackGroup;

// The behaviour of Channel and Group objects. Each has its state from the
// moment it is added: a Channel its reference list, Execution_Delay and the
// datatype of its value with the host, a Group its members, whose values
// the device reads afresh for every read of the group's Present_Value.
class BACnetChannelObjects final : public BACnetObjectTypeBehaviour {
    BACNET_LOG_CLASS(BACnetChannelObjects)
public:
    // The state of Channel or Group `instance` of the device; null when
    // there is none.
    static BACnetStackChannel* GetChannel(const BACnetDBDevice& device, std::uint32_t instance);
    static BACnetStackGroup* GetGroup(const BACnetDBDevice& device, std::uint32_t instance);
    // RemoveListElement of a Group's List_Of_Group_Members; nullopt for
    // another property or a group without a state.
    static std::optional<bool> RemoveGroupValueElements(BACnetDBDevice& device, std::uint32_t instance,
                                                        std::uint32_t propertyIdentifier,
                                                        const BACnetAbstractSyntaxType* listOfElements,
                                                        BACnetStackErrorContainer* errorContainer);

    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override;
    // What the state holds; nullopt for an object without a state or a
    // property the state leaves to the database.
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override;
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override;

private:
    // A Group's Present_Value: one ReadAccessResult per member, each read
    // through the whole read path of the device.
    static bool BuildGroupPresentValue(BACnetDBDevice& device, const BACnetStackGroup& group,
                                       BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer,
                                       BACnetAbstractSyntaxType* value);
};

}  // namespace ZyrBACnetStack
