#include "stack/db/BACnetStackCOVMultipleContextKey.h"

#include <algorithm>
#include <tuple>

namespace ZyrBACnetStack {

BACnetStackCOVMultipleContextKey::BACnetStackCOVMultipleContextKey(std::uint32_t processIdentifier,
                                                                   std::uint16_t networkNumber,
                                                                   const std::uint8_t* address,
                                                                   std::uint8_t addressLength,
                                                                   bool issueConfirmedNotifications)
    : processIdentifier_(processIdentifier),
      networkNumber_(networkNumber),
      issueConfirmedNotifications_(issueConfirmedNotifications) {
    if (address == nullptr || addressLength == 0) {
        BACNET_LOG_FYI("A COV-multiple subscriber without an address is told apart by its record alone");
        return;
    }
    std::copy(address, address + addressLength, address_.begin());
    addressLength_ = addressLength;
}

bool BACnetStackCOVMultipleContextKey::operator<(const BACnetStackCOVMultipleContextKey& other) const {
    return std::tie(processIdentifier_, issueConfirmedNotifications_, networkNumber_, addressLength_, address_) <
           std::tie(other.processIdentifier_, other.issueConfirmedNotifications_, other.networkNumber_,
                    other.addressLength_, other.address_);
}

}  // namespace ZyrBACnetStack
