/*
 * Remembers which received message is being processed, so that a callback can ask for its
 * connection string, Network Port and route. A Scope puts the message in place and its destructor
 * puts back the one before, so scopes must end in reverse order of their creation; Get copies the
 * current values out.
 */
#include "stack/app/BACnetRequestOrigin.h"

#include "stack/api/BACnetStackConstants.h"
#include "stack/network/BACnetNPDU.h"
#include "stack/network/BACnetNetworkParameters.h"

#include <cstring>

namespace ZyrBACnetStack {

BACnetRequestOrigin::Scope::Scope(BACnetRequestOrigin* origin, const BACnetNetworkParameters& networkParameters,
                                  std::uint8_t route)
    : origin_(origin),
      previous_(origin != nullptr ? origin->networkParameters_ : nullptr),
      previousRoute_(origin != nullptr ? origin->route_ : 0) {
    if (origin_ != nullptr) {
        // The address is kept, not a copy, so Get reads the record as it is at the time of the
        // call.
        origin_->networkParameters_ = &networkParameters;
        origin_->route_ = route;
    }
}

BACnetRequestOrigin::Scope::~Scope() {
    if (origin_ != nullptr) {
        // With one scope inside another, the outer message becomes visible again here.
        origin_->networkParameters_ = previous_;
        origin_->route_ = previousRoute_;
    }
}

std::uint8_t BACnetRequestOrigin::RouteOf(const BACnetNPDU& npdu, std::uint8_t linkRoute) {
    return npdu.HasSource() ? BACnetStackConstants::kRequestRouted : linkRoute;
}

bool BACnetRequestOrigin::Get(std::uint8_t* connectionString, std::uint8_t* connectionStringLength,
                              std::uint8_t capacity, std::uint32_t* networkPortInstance, std::uint8_t* route) const {
    if (networkParameters_ == nullptr || connectionString == nullptr || connectionStringLength == nullptr ||
        networkPortInstance == nullptr || route == nullptr) {
        return false;
    }
    const std::uint8_t length = networkParameters_->GetConnectionStringLength();
    // The size check comes before the first write, so a refusal leaves the outputs untouched.
    if (length > capacity) {
        return false;
    }
    if (length != 0) {
        std::memcpy(connectionString, networkParameters_->GetConnectionString(), length);
    }
    *connectionStringLength = length;
    *networkPortInstance = networkParameters_->GetNetworkPortInstance();
    *route = route_;
    return true;
}

}  // namespace ZyrBACnetStack
