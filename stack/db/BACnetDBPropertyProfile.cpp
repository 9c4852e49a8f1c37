/*
 * Fills profile records from the shared profile table and passes requests for required properties
 * and for a replacement table on to it.
 */
#include "stack/db/BACnetDBPropertyProfile.h"

#include "stack/datatypes/BACnetPropertyProfileTable.h"
#include "stack/enums/BACnetLogName.h"

namespace ZyrBACnetStack {

// The parameters follow another order than the fields: datatype stands third and subscribable
// last. As bool and integer convert silently, swapped arguments still compile.
BACnetDBPropertyProfile::BACnetDBPropertyProfile(bool required, bool writable, std::uint8_t datatype, bool array,
                                                 bool list, bool subscribable)
    : required_(required),
      writable_(writable),
      subscribable_(subscribable),
      array_(array),
      list_(list),
      datatype_(datatype) {}

bool BACnetDBPropertyProfile::GetPropertyProfile(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                                                 BACnetDBPropertyProfile& profile) {
    // Cleared before the lookup, so a failed one leaves no flags of an earlier property behind.
    profile.Clear();
    Entry entry{};
    if (!BACnetPropertyProfileTable::Find(objectType, propertyIdentifier, entry)) {
        return false;
    }
    profile.Set(entry.required, entry.writable, entry.datatype, entry.array, entry.list, false);
    return true;
}

bool BACnetDBPropertyProfile::GetListOfRequiredProperties(std::uint16_t objectType,
                                                          std::set<std::uint32_t>& properties) {
    // The table does the adding; only the log entry for an unknown type is made here.
    if (!BACnetPropertyProfileTable::AddRequiredProperties(objectType, properties)) {
        BACNET_LOG_ERROR("objectType=[%s] is not a standard BACnet object or is not currently supported",
                         BACnetLogName::ObjectType(objectType).Text());
        return false;
    }
    return true;
}

std::span<const BACnetDBPropertyProfile::Entry> BACnetDBPropertyProfile::UseProfileTable(
    std::span<const Entry> entries) {
    return BACnetPropertyProfileTable::UseProfileTable(entries);
}

}  // namespace ZyrBACnetStack
