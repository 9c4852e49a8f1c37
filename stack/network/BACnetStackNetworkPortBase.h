#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/network/BACnetRouterEntry.h"

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetObjectBase;
class BACnetStackErrorContainer;
class BACnetStackNetworkPortSC;

// The properties every Network Port object keeps whatever its data link:
// network type, protocol level, reference port, network number and its
// quality, a network number written but not yet activated, and the routing
// table. The device owns one per Network Port object and reads and writes
// them through GetNetworkPortProperty and SetNetworkPortProperty; the
// BACnet/IP and BACnet/SC ports keep theirs in classes derived from this one.
//
// Invariants the setters keep: a protocol level of physical goes only with
// the reference port 4194303 (or none), a quality other than unknown only
// with a network number other than 0. A refused setter logs and changes
// nothing.
class BACnetStackNetworkPortBase {
    BACNET_LOG_CLASS(BACnetStackNetworkPortBase)
public:
    // The highest Network_Type the standard defines (BACnetNetworkType).
    static constexpr std::uint8_t kLastNetworkType = BACnetNetworkType::kSecureConnect;
    // No reference port set.
    static constexpr std::uint32_t kReferencePortNotSet = 0xFFFFFFFF;
    // The reference port of a port that refers to none.
    static constexpr std::uint32_t kNoReferencePort = 4194303;

    BACnetStackNetworkPortBase() = default;
    // Stores the settings in order, stopping at the first one refused; the
    // later ones then keep their reset values.
    BACnetStackNetworkPortBase(std::uint8_t networkType, std::uint8_t protocolLevel, std::uint16_t networkNumber,
                               std::uint8_t networkNumberQuality, std::uint32_t referencePort);
    virtual ~BACnetStackNetworkPortBase() = default;
    BACnetStackNetworkPortBase(const BACnetStackNetworkPortBase&) = delete;
    BACnetStackNetworkPortBase& operator=(const BACnetStackNetworkPortBase&) = delete;

    // Appends the property's value to `value`: Changes_Pending, Command,
    // Network_Number (the pending number while one is pending),
    // Network_Number_Quality, Network_Type, Routing_Table, Protocol_Level
    // and Reference_Port. Another property answers false and records
    // nothing; a value the holder refuses records resources/out-of-memory.
    virtual bool GetNetworkPortProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                        BACnetStackErrorContainer* errorContainer,
                                        BACnetAbstractSyntaxType* value) const;
    // Writes Network_Number, Network_Number_Quality, Network_Type,
    // Protocol_Level or Reference_Port through its setter; false for any
    // other property.
    virtual bool SetNetworkPortProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                        const BACnetAbstractSyntaxType* value);
    // Every field back to its reset value.
    virtual void Reset();
    // The BACnet/SC storage this is, or null.
    virtual BACnetStackNetworkPortSC* AsSecureConnect() { return nullptr; }

    // 0 to 11.
    bool SetNetworkType(std::uint8_t networkType);
    // 0 to 3; physical only while the reference port is 4194303 or unset.
    bool SetProtocolLevel(std::uint8_t protocolLevel);
    // While the protocol level is physical, only 4194303.
    bool SetReferencePort(std::uint32_t referencePort);
    // Any number but 65535; 0 also makes the quality unknown.
    bool SetNetworkNumber(std::uint16_t networkNumber);
    // 0 to 3; a quality other than unknown needs a network number.
    bool SetNetworkNumberQuality(std::uint8_t networkNumberQuality);

    // A written Network_Number waits here until it is activated.
    bool SetPendingNetworkNumber(std::uint16_t networkNumber);
    // The pending number becomes the network number (quality configured, or
    // unknown for 0); false when none is pending.
    bool ApplyPendingNetworkNumber();
    void ClearPendingNetworkNumber();
    bool HasPendingNetworkNumber() const { return pendingNetworkNumberPresent_; }
    // Meaningful while one is pending.
    std::uint16_t GetPendingNetworkNumber() const { return pendingNetworkNumber_; }

    // Replaces the routing table by a copy of `entries`.
    bool SetRoutingTable(const std::vector<BACnetRouterEntry>& entries);
    const std::vector<BACnetRouterEntry>& GetRoutingTable() const { return routingTable_; }

    std::uint8_t GetNetworkType() const { return networkType_; }
    std::uint8_t GetProtocolLevel() const { return protocolLevel_; }
    std::uint32_t GetReferencePort() const { return referencePort_; }
    std::uint16_t GetNetworkNumber() const { return networkNumber_; }
    std::uint8_t GetNetworkNumberQuality() const { return networkNumberQuality_; }

protected:
    // Appends the encoding of `object` (deleted in every case) to `value`,
    // or `object` itself as an owned copy; on refusal logs "Out of memory
    // building <name><suffix>" at `site` and records resources/out-of-memory.
    static bool AppendEncoded(BACnetAbstractSyntaxType* value, BACnetObjectBase* object,
                              BACnetStackErrorContainer* errorContainer, BACnetLogSite site, const char* name,
                              const char* suffix = "");
    static bool AppendOwned(BACnetAbstractSyntaxType* value, BACnetObjectBase* object,
                            BACnetStackErrorContainer* errorContainer, BACnetLogSite site, const char* name,
                            const char* suffix = "");
    // Records resources/out-of-memory when a container is given.
    static void RecordOutOfMemory(BACnetStackErrorContainer* errorContainer);

private:
    void ResetBase();

    std::uint8_t networkType_ = 0;
    std::uint8_t protocolLevel_ = 0;
    bool protocolLevelSet_ = false;
    std::uint32_t referencePort_ = kReferencePortNotSet;
    std::uint16_t networkNumber_ = 0;
    std::uint8_t networkNumberQuality_ = BACnetNetworkNumberQuality::kUnknown;
    std::vector<BACnetRouterEntry> routingTable_;
    bool pendingNetworkNumberPresent_ = false;
    std::uint16_t pendingNetworkNumber_ = 0;
};

}  // namespace ZyrBACnetStack
