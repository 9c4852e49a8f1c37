#pragma once

#include "stack/db/BACnetDBPropertyProfile.h"

#include <cstdint>
#include <unordered_map>

namespace ZyrBACnetStack {

// The properties an override enables, each with its profile record: what
// the overrides of one object (BACnetDBObject) and of one object type
// (BACnetStackObjectSetting) have in common.
class BACnetDBPropertyOverrides {
public:
    bool IsPropertyEnabled(std::uint32_t propertyIdentifier) const { return records_.contains(propertyIdentifier); }
    // Some enabled property is opted in for change-of-value subscriptions.
    bool IsObjectSubscribable() const;
    // The opt-in of an enabled property; false when it is not enabled.
    bool GetPropertySubscribable(std::uint32_t propertyIdentifier, bool& subscribable) const;

protected:
    using Records = std::unordered_map<std::uint32_t, BACnetDBPropertyProfile>;

    // The record of an enabled property, or null.
    BACnetDBPropertyProfile* FindRecord(std::uint32_t propertyIdentifier);
    const BACnetDBPropertyProfile* FindRecord(std::uint32_t propertyIdentifier) const;

    Records records_;
};

}  // namespace ZyrBACnetStack
