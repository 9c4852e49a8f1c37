#pragma once

#include "stack/db/BACnetDBPropertyOverrides.h"
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <set>

namespace ZyrBACnetStack {

// What one device overrides of the profiles of one object type: the
// properties enabled for every object of the type, each with its writable
// and change-of-value opt-in flags, and whether the device supports the type
// (it has had an object of it). Every other part of a property's profile is
// always the built-in one.
class BACnetStackObjectSetting : public BACnetDBPropertyOverrides {
    BACNET_LOG_CLASS(BACnetStackObjectSetting)
public:
    // Protocol_Object_Types_Supported names the type.
    bool IsSupported() const { return supported_; }
    void SetSupported() { supported_ = true; }
    // CreateObject may make objects of the type.
    bool IsCreatable() const { return creatable_; }
    void SetCreatable(bool creatable) { creatable_ = creatable; }

    // The built-in profile with this setting's writable and opt-in flags;
    // false when the property is not enabled here or has no built-in
    // profile.
    bool GetPropertyProfile(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                            BACnetDBPropertyProfile& profile) const;
    // Add the enabled properties whose built-in profile is, or is not,
    // required (those without one are left out); true.
    bool GetRequiredProperties(std::uint16_t objectType, std::set<std::uint32_t>& properties) const {
        return AddProperties(objectType, true, properties);
    }
    bool GetOptionalProperties(std::uint16_t objectType, std::set<std::uint32_t>& properties) const {
        return AddProperties(objectType, false, properties);
    }

    // Disabling always succeeds; enabling keeps the flags of a property
    // enabled already, and otherwise needs a built-in profile, whose
    // writable and opt-in flags it takes.
    bool SetPropertyByObjectTypeEnabled(std::uint16_t objectType, std::uint32_t propertyIdentifier, bool enabled);
    // Only for a property enabled here.
    bool SetPropertyByObjectTypeWritable(std::uint16_t objectType, std::uint32_t propertyIdentifier, bool writable);

private:
    bool AddProperties(std::uint16_t objectType, bool required, std::set<std::uint32_t>& properties) const;

    bool supported_ = false;
    bool creatable_ = false;
};

}  // namespace ZyrBACnetStack
