#include "stack/db/BACnetDBPropertyProfile.h"

namespace ZyrBACnetStack {

namespace {

std::span<const BACnetDBPropertyProfile::Entry> profileTable;

}  // namespace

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
    profile.Clear();
    for (const Entry& entry : profileTable) {
        if (entry.objectType == objectType && entry.propertyIdentifier == propertyIdentifier) {
            profile =
                BACnetDBPropertyProfile(entry.required, entry.writable, entry.datatype, entry.array, entry.list, false);
            return true;
        }
    }
    return false;
}

std::span<const BACnetDBPropertyProfile::Entry> BACnetDBPropertyProfile::UseProfileTable(
    std::span<const Entry> entries) {
    const std::span<const Entry> previous = profileTable;
    profileTable = entries;
    return previous;
}

}  // namespace ZyrBACnetStack
