#pragma once

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// One remote peer as the stack keys it: the connection string through which
// it is reached, the kind of data link (0 BACnet/IP, 1 MS/TP, 2 BACnet/SC)
// and, behind a router, its network number and MAC address. Two messages
// come from the same peer exactly when their keys are equal. Keys order by
// network type, network, connection-string length, MAC length, then the
// connection-string octets and the MAC octets.
class BACnetStackNetworkKey {
public:
    static constexpr std::uint8_t kMaxConnectionStringLength = 255;
    static constexpr std::uint8_t kMaxMacLength = 7;
    static constexpr std::uint8_t kLargestNetworkType = 2;

    BACnetStackNetworkKey() = default;
    // Empty without a connection string; a MAC longer than 7 octets, or a
    // missing one, leaves the MAC empty.
    BACnetStackNetworkKey(const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                          std::uint8_t networkType, std::uint16_t network, const std::uint8_t* mac,
                          std::uint8_t macLength);
    BACnetStackNetworkKey(const BACnetStackNetworkKey&) = default;
    BACnetStackNetworkKey& operator=(const BACnetStackNetworkKey&) = default;
    virtual ~BACnetStackNetworkKey() = default;

    // False without a connection string (nothing changed), for a network
    // type above 2 (the connection string already copied) and for a MAC
    // longer than 7 octets; a missing MAC empties it.
    bool Set(const std::uint8_t* connectionString, std::uint8_t connectionStringLength, std::uint8_t networkType,
             std::uint16_t network, const std::uint8_t* mac, std::uint8_t macLength);
    // Every field back to 0.
    virtual void Reset();

    // Null when the length is 0.
    const std::uint8_t* GetConnectionString() const;
    std::uint8_t GetConnectionStringLength() const { return connectionStringLength_; }
    std::uint16_t GetNetwork() const { return network_; }
    std::uint8_t GetNetworkType() const { return networkType_; }
    // Null when the length is 0.
    const std::uint8_t* GetMacAddress() const;
    std::uint8_t GetMacAddressLength() const { return macLength_; }

    bool operator<(const BACnetStackNetworkKey& other) const;
    bool IsEqual(const BACnetStackNetworkKey& other) const;

private:
    // Negative, 0 or positive as this key orders before, with or after `other`.
    int Compare(const BACnetStackNetworkKey& other) const;
    void CopyConnectionString(const std::uint8_t* connectionString, std::uint8_t length);

    std::array<std::uint8_t, kMaxConnectionStringLength> connectionString_{};
    std::uint8_t connectionStringLength_ = 0;
    std::uint16_t network_ = 0;
    std::uint8_t networkType_ = 0;
    std::array<std::uint8_t, kMaxMacLength> mac_{};
    std::uint8_t macLength_ = 0;
};

}  // namespace ZyrBACnetStack
