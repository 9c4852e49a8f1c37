/*
 * Builds and orders the keys that identify remote peers. Both ways of filling a key copy the
 * caller's octets into fixed arrays, so a key owns its content and can outlive the buffers it came
 * from. Equality and ordering both go through Compare, so they cannot disagree, which sorted
 * containers depend on.
 */
#include "stack/network/BACnetStackNetworkKey.h"

#include <algorithm>
#include <cstring>

namespace ZyrBACnetStack {

BACnetStackNetworkKey::BACnetStackNetworkKey(const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                             std::uint8_t networkType, std::uint16_t network, const std::uint8_t* mac,
                                             std::uint8_t macLength) {
    if (connectionString == nullptr || connectionStringLength == 0) {
        return;
    }
    CopyConnectionString(connectionString, connectionStringLength);
    networkType_ = networkType;
    network_ = network;
    // A longer MAC is dropped whole, not shortened, because a cut address could equal that of
    // another peer.
    if (mac != nullptr && macLength <= kMaxMacLength) {
        std::copy_n(mac, macLength, mac_.begin());
        macLength_ = macLength;
    }
}

bool BACnetStackNetworkKey::Set(const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                std::uint8_t networkType, std::uint16_t network, const std::uint8_t* mac,
                                std::uint8_t macLength) {
    if (connectionString == nullptr || connectionStringLength == 0) {
        return false;
    }
    CopyConnectionString(connectionString, connectionStringLength);
    if (networkType > kLargestNetworkType) {
        return false;
    }
    networkType_ = networkType;
    network_ = network;
    if (macLength > kMaxMacLength) {
        return false;
    }
    // Emptied first, so a null pointer with a nonzero length still ends as an empty MAC.
    mac_.fill(0);
    macLength_ = 0;
    if (mac != nullptr && macLength != 0) {
        std::copy_n(mac, macLength, mac_.begin());
        macLength_ = macLength;
    }
    return true;
}

// The length is at most 255, the size of the array, so the copy always fits. Callers have already
// ruled out a null pointer.
void BACnetStackNetworkKey::CopyConnectionString(const std::uint8_t* connectionString, std::uint8_t length) {
    connectionString_.fill(0);
    std::copy_n(connectionString, length, connectionString_.begin());
    connectionStringLength_ = length;
}

void BACnetStackNetworkKey::Reset() {
    *this = BACnetStackNetworkKey();
}

const std::uint8_t* BACnetStackNetworkKey::GetConnectionString() const {
    return connectionStringLength_ == 0 ? nullptr : connectionString_.data();
}

const std::uint8_t* BACnetStackNetworkKey::GetMacAddress() const {
    return macLength_ == 0 ? nullptr : mac_.data();
}

int BACnetStackNetworkKey::Compare(const BACnetStackNetworkKey& other) const {
    if (networkType_ != other.networkType_) {
        return networkType_ < other.networkType_ ? -1 : 1;
    }
    if (network_ != other.network_) {
        return network_ < other.network_ ? -1 : 1;
    }
    // Lengths are compared before octets, so both memcmp calls below run over a count that holds
    // for both keys. A two-octet string therefore orders before a three-octet one, whatever their
    // content.
    if (connectionStringLength_ != other.connectionStringLength_) {
        return connectionStringLength_ < other.connectionStringLength_ ? -1 : 1;
    }
    if (macLength_ != other.macLength_) {
        return macLength_ < other.macLength_ ? -1 : 1;
    }
    if (const int octets =
            std::memcmp(connectionString_.data(), other.connectionString_.data(), connectionStringLength_);
        octets != 0) {
        // Only the sign of this value has a meaning.
        return octets;
    }
    // Two empty MACs compare zero octets, which yields 0.
    return std::memcmp(mac_.data(), other.mac_.data(), macLength_);
}

bool BACnetStackNetworkKey::operator<(const BACnetStackNetworkKey& other) const {
    return Compare(other) < 0;
}

bool BACnetStackNetworkKey::IsEqual(const BACnetStackNetworkKey& other) const {
    return Compare(other) == 0;
}

}  // namespace ZyrBACnetStack
