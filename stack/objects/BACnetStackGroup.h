#pragma once

#include "stack/datatypes/BACnetReadAccessSpecification.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/DebugMessage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackErrorContainer;

// The run-time state of one Group object: its List_Of_Group_Members, each a
// read access specification of an object that is not a group's value (a
// member may not read Present_Value, All or Required of a Group or Global
// Group).
class BACnetStackGroup final : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackGroup)
public:
    BACnetStackGroup() = default;
    ~BACnetStackGroup() override = default;
    BACnetStackGroup(const BACnetStackGroup&) = delete;
    BACnetStackGroup& operator=(const BACnetStackGroup&) = delete;

    // List_Of_Group_Members with the array rules; false without an error
    // for any other property.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;
    // Index 0 shortens the list to an Unsigned count (a larger count changes
    // nothing), an index up to the length replaces that member, one past it
    // appends, no index replaces the whole list. A refused write changes
    // nothing; false without an error for any other property.
    bool SetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, const BACnetAbstractSyntaxType* value);
    // Removes one member for each element, in order: a read access
    // specification matches a member of the same object whatever its
    // properties, another value a member equal to it; each element takes a
    // member of its own. Without a match nothing is removed
    // (services/list-element-not-found at the element's position from 1).
    bool RemoveProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* listOfElements,
                        BACnetStackErrorContainer* errorContainer);

    std::size_t GetMemberCount() const { return members_.size(); }
    // Null beyond the end.
    const BACnetReadAccessSpecification* GetMember(std::size_t position) const {
        return position < members_.size() ? members_[position].get() : nullptr;
    }

    // Whether `specification` reads a group's value: an object of type Group
    // or Global Group with a reference to Present_Value, All or Required.
    static bool RefersToGroupValue(const BACnetReadAccessSpecification& specification);
    // Whether reading `propertyIdentifier` of an object of `objectType` reads
    // a group's value.
    static bool ReadsGroupValue(std::uint16_t objectType, std::uint32_t propertyIdentifier);

private:
    // A copy of a member written at `element` (logged with it when given),
    // or null with the refusal recorded.
    static std::unique_ptr<BACnetReadAccessSpecification> CheckedMember(const BACnetObjectBase* written,
                                                                        const unsigned* element,
                                                                        BACnetStackErrorContainer& errorContainer);

    std::vector<std::unique_ptr<BACnetReadAccessSpecification>> members_;
};

}  // namespace ZyrBACnetStack
