#pragma once

#include "stack/encoding/DebugMessage.h"

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "stack/enums/BACnetFaultFileProgramEnumerations.h"

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetDBPropertyProfile;
class BACnetInterface;
class BACnetNetworkParameters;
class BACnetStackErrorContainer;
class BACnetStackNetworkPortBase;
class BACnetValueSource;
struct BACnetStackCallbackTable;

// One device the stack hosts.
//
// So far it holds what the network layer, the data links and the function
// API ask of a device: its instance, the identifiers of its objects, its
// Network Port objects with their settings, its File objects' settings, the
// services it offers (Protocol_Services_Supported), the properties switched
// on or off on an object, the values the stack stores, its
// Database_Revision and its DeviceCommunicationControl state. The property
// access by object type, the default values and the periodic work join it
// with the rest of the device database.
class BACnetDBDevice {
    BACNET_LOG_CLASS(BACnetDBDevice)
public:
    // Bits of Protocol_Services_Supported (BACnetServicesSupported).
    static constexpr std::uint32_t kServiceCount = 50;

    // The settings of one File object.
    struct FileSettings {
        bool readOnly = false;
        std::uint8_t accessMethod = BACnetFileAccessMethod::kStreamAccess;
        bool fileSizeWritable = false;
        bool hasRecordCount = false;
        bool recordCountWritable = false;
    };

    // The raw identifier: type in the top 10 bits, instance in the low 22.
    static constexpr std::uint32_t MakeObjectIdentifier(std::uint16_t objectType, std::uint32_t instance) {
        return (static_cast<std::uint32_t>(objectType) << 22) | (instance & 0x3FFFFF);
    }

    explicit BACnetDBDevice(std::uint32_t deviceInstance);
    ~BACnetDBDevice();
    BACnetDBDevice(const BACnetDBDevice&) = delete;
    BACnetDBDevice& operator=(const BACnetDBDevice&) = delete;

    std::uint32_t GetDeviceInstance() const { return deviceInstance_; }
    // The raw identifier of the device's Device object.
    std::uint32_t GetDeviceObjectIdentifier() const;
    // Follows a new instance of the Device object.
    void SetDeviceInstance(std::uint32_t deviceInstance);

    // Objects by raw identifier (type << 22 | instance). Adding an object
    // that is there already succeeds without change.
    bool AddObject(std::uint32_t objectIdentifier);
    bool ObjectExists(std::uint32_t objectIdentifier) const;
    // Also forgets the object's settings, stored values and switched
    // properties; false when there is no such object or it is the Device.
    bool DeleteObject(std::uint32_t objectIdentifier);
    std::size_t GetObjectCount() const { return objects_.size(); }
    // The raw identifiers of the objects in Object_List order.
    const std::set<std::uint32_t>& GetObjectList() const { return objects_; }

    // Adds File object `instance`; a configuration file is listed in
    // Configuration_Files.
    bool AddFileObject(std::uint32_t instance, bool writable, bool configurationFile, std::uint8_t fileAccessMethod);
    const FileSettings* GetFileSettings(std::uint32_t instance) const;
    const std::vector<std::uint32_t>& GetConfigurationFiles() const { return configurationFiles_; }

    // Sets or clears bit `service` of Protocol_Services_Supported and
    // switches the properties that go with it.
    bool SetServiceEnabled(std::uint32_t service, bool enabled);
    bool IsServiceEnabled(std::uint32_t service) const;

    // Adds the property to, or removes it from, the object's properties.
    bool SetPropertyEnabled(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, bool enabled);
    // Switched on or off explicitly, else whether the object type's profile
    // requires it.
    bool IsPropertyEnabled(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier) const;

    // The effective profile of the property of the object: its object
    // type's profile. False, leaving `profile` cleared, when there is none.
    bool GetPropertyProfile(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                            BACnetDBPropertyProfile& profile) const;
    // A property value the device generates itself: Priority_Array (from
    // the host, slot by slot; index 17 or more is invalid-array-index).
    // True with the value appended; false with the refusal recorded; false
    // with nothing recorded when the device does not generate the property.
    bool GetGeneratedPropertyValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                   bool useArrayIndex, std::uint32_t arrayIndex, BACnetStackCallbackTable* callbacks,
                                   BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value);
    // A write of a property the device keeps itself; answered as
    // GetGeneratedPropertyValue. The device keeps none of the properties a
    // write reaches it with, so it always answers false with nothing recorded.
    bool SetGeneratedPropertyValue(std::uint16_t objectType, std::uint32_t objectInstance,
                                   std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                   std::uint8_t priority, const BACnetAbstractSyntaxType* value,
                                   BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer,
                                   const BACnetValueSource* writeSource);
    // Appends the value a property has when no other source gives one: the
    // Device object's APDU_Timeout (10000 ms), Max_APDU_Length_Accepted
    // (1476) and Number_Of_APDU_Retries (0), else the neutral value of
    // `datatype` (NULL, FALSE, 0, empty strings, 1 January 1900 (a Monday),
    // 00:00:00.00). False (logged) for a datatype without one.
    bool GetDefaultPropertyValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                 std::uint8_t datatype, BACnetAbstractSyntaxType* value) const;

    // The value the stack stores for a property, or null.
    const BACnetAbstractSyntaxType* GetStoredDBValue(std::uint32_t objectIdentifier,
                                                     std::uint32_t propertyIdentifier) const;
    // Replaces the stored value with `value`, taking it over; false (and the
    // value deleted) for a null value or an object that does not exist.
    bool SetStoredDBValueAndTakeOwnership(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                          BACnetAbstractSyntaxType* value);

    std::uint32_t GetDatabaseRevision() const { return databaseRevision_; }
    void IncrementDatabaseRevision() { ++databaseRevision_; }

    // The interface through which the stack's code issues client requests
    // for this device; set on the main device.
    void SetStackInterface(BACnetInterface* stackInterface) { stackInterface_ = stackInterface; }
    BACnetInterface* GetStackInterface() const { return stackInterface_; }

    // The physical router's routing table as the Network Port objects show
    // it: the number of routes and whether the router is active.
    void SetRoutingTable(std::size_t routeCount, bool routerActive);
    std::size_t GetRoutingTableSize() const { return routeCount_; }
    bool IsRouterActive() const { return routerActive_; }

    // The instances of the device's objects of that type, in ascending order
    // (only Network Port objects so far).
    bool GetObjectInstancesOfObjectType(std::uint16_t objectType, std::vector<std::uint32_t>& instances) const;
    // The settings of Network Port `instance`, or null.
    BACnetStackNetworkPortBase* GetNetworkPort(std::uint32_t instance) const;
    // The Network Port through which a message came: the only one when the
    // device has one, else the first of the message's network type.
    bool GetNetworkPortObjectInstanceFromNetworkParameters(const BACnetNetworkParameters* networkParameters,
                                                           const BACnetStackCallbackTable* callbacks,
                                                           std::uint32_t* instance) const;

    // Create the settings of Network Port `instance` for its network type;
    // true without change when the port has them already.
    bool EnableNetworkPortMSTPProperties(std::uint32_t instance, std::uint32_t protocolLevel,
                                         std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                         std::uint32_t referencePort);
    bool EnableNetworkPortIPv4Properties(std::uint32_t instance, std::uint32_t protocolLevel,
                                         std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                         std::uint32_t referencePort);
    bool EnableNetworkPortSecureConnectProperties(std::uint32_t instance, std::uint32_t protocolLevel,
                                                  std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                                  std::uint32_t referencePort);

    // Whether the device offers the confirmed or unconfirmed service of that
    // choice. Every service counts as offered until the device keeps its
    // Protocol_Services_Supported.
    bool IsConfirmedServiceSupported(std::uint8_t /*serviceChoice*/) const { return true; }
    bool IsUnconfirmedServiceSupported(std::uint8_t /*serviceChoice*/) const { return true; }

    bool IsDeviceCommunicationDisabled() const { return (dccFlags_ & kDccDisabled) != 0; }
    bool IsDeviceCommunicationInitiationDisabled() const { return (dccFlags_ & kDccInitiationDisabled) != 0; }
    // System time in seconds at which the state ends; 0 for none.
    std::uint64_t GetDeviceCommunicationControlEndTime() const { return dccEndTime_; }
    // A DeviceCommunicationControl choice (BACnetEnableDisable): enable
    // clears both flags and the end time; disable and disableInitiation set
    // their flag alone with the end time.
    bool SetDeviceCommunicationControl(std::uint8_t enableDisable, std::uint64_t endTime);

private:
    static constexpr std::uint8_t kDccDisabled = 0x01;
    static constexpr std::uint8_t kDccInitiationDisabled = 0x02;

    // What every Enable...Properties does; `storage` names the kind of port
    // in its refusals and `checkReferencePort` whether a physical protocol
    // level needs the reference port 4194303.
    bool EnableNetworkPort(std::uint32_t instance, std::uint8_t networkType, std::uint32_t protocolLevel,
                           std::uint16_t networkNumber, std::uint8_t networkNumberQuality, std::uint32_t referencePort,
                           BACnetLogSite site, const char* storage, bool checkReferencePort);

    using PropertyKey = std::pair<std::uint32_t, std::uint32_t>;  // object, property

    std::uint32_t deviceInstance_;
    std::set<std::uint32_t> objects_;
    std::map<std::uint32_t, std::unique_ptr<BACnetStackNetworkPortBase>> networkPorts_;
    std::map<std::uint32_t, FileSettings> files_;
    std::vector<std::uint32_t> configurationFiles_;
    std::bitset<kServiceCount> servicesSupported_;
    std::map<PropertyKey, bool> switchedProperties_;
    std::map<PropertyKey, std::unique_ptr<BACnetAbstractSyntaxType>> storedValues_;
    std::uint32_t databaseRevision_ = 1;
    BACnetInterface* stackInterface_ = nullptr;
    std::size_t routeCount_ = 0;
    bool routerActive_ = false;
    std::uint8_t dccFlags_ = 0;
    std::uint64_t dccEndTime_ = 0;
};

}  // namespace ZyrBACnetStack
