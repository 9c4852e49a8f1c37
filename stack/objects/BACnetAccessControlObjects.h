#pragma once

#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

class BACnetStackAccessCredential;
class BACnetStackAccessRights;
class BACnetStackAccessUser;
class BACnetStackAccessZone;
class BACnetStackCredentialDataInput;

// The behaviour of Access Credential, Access User, Access Rights, Access Zone and Credential Data Input objects: their
// states, the properties those answer and the credentials' steps. A read of an Access User makes its state.
class BACnetAccessControlObjects final : public BACnetObjectTypeBehaviour {
    BACNET_LOG_CLASS(BACnetAccessControlObjects)

public:
    // The state of Access Credential, Access Rights, Access Zone or
    // Credential Data Input `instance`, made when the object was added; null
    // when there is none.
    static BACnetStackAccessCredential* GetCredential(const BACnetDBDevice& device, std::uint32_t instance);
    static BACnetStackAccessRights* GetRights(const BACnetDBDevice& device, std::uint32_t instance);
    static BACnetStackAccessZone* GetZone(const BACnetDBDevice& device, std::uint32_t instance);
    static BACnetStackCredentialDataInput* GetCredentialDataInput(const BACnetDBDevice& device, std::uint32_t instance);
    // The state of Access User `instance`, made with three empty lists when
    // it has none; null when the device has no such object, or when the
    // state cannot be made (logged).
    static BACnetStackAccessUser* GetOrCreateUser(BACnetDBDevice& device, std::uint32_t instance);

    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override;
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override;
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override;
    void Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
              const BACnetDeviceLoopPass& pass) const override;

private:
    static std::optional<bool> SetUserList(BACnetDBDevice& device, std::uint32_t instance,
                                           std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                                           BACnetStackErrorContainer* errorContainer);
    // A written Adjust_Value or Occupancy_Count of Access Zone `instance`;
    // false with the refusal recorded, or logged with nothing recorded for
    // a zone without a state.
    static bool WriteZoneAdjustValue(BACnetDBDevice& device, std::uint32_t instance, std::int32_t adjustValue,
                                     BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer);
    static bool SetZoneOccupancyCountDirect(BACnetDBDevice& device, std::uint32_t instance,
                                            std::uint32_t occupancyCount);
};

}  // namespace ZyrBACnetStack
