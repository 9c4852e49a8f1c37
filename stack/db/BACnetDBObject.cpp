/*
 * Keeps one object's enabled properties as records, so that enabling a property inserts its record
 * and disabling erases it. A record starts as a copy of the caller's profile or, without one, of
 * the profile for the object type, and is then changed independently of it. Changes to the
 * writable and subscribable flags go through EnabledRecord, which enables a missing property
 * first.
 */
#include "stack/db/BACnetDBObject.h"

#include "stack/enums/BACnetLogName.h"

namespace ZyrBACnetStack {

// The object's own record wins, since its flags may have been changed. The fallback also answers
// for properties that are not enabled, so true does not mean the object has the property.
bool BACnetDBObject::GetPropertyProfile(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                                        BACnetDBPropertyProfile& profile) const {
    if (const BACnetDBPropertyProfile* record = FindRecord(propertyIdentifier); record != nullptr) {
        profile = *record;
        return true;
    }
    return BACnetDBPropertyProfile::GetPropertyProfile(objectType, propertyIdentifier, profile);
}

// Adds to the set without clearing it, so one call with true and one with false gather every
// enabled property.
bool BACnetDBObject::AddProperties(bool required, std::set<std::uint32_t>& properties) const {
    for (const auto& [property, record] : records_) {
        if (record.IsRequired() == required) {
            properties.insert(property);
        }
    }
    return true;
}

bool BACnetDBObject::SetPropertyEnabled(std::uint16_t objectType, std::uint32_t propertyIdentifier, bool enabled,
                                        const BACnetDBPropertyProfile* profile) {
    // Erasing also forgets changed flags: a property enabled again starts afresh from a profile.
    if (!enabled) {
        records_.erase(propertyIdentifier);
        return true;
    }
    // An existing record is kept as it is, and the profile passed in is ignored.
    if (IsPropertyEnabled(propertyIdentifier)) {
        return true;
    }
    BACnetDBPropertyProfile record;
    if (profile != nullptr) {
        record = *profile;
    } else if (!BACnetDBPropertyProfile::GetPropertyProfile(objectType, propertyIdentifier, record)) {
        return false;
    }
    records_.emplace(propertyIdentifier, record);
    return true;
}

BACnetDBPropertyProfile* BACnetDBObject::EnabledRecord(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                                                       const BACnetDBPropertyProfile* profile, BACnetLogSite site) {
    if (!IsPropertyEnabled(propertyIdentifier) && !SetPropertyEnabled(objectType, propertyIdentifier, true, profile)) {
        BACNET_LOG_ERROR_AT(site, "Failed to enable the property=[%s]",
                            BACnetLogName::Property(propertyIdentifier).Text());
        return nullptr;
    }
    return FindRecord(propertyIdentifier);
}

// Passing false still enables a property that was missing.
bool BACnetDBObject::SetPropertyWritable(std::uint16_t objectType, std::uint32_t propertyIdentifier, bool writable,
                                         const BACnetDBPropertyProfile* profile) {
    BACnetDBPropertyProfile* record = EnabledRecord(objectType, propertyIdentifier, profile, BACNET_LOG_SITE);
    if (record == nullptr) {
        return false;
    }
    record->SetWritable(writable);
    return true;
}

bool BACnetDBObject::SetPropertySubscribable(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                                             bool subscribable, const BACnetDBPropertyProfile* profile) {
    BACnetDBPropertyProfile* record = EnabledRecord(objectType, propertyIdentifier, profile, BACNET_LOG_SITE);
    if (record == nullptr) {
        return false;
    }
    record->SetSubscribable(subscribable);
    return true;
}

void BACnetDBObject::Reset() {
    deletable_ = false;
    records_.clear();
}

}  // namespace ZyrBACnetStack
