#include "stack/network/BACnetPhysicalRouter.h"

#include "stack/network/BACnetNetworkParameters.h"

#include <algorithm>
#include <utility>

namespace ZyrBACnetStack {

namespace {

constexpr std::size_t kPortsOfARouter = 2;

}  // namespace

bool BACnetPhysicalRouter::IsActive() const {
    return routingEnabled_ && ports_.size() >= kPortsOfARouter;
}

bool BACnetPhysicalRouter::GetPort(std::uint8_t index, Port& port) const {
    if (index >= ports_.size()) {
        return false;
    }
    port = ports_[index];
    return true;
}

bool BACnetPhysicalRouter::FindPortByNetworkType(std::uint8_t networkType, std::uint8_t* portId) const {
    const auto found = std::find_if(ports_.begin(), ports_.end(),
                                    [networkType](const Port& port) { return port.networkType == networkType; });
    if (found == ports_.end()) {
        return false;
    }
    if (portId != nullptr) {
        *portId = found->portId;
    }
    return true;
}

bool BACnetPhysicalRouter::IsPortNetwork(std::uint16_t networkNumber) const {
    return FindPort(networkNumber) != nullptr;
}

bool BACnetPhysicalRouter::CanUpdatePortNetworkNumber(std::uint16_t from, std::uint16_t to) const {
    if (FindPort(from) == nullptr) {
        return false;
    }
    if (to == kLocalNetwork || to == kGlobalBroadcastNetwork) {
        return false;
    }
    return from == to || FindPort(to) == nullptr;
}

bool BACnetPhysicalRouter::UpdatePortNetworkNumber(std::uint16_t from, std::uint16_t to) {
    if (!CanUpdatePortNetworkNumber(from, to)) {
        return false;
    }
    if (from != to) {
        FindPort(from)->networkNumber = to;
        announcementPending_ = true;
    }
    return true;
}

bool BACnetPhysicalRouter::GetRouteEntry(std::uint8_t index, Route& route) const {
    if (index >= routeCount_) {
        return false;
    }
    route = routes_[index];
    return true;
}

BACnetPhysicalRouter::Port* BACnetPhysicalRouter::FindPort(std::uint16_t networkNumber) {
    return const_cast<Port*>(std::as_const(*this).FindPort(networkNumber));
}

const BACnetPhysicalRouter::Port* BACnetPhysicalRouter::FindPort(std::uint16_t networkNumber) const {
    const auto found = std::find_if(ports_.begin(), ports_.end(),
                                    [networkNumber](const Port& port) { return port.networkNumber == networkNumber; });
    return found == ports_.end() ? nullptr : &*found;
}

}  // namespace ZyrBACnetStack
