#pragma once

#include "stack/db/BACnetDBPropertyOverrides.h"
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <set>

namespace ZyrBACnetStack {

// What one object of a device overrides of its object type's profiles: the
// properties enabled for it, each with the profile that applies to it here,
// and whether the DeleteObject service may delete it. A plain value; the
// device keeps one for each object that needs one.
class BACnetDBObject : public BACnetDBPropertyOverrides {
    BACNET_LOG_CLASS(BACnetDBObject)
public:
    explicit BACnetDBObject(bool deletable = false) : deletable_(deletable) {}

    // Made through CreateObject, so DeleteObject may delete it.
    bool IsDeletable() const { return deletable_; }
    // The record kept for an enabled property, else the built-in profile of
    // that property of `objectType`.
    bool GetPropertyProfile(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                            BACnetDBPropertyProfile& profile) const;
    // Add the enabled properties whose record is, or is not, required; true.
    bool GetRequiredProperties(std::set<std::uint32_t>& properties) const { return AddProperties(true, properties); }
    bool GetOptionalProperties(std::set<std::uint32_t>& properties) const { return AddProperties(false, properties); }

    // Disabling always succeeds. Enabling keeps the record of a property
    // enabled already; otherwise the record is `profile`, or without one the
    // built-in profile, and false when there is none.
    bool SetPropertyEnabled(std::uint16_t objectType, std::uint32_t propertyIdentifier, bool enabled,
                            const BACnetDBPropertyProfile* profile = nullptr);
    // Sets the writable flag of the property's record, enabling the property
    // first as SetPropertyEnabled does when it is not enabled.
    bool SetPropertyWritable(std::uint16_t objectType, std::uint32_t propertyIdentifier, bool writable,
                             const BACnetDBPropertyProfile* profile = nullptr);
    // The same for the change-of-value opt-in.
    bool SetPropertySubscribable(std::uint16_t objectType, std::uint32_t propertyIdentifier, bool subscribable,
                                 const BACnetDBPropertyProfile* profile = nullptr);
    enum class Flag : std::uint8_t { kWritable, kSubscribable };
    bool SetPropertyFlag(std::uint16_t objectType, std::uint32_t propertyIdentifier, Flag flag, bool value,
                         const BACnetDBPropertyProfile* profile = nullptr) {
        return flag == Flag::kWritable ? SetPropertyWritable(objectType, propertyIdentifier, value, profile)
                                       : SetPropertySubscribable(objectType, propertyIdentifier, value, profile);
    }

    // Not deletable, no property enabled.
    void Reset();

private:
    // The record of the property, enabled first when it is not; null
    // (logged at `site`) when it cannot be.
    BACnetDBPropertyProfile* EnabledRecord(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                                           const BACnetDBPropertyProfile* profile, BACnetLogSite site);
    bool AddProperties(bool required, std::set<std::uint32_t>& properties) const;

    bool deletable_;
};

}  // namespace ZyrBACnetStack
