/*
 * Looks up the profile records of enabled properties for the classes that derive from this one; a
 * property without a record counts as not enabled.
 */
#include "stack/db/BACnetDBPropertyOverrides.h"

namespace ZyrBACnetStack {

bool BACnetDBPropertyOverrides::IsObjectSubscribable() const {
    for (const auto& entry : records_) {
        if (entry.second.IsSubscribable()) {
            return true;
        }
    }
    return false;
}

// On false `subscribable` keeps its old value, so test the result first.
bool BACnetDBPropertyOverrides::GetPropertySubscribable(std::uint32_t propertyIdentifier, bool& subscribable) const {
    const BACnetDBPropertyProfile* record = FindRecord(propertyIdentifier);
    if (record == nullptr) {
        return false;
    }
    subscribable = record->IsSubscribable();
    return true;
}

// The pointer leads into records_ and survives later insertions, but not the erasure of its own
// entry.
BACnetDBPropertyProfile* BACnetDBPropertyOverrides::FindRecord(std::uint32_t propertyIdentifier) {
    const auto found = records_.find(propertyIdentifier);
    return found == records_.end() ? nullptr : &found->second;
}

const BACnetDBPropertyProfile* BACnetDBPropertyOverrides::FindRecord(std::uint32_t propertyIdentifier) const {
    const auto found = records_.find(propertyIdentifier);
    return found == records_.end() ? nullptr : &found->second;
}

}  // namespace ZyrBACnetStack
