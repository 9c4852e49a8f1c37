/*
 * Keeps one record per enabled property and lays it over the general profile of an object type.
 * Enabling copies the type's flags into a new record, later calls change that record, and lookups
 * merge it back over the type's profile. A property must therefore be enabled before it can be
 * made writable or looked up.
 */
#include "stack/db/BACnetStackObjectSettings.h"

#include "stack/enums/BACnetLogName.h"

namespace ZyrBACnetStack {

bool BACnetStackObjectSetting::GetPropertyProfile(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                                                  BACnetDBPropertyProfile& profile) const {
    const BACnetDBPropertyProfile* record = FindRecord(propertyIdentifier);
    if (record == nullptr || !BACnetDBPropertyProfile::GetPropertyProfile(objectType, propertyIdentifier, profile)) {
        return false;
    }
    // These two flags come from the record, so a property made writable here reads as writable
    // even where the type's profile says otherwise.
    profile.SetWritable(record->IsWritable());
    profile.SetSubscribable(record->IsSubscribable());
    return true;
}

bool BACnetStackObjectSetting::AddProperties(std::uint16_t objectType, bool required,
                                             std::set<std::uint32_t>& properties) const {
    BACnetDBPropertyProfile profile;
    for (const auto& entry : records_) {
        // Whether a property is required is decided by the type's profile, not the record; an
        // enabled property without a profile for this type is skipped.
        if (BACnetDBPropertyProfile::GetPropertyProfile(objectType, entry.first, profile) &&
            profile.IsRequired() == required) {
            properties.insert(entry.first);
        }
    }
    return true;
}

bool BACnetStackObjectSetting::SetPropertyByObjectTypeEnabled(std::uint16_t objectType,
                                                              std::uint32_t propertyIdentifier, bool enabled) {
    if (!enabled) {
        // Erasing drops the flags too, so enabling again starts from the type's profile.
        records_.erase(propertyIdentifier);
        return true;
    }
    // Enabling twice keeps the record, and with it a writable flag changed in between.
    if (IsPropertyEnabled(propertyIdentifier)) {
        return true;
    }
    BACnetDBPropertyProfile profile;
    if (!BACnetDBPropertyProfile::GetPropertyProfile(objectType, propertyIdentifier, profile)) {
        return false;
    }
    records_.emplace(propertyIdentifier, BACnetDBPropertyProfile(false, profile.IsWritable(), profile.GetDatatype(),
                                                                 false, false, profile.IsSubscribable()));
    return true;
}

bool BACnetStackObjectSetting::SetPropertyByObjectTypeWritable(std::uint16_t objectType,
                                                               std::uint32_t propertyIdentifier, bool writable) {
    BACnetDBPropertyProfile* record = FindRecord(propertyIdentifier);
    if (record == nullptr) {
        BACNET_LOG_ERROR(
            "property=[%s] on objectType=[%s] must be enabled before it can be made writable - call "
            "SetPropertyByObjectTypeEnabled first",
            BACnetLogName::Property(propertyIdentifier).Text(), BACnetLogName::ObjectType(objectType).Text());
        return false;
    }
    record->SetWritable(writable);
    return true;
}

}  // namespace ZyrBACnetStack
