#pragma once

#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackErrorContainer;

// The run-time state of an Access User object: the users it groups
// (Members), the groups it belongs to (Member_Of) and its credentials
// (Credentials), each a list of object references, empty at first.
class BACnetStackAccessUser : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackAccessUser)
public:
    using References = std::vector<BACnetDeviceObjectReference>;

    BACnetStackAccessUser() = default;
    ~BACnetStackAccessUser() override = default;
    BACnetStackAccessUser(const BACnetStackAccessUser&) = delete;
    BACnetStackAccessUser& operator=(const BACnetStackAccessUser&) = delete;

    // Members, Member_Of and Credentials: true with the value appended;
    // false with the refusal stored; false with nothing stored for another
    // property.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;
    // Replaces the whole of Members, Member_Of or Credentials with the
    // references `value` holds (none gives an empty list). An element that
    // is not a reference refuses the write with property/invalid-data-type
    // and leaves the list as it was; another property is refused with
    // nothing stored.
    bool SetProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                     BACnetStackErrorContainer* errorContainer);

    const References& GetMembers() const { return members_; }
    const References& GetMemberOf() const { return memberOf_; }
    const References& GetCredentials() const { return credentials_; }

private:
    // The member that holds the list of a property; null for another
    // property.
    static References BACnetStackAccessUser::*ListOf(std::uint32_t propertyIdentifier);

    References members_;
    References memberOf_;
    References credentials_;
};

}  // namespace ZyrBACnetStack
