#pragma once

#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackErrorContainer;
class BACnetStackNotificationClass;

// The behaviour of Notification Class objects: their records, with the
// device bindings their recipient lists hold, the properties the records
// answer, and the record that follows its object's new instance.
class BACnetNotificationClassObjects final : public BACnetObjectTypeBehaviour {
    BACNET_LOG_CLASS(BACnetNotificationClassObjects)
public:
    // The record of Notification Class `instance` of the device, or null.
    static BACnetStackNotificationClass* Get(const BACnetDBDevice& device, std::uint32_t instance);
    // After a change of a Notification Class's Recipient_List: the devices
    // it names now and named before (`previousRecipientInstances`, in list
    // order) are bound in the device's address-binding table one use per
    // naming, so that a device stays bound while some class names it. The
    // device itself and instances of 4194303 and above are left out.
    static void ReconcileRecipientDAB(BACnetDBDevice& device,
                                      const std::vector<std::uint32_t>& previousRecipientInstances,
                                      const BACnetStackNotificationClass* notificationClass);
    // RemoveListElement of a Notification Class's Recipient_List, which
    // rebinds its devices; nullopt for an object without a record or
    // another property.
    static std::optional<bool> RemoveValueElements(BACnetDBDevice& device, std::uint32_t instance,
                                                   std::uint32_t propertyIdentifier,
                                                   const BACnetAbstractSyntaxType* listOfElements,
                                                   BACnetStackErrorContainer* errorContainer);

    // The record, with Priority and Ack_Required from the host's get
    // callbacks when it gives them.
    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override;
    // Reads and writes of the properties the record holds (see
    // BACnetStackNotificationClass); nullopt for an object without a record
    // or a property it does not hold. A change of Recipient_List rebinds its
    // devices.
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override;
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override;
    // The record learns its object's instance.
    void ObjectMoved(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override;
};

}  // namespace ZyrBACnetStack
