#pragma once

#include "stack/app/BACnetAppDevice.h"
#include "stack/datatypes/BACnetPriorityArray.h"
#include "stack/db/BACnetChangedLog.h"
#include "stack/db/BACnetDBObject.h"
#include "stack/db/BACnetDBObjectList.h"
#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/db/BACnetStackActiveCOVMultipleSubscriptions.h"
#include "stack/db/BACnetStackActiveCOVSubscriptions.h"
#include "stack/db/BACnetStackDeviceOptions.h"
#include "stack/db/BACnetStackObjectSettings.h"
#include "stack/db/BACnetStackStoredDBPropertyValues.h"
#include "stack/db/DABTable.h"
#include "stack/db/ObjectPropertyReferenceRecord.h"
#include "stack/encoding/DebugMessage.h"

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetDBPropertyAccess;
class BACnetDBPropertyProfile;
class BACnetDateTime;
class BACnetDataLinkLayer;
class BACnetDeviceStackInterface;
class BACnetNetworkParameters;
class BACnetObjectBase;
class BACnetPhysicalRouter;
class BACnetRouterEntry;
class BACnetVirtualRouter;
class BACnetStackErrorContainer;
class BACnetStackNetworkPortBase;
class BACnetStackNetworkPortSC;
class BACnetStackObjectState;
class BACnetValueSource;
class BACnetObjectTypeTable;
struct BACnetStackCallbackTable;

// One device the stack hosts: its objects, which properties each object has
// and which of them can be written (per object and per object type, over the
// built-in property profiles), the values the stack stores for them, the
// run-time state of the objects whose types the stack runs itself, the
// services it offers (Protocol_Services_Supported), its Database_Revision,
// its segmentation settings and its DeviceCommunicationControl state.
//
// Objects are named by their packed identifier: type in the top 10 bits,
// instance in the low 22.
class BACnetDBDevice : public BACnetAppDevice {
    BACNET_LOG_CLASS(BACnetDBDevice)

public:
    // The device a lower layer hands up as its application or network
    // device; null for null. Every device a stack instance hands to its
    // layers is one its database made, so the conversion names that
    // contract rather than checking it.
    static BACnetDBDevice* Of(BACnetAppDevice* device) { return static_cast<BACnetDBDevice*>(device); }
    static BACnetDBDevice* Of(BACnetNetworkDevice* device) { return static_cast<BACnetDBDevice*>(device); }
    static BACnetDBDevice& Of(BACnetAppDevice& device) { return static_cast<BACnetDBDevice&>(device); }
    static BACnetDBDevice& Of(BACnetNetworkDevice& device) { return static_cast<BACnetDBDevice&>(device); }

    // Bits of Protocol_Services_Supported (BACnetServicesSupported).
    static constexpr std::uint32_t kServiceCount = 50;

    // The capacity of the buffers the host fills with an octet string, a
    // character string or a bit string.
    static constexpr std::uint32_t kCallbackBufferCapacity = 256;
    // The priorities of a commandable property, 1 to 16.
    static constexpr std::uint8_t kPriorityCount = BACnetPriorityArray::kPriorityCount;

    // The largest COV subscription lifetime a new device accepts, seconds.
    static constexpr std::uint32_t kDefaultMaxSubscriptionLifetime = 28800;

    // How the device takes part in segmented transfers.
    struct SegmentationSettings {
        // Segmentation_Supported (BACnetSegmentation).
        std::uint8_t segmentationSupported = BACnetSegmentation::kSegmentedBoth;
        // Max_Segments_Accepted.
        std::uint32_t maxSegmentsAccepted = 16;
        // APDU_Segment_Timeout in milliseconds.
        std::uint32_t apduSegmentTimeout = 5000;
        // The window proposed in the device's own segments.
        std::uint8_t proposedWindowSize = 1;
        // The largest window granted to a peer that sends segments.
        std::uint8_t actualWindowSize = 1;
        // The most segments of one segmented response; 0 for no limit.
        std::uint8_t maxSegmentsToSend = 0;
    };

    static constexpr std::uint32_t kObjectTypeShift = 22;
    static constexpr std::uint32_t kObjectInstanceMask = 0x3FFFFF;

    static constexpr std::uint16_t ObjectTypeOf(std::uint32_t objectIdentifier) {
        return static_cast<std::uint16_t>(objectIdentifier >> 22);
    }
    static constexpr std::uint32_t InstanceOf(std::uint32_t objectIdentifier) { return objectIdentifier & 0x3FFFFF; }

    // False, with the error line of `site`, for the reserved instance 4194303
    // and above.
    static bool CheckInstance(std::uint32_t instance, BACnetLogSite site);

    // A device with its Device object, whose properties are read and written
    // through `propertyAccess` and which runs the objects of the types
    // `objectTypes` has behaviours for; its option lookups fall back on
    // `defaultOptions` when given. All must outlive it.
    BACnetDBDevice(std::uint32_t deviceInstance, const BACnetDBPropertyAccess& propertyAccess,
                   const BACnetObjectTypeTable& objectTypes, const BACnetStackDeviceOptions* defaultOptions = nullptr);
    ~BACnetDBDevice();
    BACnetDBDevice(const BACnetDBDevice&) = delete;
    BACnetDBDevice& operator=(const BACnetDBDevice&) = delete;

    // Back to the state before the Device object was added: no object, no
    // setting, stored value or state, the default segmentation and
    // DeviceCommunicationControl state, an empty address-binding table,
    // Database_Revision and the device instance 0. ReadProperty, Who-Has and Who-Is are offered again; the
    // other services keep their bits. The stack interface, the property
    // access and the default options stay.
    void Reset();

    std::uint32_t GetDeviceInstance() const override { return deviceInstance_; }
    // The read and write paths of the device's properties, for the device
    // and its object types.
    const BACnetDBPropertyAccess& PropertyAccess() const { return propertyAccess_; }
    // The raw identifier of the device's Device object.
    std::uint32_t GetDeviceObjectIdentifier() const override;
    // Follows a new instance of the Device object, with what the device
    // keeps under the Device object's identifier.
    void SetDeviceInstance(std::uint32_t deviceInstance);

    // --- objects -------------------------------------------------------------

    // Marks the object's type supported, then adds the object unless it is
    // there already (true without further change). A deletable object gets
    // its overrides, flagged deletable; `incrementRevision` counts the
    // addition in Database_Revision.
    bool AddObject(std::uint32_t objectIdentifier, bool incrementRevision = true, bool deletable = false);
    bool ObjectExists(std::uint32_t objectIdentifier) const { return objectList_.Contains(objectIdentifier); }
    // Removes the object with its overrides, stored values and state; the
    // type stays supported. False, without change, for an object that is not
    // there and for the device's own Device object.
    bool DeleteObject(std::uint32_t objectIdentifier, bool incrementRevision = true);
    std::size_t GetObjectCount() const { return objectList_.Size(); }
    // In ascending order: by object type, then instance.
    const BACnetDBObjectList& GetObjectList() const { return objectList_; }

    // Adds File object `instance` with File_Read_Only (!writable) and
    // File_Access_Method (0 record access, 1 stream access) stored; File_Size
    // is writable for a writable stream file; Record_Count is enabled, and
    // writable when the file is, for record access only. A configuration
    // file is listed in Configuration_Files and is not counted in
    // Database_Revision.
    bool AddFileObject(std::uint32_t instance, bool writable, bool configurationFile, std::uint8_t fileAccessMethod);
    // Configuration_Files, in the order added.
    const std::vector<std::uint32_t>& GetConfigurationFiles() const { return configurationFiles_; }
    bool IsConfigurationFile(std::uint32_t objectIdentifier) const;

    // --- properties ----------------------------------------------------------

    // Enabled for the object's type, for the object, or required by its
    // built-in profile; a required property cannot be disabled.
    bool IsPropertyEnabled(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier) const;
    // The profile that applies: the type's setting when it enables the
    // property (the built-in profile with the setting's writable and opt-in
    // flags), else the object's record, else the built-in profile; false when
    // none knows the property.
    bool GetPropertyProfile(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                            BACnetDBPropertyProfile& profile) const;
    bool IsPropertyAnArray(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier) const;
    // The change-of-value opt-in: the object's record first, then the type's
    // setting, then the built-in profile.
    bool IsPropertySubscribable(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier) const;
    bool IsObjectSubscribable(std::uint32_t objectIdentifier) const;
    // Add to `properties`, which keeps what it held: the required properties
    // (the type's setting, the object's records and the built-in list; false
    // for an object type without one), the optional ones (the setting's and
    // the records'; true), or both.
    bool GetRequiredProperties(std::uint32_t objectIdentifier, std::set<std::uint32_t>& properties) const;
    bool GetOptionalProperties(std::uint32_t objectIdentifier, std::set<std::uint32_t>& properties) const;
    bool GetPropertyList(std::uint32_t objectIdentifier, std::set<std::uint32_t>& properties) const;

    // The object's overrides, or null when it is not there or has none.
    const BACnetDBObject* GetObjectSetting(std::uint32_t objectIdentifier) const;
    // The type's setting, or null (logged) when the device never had an
    // object of the type.
    const BACnetStackObjectSetting* GetObjectTypeSetting(std::uint16_t objectType) const;
    // Made through CreateObject.
    bool IsObjectDeletable(std::uint32_t objectIdentifier) const;
    // A standard or proprietary type the device has had an object of.
    bool IsObjectTypeSupported(std::uint16_t objectType) const;
    // Whether CreateObject may make objects of a supported type. No type is
    // creatable unless the stack's own user marks it so: the function API
    // offers no way to, so neither a host nor a peer can.
    bool IsObjectTypeCreatable(std::uint16_t objectType) const;
    // False for a type the device never had an object of.
    bool SetObjectTypeCreatable(std::uint16_t objectType, bool creatable);

    // Enable or disable a property of one object; false for an object that
    // is not there or a property without a profile.
    bool SetPropertyEnabled(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, bool enabled) override;
    // Only for a property IsPropertyEnabled holds.
    bool SetPropertyWritable(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, bool writable);
    // The change-of-value opt-in of one object's property (which makes the
    // object subscribable); only for a property IsPropertyEnabled holds.
    bool SetPropertySubscribable(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, bool subscribable);
    // For every object of a type the device has had an object of.
    bool SetPropertyByObjectTypeEnabled(std::uint16_t objectType, std::uint32_t propertyIdentifier, bool enabled);
    // Enables a required property for the type first; an optional one must
    // have been enabled for the type.
    bool SetPropertyByObjectTypeWritable(std::uint16_t objectType, std::uint32_t propertyIdentifier, bool writable);
    // Enables Network_Number, and makes it writable, on every Network Port
    // object at protocol level bacnet-application; true when every step
    // succeeded.
    bool SetNetworkNumberWritable();

    // --- values the device answers itself -----------------------------------

    // The properties whose values the stack keeps or computes itself, one
    // step of the property read: Object_Identifier, Object_Type,
    // Status_Flags (from the object's state, else from the host as a bit
    // string), Property_List, Priority_Array, Current_Command_Priority and a
    // commandable Present_Value of every object; the Device object's lists,
    // counters and settings (its own instance only); the Network Port values
    // the port's storage holds or its network type gives; an Escalator's or
    // Lift's Energy_Meter; a File's File_Access_Method; a Datetime Value's
    // Present_Value through the host; the alarm properties of an object with
    // an intrinsic-reporting record (the record's ReadProperty); and the arrays
    // of any object, from the stored value or element by element from the
    // host.
    // True with the value appended; false with the refusal recorded; false
    // with nothing recorded when the stack does not hold the property.
    bool GetGeneratedPropertyValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, bool useArrayIndex,
                                   std::uint32_t arrayIndex, BACnetStackCallbackTable* callbacks,
                                   BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value);
    // A write of a property the stack keeps itself, answered as
    // GetGeneratedPropertyValue: Object_Identifier of any object (the
    // Device's through the stack interface when it has one), a Network
    // Port's property (SetNetworkPortProperty's), a Notification_Class that
    // must name a Notification Class object of the device (objects with an
    // intrinsic-reporting record), the Device's Backup_Failure_Timeout, and
    // the alarm properties of an object with such a record (the record's
    // WriteProperty).
    bool SetGeneratedPropertyValue(std::uint16_t objectType, std::uint32_t objectInstance,
                                   std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                   std::uint8_t priority, const BACnetAbstractSyntaxType* value,
                                   BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer,
                                   const BACnetValueSource* writeSource);
    // Appends the value a property has when no other source gives one: the
    // Device object's default (GetDefaultDeviceProperty), Object_Name
    // "undefined", Status_Flags all clear, Units no-units, else the neutral
    // value of `datatype`. False, nothing recorded, when there is none.
    bool GetDefaultPropertyValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                 std::uint8_t datatype, BACnetAbstractSyntaxType* value) const;
    // The Device object's identity and capability values when the host
    // gives none (Vendor_Name, Model_Name, Firmware_Revision, the protocol
    // values, Protocol_Services_Supported and Protocol_Object_Types_Supported
    // from the device's records, Device_Address_Binding); false for a
    // property without one.
    bool GetDefaultDeviceProperty(std::uint32_t propertyIdentifier, BACnetAbstractSyntaxType* value) const;
    // The neutral value of a primitive datatype: NULL, FALSE, 0, empty
    // strings, 1 January 1900 (a Monday), 00:00:00.00. False (logged) for
    // any other datatype.
    static bool GetDefaultDatatypeValue(std::uint8_t datatype, BACnetAbstractSyntaxType* value);

    // --- property builders ----------------------------------------------------
    //
    // Each appends the value it builds to `value` and records a refusal in
    // `errorContainer`. Arrays follow one rule: without an array index every
    // element, index 0 the number of elements as an Unsigned, index 1 to N
    // that element, a larger index property/invalid-array-index.

    // Device_Address_Binding: the bound entries of the address-binding
    // table, in their order (an empty list while none is bound).
    bool BuildDeviceAddressBinding(BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;
    // Object_List: the device's objects in ascending order.
    bool BuildObjectList(bool useArrayIndex, std::uint32_t arrayIndex, BACnetStackErrorContainer* errorContainer,
                         BACnetAbstractSyntaxType* value) const;
    // Property_List: every property of the object but Object_Name,
    // Object_Type, Object_Identifier and Property_List, in ascending order.
    bool BuildPropertyList(std::uint32_t objectIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                           BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;
    // An array from its stored value, else from the host: its size at index
    // 0 (CallbackGetPropertyUInt; a State_Text or IP_DNS_Server the host
    // does not serve is empty), then each element through the callback of its datatype. A
    // whole array of more elements than a decoded list takes is refused.
    bool BuildArrayProperty(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, bool useArrayIndex,
                            std::uint32_t arrayIndex, BACnetStackCallbackTable* callbacks,
                            BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value);
    // Present_Value of a commandable object: the first slot of its
    // Priority_Array that is not NULL, else its Relinquish_Default.
    bool BuildCommandablePresentValue(std::uint32_t objectIdentifier, BACnetStackCallbackTable* callbacks,
                                      BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value);
    // Current_Command_Priority: the first priority whose slot the host
    // reports not NULL, as an Unsigned; NULL when all 16 are.
    bool BuildCurrentCommandPriority(std::uint32_t objectIdentifier, BACnetStackCallbackTable* callbacks,
                                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value);
    // Energy_Meter of an Escalator or Lift: the Present_Value of the meter
    // that its Energy_Meter_Ref names on this device; from the host when it
    // names none or Energy_Meter_Ref is not enabled. A reference to another
    // device's meter, or a meter whose value cannot be read, is refused with
    // property/value-not-initialized: the stack does not make a value up.
    bool BuildLiftOrEscalatorEnergyMeter(std::uint32_t objectIdentifier, BACnetStackCallbackTable* callbacks,
                                         BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value);
    // FD_BBMD_Address of a Network Port from the host: the host type, the
    // port and then the IP address or the host name.
    bool BuildNetworkPortFdBbmdAddress(std::uint32_t portInstance, BACnetStackCallbackTable* callbacks,
                                       BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value);
    // MAC_Address of a Network Port by its network type: IPv4 address and
    // UDP port, the device instance of a virtual port, the MS/TP station
    // from the host, the VMAC of a BACnet/SC port.
    bool BuildNetworkPortMACAddress(std::uint32_t portInstance, BACnetStackCallbackTable* callbacks,
                                    BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value);
    // APDU_Length of a Network Port by its network type: 1476 or 480; false
    // with nothing recorded where the host must answer.
    bool BuildNetworkPortAPDULength(std::uint32_t portInstance, BACnetAbstractSyntaxType* value) const;

    // --- identifiers and writes through references -------------------------

    // One property that a Schedule or Timer writes.
    using PropertyReference = ObjectPropertyReferenceRecord;

    // Gives an object, or the device's own Device object, a new identifier
    // and moves what the device keeps under it (object list, overrides,
    // states, intrinsic-reporting records, the Network Port storage, stored
    // values). Refused (logged, nothing changed): a reserved instance, a
    // Device object that is not the device's own, another type, the same
    // instance for the Device, an object that is not there, an identifier
    // in use, a type the stack does not implement.
    bool UpdateObjectIdentifier(std::uint32_t oldObjectIdentifier, std::uint32_t newObjectIdentifier);
    // Writes `value` at `priority` to each reference of this device through
    // the property write path: what the stack holds, the host, the stored
    // value; to a reference of another device, as an external write of the
    // value's number (numeric datatypes only, kept until that device is
    // bound) when the device has its stack interface. True only when every
    // reference took the value; a reference that did not is logged.
    bool WriteValueToPropertyReferences(const std::vector<PropertyReference>& references, const BACnetObjectBase* value,
                                        std::uint8_t priority, BACnetStackCallbackTable* callbacks);
    // Replaces a value stored for the property, taking `value` over on
    // success; refused (logged, the value left to the caller) for a null or
    // invalid value or a property that has no stored value yet.
    bool SetStoredDBValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                          BACnetAbstractSyntaxType* value);

    // --- stored values -------------------------------------------------------

    // The value the stack stores for a property, or null.
    const BACnetAbstractSyntaxType* GetStoredDBValue(std::uint32_t objectIdentifier,
                                                     std::uint32_t propertyIdentifier) const override;
    // Replaces the stored value with `value`, taking it over; false (and the
    // value deleted) for a null value or an object that does not exist.
    bool SetStoredDBValueAndTakeOwnership(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                          BACnetAbstractSyntaxType* value) override;
    // The stored value, handed to the caller and no longer stored; null when
    // none is.
    std::unique_ptr<BACnetAbstractSyntaxType> TakeStoredDBValue(std::uint32_t objectIdentifier,
                                                                std::uint32_t propertyIdentifier);
    // Stores a valid value, taking it over; false, leaving it with the
    // caller, for a null or invalid value.
    bool AddValueToStoreInDB(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                             BACnetAbstractSyntaxType* value);

    // --- run-time state ------------------------------------------------------

    // The state the stack runs for an object of a type it implements,
    // replacing any earlier one; taken over on success. A state that is an
    // event-notification listener is registered as one. False for an object
    // that is not there or a null state.
    bool SetObjectStateAndTakeControl(std::uint32_t objectIdentifier, BACnetStackObjectState* state);
    BACnetStackObjectState* GetObjectState(std::uint32_t objectIdentifier) const;
    // The intrinsic-reporting record of an object, likewise.
    bool SetAlarmAndEventObjectAndTakeControl(std::uint32_t objectIdentifier, BACnetStackObjectState* record);
    BACnetStackObjectState* GetAlarmAndEventObject(std::uint32_t objectIdentifier) const;
    // Every intrinsic-reporting record, by ascending object identifier.
    const std::map<std::uint32_t, std::unique_ptr<BACnetStackObjectState>>& GetAlarmAndEventObjects() const {
        return alarmAndEventObjects_;
    }
    // Queues a record for evaluation at the next tick; an object queued
    // already keeps its entry. The queue does not own the record.
    void AddAlarmAndEventToPendingQueue(std::uint32_t objectIdentifier, BACnetStackObjectState* record);
    void RemoveAlarmAndEventFromPendingQueue(std::uint32_t objectIdentifier);
    const std::map<std::uint32_t, BACnetStackObjectState*>& GetAlarmAndEventPendingQueue() const {
        return alarmAndEventPendingQueue_;
    }
    // Objects whose Reliability is to be evaluated again at the next tick.
    void AddToPendingReliabilityQueue(std::uint32_t objectIdentifier);
    std::set<std::uint32_t> TakePendingReliabilityQueue();
    // The states offered every event notification (Event Log and
    // Notification Forwarder objects), not owned, each listed once; they
    // leave with their object.
    void RegisterEventNotificationListener(BACnetStackObjectState* listener);
    void UnregisterEventNotificationListener(BACnetStackObjectState* listener);
    const std::vector<BACnetStackObjectState*>& GetEventNotificationListeners() const {
        return eventNotificationListeners_;
    }
    // Deletes the object's intrinsic-reporting record with its entries in
    // the evaluation and reliability queues; false when it had no record.
    bool RemoveAlarmAndEventObject(std::uint32_t objectIdentifier);

    // --- run-time states by type ---------------------------------------------

    using ObjectStates = std::map<std::uint32_t, std::unique_ptr<BACnetStackObjectState>>;
    // A run of `ObjectStates`, walked with a range-for.
    struct ObjectStateRange {
        ObjectStates::const_iterator first;
        ObjectStates::const_iterator last;
        ObjectStates::const_iterator begin() const { return first; }
        ObjectStates::const_iterator end() const { return last; }
        bool empty() const { return first == last; }
    };
    // The run-time states of the objects of one type, in instance order.
    ObjectStateRange GetObjectStatesOfType(std::uint16_t objectType) const;

    // --- event-algorithm inputs ---------------------------------------------

    // A cleared log's record counts, for the BUFFER_READY algorithm of its
    // record; nothing without one.
    void ResetBufferReadyCounts(std::uint32_t objectIdentifier, std::uint32_t previousTotalRecordCount,
                                std::uint32_t currentTotalRecordCount);

    // --- deleted objects and list reads --------------------------------------

    // Destroys what the stack kept for a deleted object: its state, its
    // intrinsic-reporting record and its queue and listener entries.
    void FreeObjectState(std::uint32_t objectIdentifier);
    // What a list read (ReadRange) checks first: the object is there, has
    // the property, which is an array when an index is given and a list
    // when `mustBeList`; a refusal is logged and recorded when a container
    // is given.
    bool ObjectAndPropertyExists(std::uint16_t objectType, std::uint32_t instance, std::uint32_t propertyIdentifier,
                                 bool useArrayIndex, std::uint32_t arrayIndex, bool mustBeList,
                                 BACnetStackErrorContainer* errorContainer) const;

    // --- services ------------------------------------------------------------

    // Sets or clears bit `service` of Protocol_Services_Supported and
    // switches the Device object properties that go with it.
    bool SetServiceEnabled(std::uint32_t service, bool enabled);
    bool IsServiceEnabled(std::uint32_t service) const;
    // Whether the device offers the service of that choice; false (logged)
    // for a choice without a bit.
    bool IsConfirmedServiceSupported(std::uint32_t serviceChoice) const override;
    bool IsUnconfirmedServiceSupported(std::uint32_t serviceChoice) const override;

    // --- device values -------------------------------------------------------

    std::uint32_t GetDatabaseRevision() const { return databaseRevision_; }
    void IncrementDatabaseRevision() { ++databaseRevision_; }
    std::uint8_t GetSystemStatus() const { return systemStatus_; }
    std::uint32_t GetMaxSubscriptionLifetime() const { return maxSubscriptionLifetime_; }
    // The SubscribeCOV and SubscribeCOVProperty subscriptions of the device.
    BACnetStackActiveCOVSubscriptions& GetActiveCOVSubscriptions() { return activeCovSubscriptions_; }
    // Active_COV_Subscriptions: the live subscriptions, with the objects'
    // COV_Increment read through the host where one applies, encoded or one
    // object per entry.
    bool BuildActiveCovSubscriptions(
        BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value,
        BACnetStackActiveCOVSubscriptions::ListForm form = BACnetStackActiveCOVSubscriptions::ListForm::kEncoded);
    // The SubscribeCOVPropertyMultiple subscriptions of the device.
    BACnetStackActiveCOVMultipleSubscriptions& GetActiveCOVMultipleSubscriptions() {
        return activeCovMultipleSubscriptions_;
    }
    std::uint8_t GetSegmentationSupported() const override { return segmentation_.segmentationSupported; }
    std::uint32_t GetMaxSegmentsAccepted() const override { return segmentation_.maxSegmentsAccepted; }
    std::uint32_t GetApduSegmentTimeout() const override { return segmentation_.apduSegmentTimeout; }
    std::uint8_t GetProposedWindowSize() const override { return segmentation_.proposedWindowSize; }
    std::uint8_t GetActualWindowSize() const override { return segmentation_.actualWindowSize; }
    std::uint8_t GetMaxSegmentsToSend() const override { return segmentation_.maxSegmentsToSend; }
    void SetSegmentationSettings(const SegmentationSettings& settings) { segmentation_ = settings; }
    // The device's own value of an option, else the default; kNoValue when
    // neither has one.
    std::uint32_t GetOption(std::uint32_t key) const;

    // The remote devices this device reaches by instance, and where they are.
    DABTable& GetAddressBindingTable() { return addressBindings_; }
    const DABTable& GetAddressBindingTable() const { return addressBindings_; }

    // The interface through which the stack's code issues client requests
    // for this device; set on the main device.
    void SetStackInterface(BACnetDeviceStackInterface* stackInterface) { stackInterface_ = stackInterface; }
    BACnetDeviceStackInterface* GetStackInterface() const { return stackInterface_; }
    // A change of a property of a local object to the stack's value-change
    // entry; nothing without the stack interface or for a property the
    // object does not have enabled.
    void ReportValueChange(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier);
    // The system seconds a command of an object whose state tracks its
    // commands is tracked at: the host's system time less UTC_Offset
    // minutes when the writer's source is given and the host gives the
    // time, else 0.
    std::uint64_t GetCommandTime(BACnetStackCallbackTable* callbacks, const BACnetValueSource* writeSource);

    // --- network ports -------------------------------------------------------

    // The physical router's routing table as the Network Port objects show
    // it: the number of routes and whether the router is active; each port
    // shows Routing_Table while it is.
    void SetRoutingTable(std::size_t routeCount, bool routerActive);
    // The router's routes as the Routing_Table of every Network Port whose
    // data link does not keep its own (all but the BACnet/SC ports).
    void SetNetworkPortRoutingEntries(const std::vector<BACnetRouterEntry>& entries);
    std::size_t GetRoutingTableSize() const { return routeCount_; }
    bool IsRouterActive() const { return routerActive_; }

    // Appends the instances of the device's objects of that type, in
    // ascending order; true.
    bool GetObjectInstancesOfObjectType(std::uint16_t objectType, std::vector<std::uint32_t>& instances) const override;
    // The highest instance of the type, 0 when there is none; false
    // (logged) without a place for it.
    bool GetHighestObjectInstanceOfObjectType(std::uint16_t objectType, std::uint32_t* instance) const;
    // The Device object's Local_Date as the host or the stored value gives
    // it: the full year, month, day and weekday (0 Monday to 6 Sunday,
    // computed when the date leaves it unspecified). False when it cannot be
    // read or leaves the year, month or day unspecified.
    bool GetLocalDate(BACnetStackCallbackTable* callbacks, std::uint16_t* year, std::uint8_t* month, std::uint8_t* day,
                      std::uint8_t* weekday);
    // The Device object's Local_Time in hundredths of a second since
    // midnight; false when it cannot be read.
    bool ReadLocalTimeOfDay(BACnetStackCallbackTable* callbacks, std::uint32_t& timeOfDay);
    // Minutes between local time and UTC, positive west of UTC and negative
    // east of it: UTC_Offset when enabled and readable (else 0), 60 less
    // while Daylight_Savings_Status reads TRUE; 0 without callbacks.
    std::int32_t GetUtcOffset(BACnetStackCallbackTable* callbacks);
    // Appends the 6-octet B/IP address of a BACnet/IP Network Port at
    // protocol level bacnet-application: IP_Address, then
    // BACnet_IP_UDP_Port high octet first. False for another port or a read
    // that fails (its refusal recorded in `errorContainer`).
    bool GetNetworkPortMacAddress(std::uint32_t networkPortInstance, BACnetStackCallbackTable* callbacks,
                                  BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value);
    // The settings of Network Port `instance`, or null.
    BACnetStackNetworkPortBase* GetNetworkPort(std::uint32_t instance) const override;
    // Whether a secure-connect Network Port has Out_Of_Service stored TRUE;
    // kept as values are stored, so asking costs nothing.
    bool IsAnySCNetworkPortOutOfService() const { return !scPortsOutOfService_.empty(); }
    // The Network Port through which a message came: the only one when the
    // device has one, else the first of the message's network type.
    bool GetNetworkPortObjectInstanceFromNetworkParameters(const BACnetNetworkParameters* networkParameters,
                                                           const BACnetStackCallbackTable* callbacks,
                                                           std::uint32_t* instance) const override;

    // A foreign-device registration ran out: the first BACnet/IP port at
    // protocol level bacnet-application goes back to BACnet/IP mode normal.
    // False (logged) when there is none.
    bool ResetNetworkPortForeignDeviceProperties() override;

    // Create the settings of Network Port `instance` for its network type
    // and enable the property set of its type and protocol level; true
    // without change when the port has them already. Nothing enters the
    // store when a step fails; the properties enabled before stay until the
    // object is deleted.
    bool EnableNetworkPortEthernetProperties(std::uint32_t instance, std::uint32_t protocolLevel,
                                             std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                             std::uint32_t referencePort);
    bool EnableNetworkPortVirtualProperties(std::uint32_t instance, std::uint32_t protocolLevel,
                                            std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                            std::uint32_t referencePort);
    bool EnableNetworkPortMSTPProperties(std::uint32_t instance, std::uint32_t protocolLevel,
                                         std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                         std::uint32_t referencePort);
    bool EnableNetworkPortIPv4Properties(std::uint32_t instance, std::uint32_t protocolLevel,
                                         std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                         std::uint32_t referencePort);
    bool EnableNetworkPortSecureConnectProperties(std::uint32_t instance, std::uint32_t protocolLevel,
                                                  std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                                  std::uint32_t referencePort);
    // A write of a Network Port property the stack takes itself: true
    // written; false with the refusal in `error`; false with `error` clear
    // when the property is not the stack's to write. Max_Info_Frames,
    // Max_Master and FD_Subscription_Lifetime go to the host after a range
    // check, FD_BBMD_Address as its host (element 1) and port (element 2);
    // Network_Number and the BACnet/SC connection settings wait in the
    // port's storage for ReinitializeDevice; Command runs the command.
    bool SetNetworkPortProperty(std::uint32_t networkPortInstance, std::uint32_t propertyIdentifier, bool useArrayIndex,
                                std::uint32_t arrayIndex, const BACnetAbstractSyntaxType* value,
                                BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* error);
    bool SetNetworkPortFdBbmdAddress(std::uint32_t networkPortInstance, BACnetStackCallbackTable* callbacks,
                                     BACnetStackErrorContainer* error, const BACnetAbstractSyntaxType* value);
    // A host's refusal of a write: an abort for abort-other, the code with
    // its class for another code, property/write-access-denied when the
    // host left the code at success.
    static void SetNetworkPortPropertyError(BACnetStackErrorContainer* error, std::uint32_t callbackErrorCode);
    // After a successful foreign-device registration: the first BACnet/IP
    // port at protocol level bacnet-application switches to BACnet IP mode
    // foreign.
    bool EnableNetworkPortForeignDeviceProperties(const BACnetStackCallbackTable* callbacks) override;

    // --- device loop ---------------------------------------------------------

    // One pass of the device's periodic work at system time `currentTime`
    // (seconds): the time since the last pass (from the host's millisecond
    // clock when it has one; 0 on the first pass and when a clock went
    // back), the states of the types with time-driven behaviour, then the
    // end of a backup or restore that outlived its failure timer (measured
    // on the millisecond clock when the host has one). The logs
    // whose record count changed are appended to `changedLogs` when given.
    void Loop(std::uint64_t currentTime, BACnetStackCallbackTable* callbacks,
              std::vector<BACnetChangedLog>* changedLogs, BACnetDataLinkLayer* dataLinkLayer);
    // The elapsed time the last pass measured, milliseconds.
    std::uint64_t GetLoopElapsedMilliseconds() const { return loopElapsedMilliseconds_; }
    // The loop's clock: the sum of the passes' elapsed times, milliseconds.
    std::uint64_t GetLoopClockMilliseconds() const { return loopClockMilliseconds_; }

    // The loop steps the state of an object of a stepped type (one with a
    // step rank in the device's object type table) only when it is due; a step removes
    // the state from the queue, and a state that is to run again is armed
    // anew, by its step or by whatever changes it. A state is due when it
    // is set, and every stepped state becomes due when the host's system
    // time jumps. Each call replaces an earlier due time; none steps a state
    // of another type or of an object that has no state.
    // Due in the next pass in which time moves.
    void SetObjectStateDueNow(std::uint32_t objectIdentifier);
    // Due `milliseconds` after the loop clock's present reading.
    void SetObjectStateDueAfter(std::uint32_t objectIdentifier, std::uint64_t milliseconds);
    // Due in the first pass whose system time is `systemTime` (seconds) or later.
    void SetObjectStateDueAtSystemTime(std::uint32_t objectIdentifier, std::uint64_t systemTime);
    // Not due until armed again.
    void ClearObjectStateDue(std::uint32_t objectIdentifier);
    // The loop clock's reading at which the state is due, if it is armed.
    std::optional<std::uint64_t> GetObjectStateDueTime(std::uint32_t objectIdentifier) const;
    // Local time less system time, in seconds, as a pass of the loop saw it:
    // `lead` noted, the lead noted before returned (none before the first,
    // and after Reset).
    std::optional<std::int64_t> NoteLocalClockLead(std::int64_t lead) { return std::exchange(localClockLead_, lead); }
    // The system time (seconds) the last pass was handed; 0 before the first.
    std::uint64_t GetLoopSystemTime() const { return lastLoopTime_; }

    // --- DeviceCommunicationControl ------------------------------------------

    bool IsDeviceCommunicationDisabled() const override { return (dccFlags_ & kDccDisabled) != 0; }
    bool IsDeviceCommunicationInitiationDisabled() const override { return (dccFlags_ & kDccInitiationDisabled) != 0; }
    // System time in seconds at which the state ends; 0 for none.
    std::uint64_t GetDeviceCommunicationControlEndTime() const override { return dccEndTime_; }
    // A DeviceCommunicationControl choice (BACnetEnableDisable): enable
    // clears both flags and the end time; disable and disableInitiation set
    // their flag alone with the end time.
    bool SetDeviceCommunicationControl(std::uint8_t enableDisable, std::uint64_t endTime) override;

    // --- backup and restore, system status ------------------------------------

    // Backup_And_Restore_State (BACnetBackupState); idle at first.
    std::uint8_t GetBackupAndRestoreState() const { return backupAndRestoreState_; }
    // 0 (idle) to 6 (restore-failure); another value is refused (logged).
    bool SetBackupAndRestoreState(std::uint8_t state);
    // Back to idle, without a failure timer.
    void ResetBackupAndRestoreState();
    // Backup_Failure_Timeout in seconds; 0 at first.
    std::uint16_t GetBackupFailureTimeout() const { return backupFailureTimeout_; }
    void SetBackupFailureTimeout(std::uint16_t seconds) { backupFailureTimeout_ = seconds; }
    // The system time in seconds at which a stalled backup or restore is to
    // end; 0 for none. Stored without a check.
    std::uint64_t GetBackupAndRestoreFailureTimer() const { return backupAndRestoreTimerExpiry_; }
    void SetBackupAndRestoreFailureTimer(std::uint64_t expiry) { backupAndRestoreTimerExpiry_ = expiry; }
    // While Backup_And_Restore_State is one of `activeStates`, an access to
    // one of the configuration files restarts the failure timer at the
    // host's time plus Backup_Failure_Timeout; without the host's clock
    // nothing changes.
    void RestartFailureTimerOnConfigurationFileAccess(std::uint32_t objectIdentifier,
                                                      const BACnetStackCallbackTable* callbacks,
                                                      std::initializer_list<std::uint8_t> activeStates);
    // The durations a backup or restore announces, in seconds, and
    // Last_Restore_Time as system time in seconds; all 0 at first.
    struct BackupAndRestoreTimes {
        std::uint16_t backupPreparationTime = 0;
        std::uint16_t restorePreparationTime = 0;
        std::uint16_t restoreCompletionTime = 0;
        std::uint64_t lastRestoreTime = 0;
    };
    const BackupAndRestoreTimes& GetBackupAndRestoreTimes() const { return backupAndRestoreTimes_; }
    void SetBackupAndRestoreTimes(const BackupAndRestoreTimes& times) { backupAndRestoreTimes_ = times; }
    // System_Status (BACnetDeviceStatus), 0 (operational) to 5
    // (backup-in-progress); another value is refused (logged).
    bool SetSystemStatus(std::uint8_t status);

    // --- pending Network Port changes ----------------------------------------

    // The ReinitializeDevice service asks, for warmstart and activate-changes,
    // whether the pending network numbers of the Network Port objects may
    // take effect, and after the host accepted makes the pending Network
    // Port settings (network numbers, then BACnet/SC settings) take effect;
    // a BACnet/SC port whose settings changed is restarted. Other states
    // pass.
    //
    // A pending number is admitted only when it cannot clash with the
    // virtual router's networks, the physical router's ports or the other
    // ports, and the host must confirm each. A refusal leaves every port as
    // it was and gives the host back the numbers it had confirmed; so does
    // a failure after the host confirmed them, and the activation fails.
    bool CheckPendingNetworkNumbers(std::uint8_t reinitializedState, const BACnetStackCallbackTable* callbacks) const;
    bool ApplyPendingNetworkPortChanges(std::uint8_t reinitializedState, const BACnetStackCallbackTable* callbacks);
    bool ApplyPendingSecureConnectNetworkPortChanges(std::uint8_t reinitializedState,
                                                     const BACnetStackCallbackTable* callbacks);
    // After a write of File object `fileInstance`'s content: marks
    // Changes_Pending on each BACnet/SC Network Port whose current
    // certificate settings name that file (a port with changes pending keeps
    // its restore point). True also when no port does.
    bool MarkSCNetworkPortsChangesPendingForFile(std::uint32_t fileInstance);

private:
    static constexpr std::uint8_t kDccDisabled = 0x01;

    // The rows of GetGeneratedPropertyValue for the device's own Device
    // object and for a Network Port: none when the stack does not hold the
    // property, else the answer.
    // A value that may be stored: there and valid; the refusal is logged at
    // `site`.
    static bool IsValueToStore(const BACnetAbstractSyntaxType* value, BACnetLogSite site);
    // Stores `value`, taken over, and follows what the device derives from it.
    bool KeepStoredValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                         BACnetAbstractSyntaxType* value);
    // Gives the first IPv4 or IPv6 port at protocol level bacnet-application,
    // in ascending instance order, BACnet/IP mode `mode` (named `modeName`
    // in the refusal); the ports passed over are noted at `site` (FYI), and
    // none found is logged. Entries without storage are dropped on the way.
    bool SetForeignDevicePortIpMode(std::uint8_t mode, const char* modeName, BACnetLogSite site);
    // Moves what the device keeps under one object identifier to another.
    void MoveObjectIdentifier(std::uint32_t oldObjectIdentifier, std::uint32_t newObjectIdentifier);
    // The rows of SetGeneratedPropertyValue for Object_Identifier and for
    // the properties every object type shares.
    bool SetObjectIdentifierValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, bool useArrayIndex,
                                  std::uint32_t arrayIndex, const BACnetAbstractSyntaxType* value,
                                  BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer);
    bool SetCommonPropertyValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                const BACnetAbstractSyntaxType* value, BACnetStackErrorContainer* errorContainer);
    std::optional<bool> GetDeviceObjectValue(std::uint32_t propertyIdentifier, bool useArrayIndex,
                                             std::uint32_t arrayIndex, BACnetStackCallbackTable* callbacks,
                                             BACnetStackErrorContainer* errorContainer,
                                             BACnetAbstractSyntaxType* value) const;
    std::optional<bool> GetNetworkPortValue(std::uint32_t portInstance, std::uint32_t propertyIdentifier,
                                            bool useArrayIndex, std::uint32_t arrayIndex,
                                            BACnetStackCallbackTable* callbacks,
                                            BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value);
    // Status_Flags from the object's state; when that cannot be read, the
    // host's bit string of exactly four bits, else the host's refusal or the
    // refusal of the object's state.
    bool GetStatusFlagsValue(std::uint32_t objectIdentifier, BACnetStackCallbackTable* callbacks,
                             BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value);
    static constexpr std::uint8_t kDccInitiationDisabled = 0x02;

    // Follows a stored Out_Of_Service of a secure-connect Network Port.
    void NoteStoredValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier);
    // What every Enable...Properties does; `storage` names the kind of port
    // in its refusals and `checkReferencePort` whether a physical protocol
    // level needs the reference port 4194303.
    bool EnableNetworkPort(std::uint32_t instance, std::uint8_t networkType, std::uint32_t protocolLevel,
                           std::uint16_t networkNumber, std::uint8_t networkNumberQuality, std::uint32_t referencePort,
                           BACnetLogSite site, const char* storage, bool checkReferencePort);
    // What one pass of the loop hands its steps.
    using LoopPass = BACnetDeviceLoopPass;
    // The steps of the stepped types, one due state each, which the types'
    // behaviours call.
    // Runs every state due at the loop clock's reading, in the table's type
    // order and then by instance.
    void StepDueObjectStates(const LoopPass& pass);
    // After the host's clock jumped: every stepped state is due.
    void SetEveryObjectStateDue();
    // A backup or restore whose failure timer lies before `monotonicTime`:
    // completed (a restore as aborted) through the host, back to idle.
    void EndStalledBackupOrRestore(std::uint64_t monotonicTime, BACnetStackCallbackTable* callbacks);
    // A Network Port with a pending network number, as the activation
    // collects it, and how far the activation got with it.
    struct PendingNetworkNumber {
        std::uint32_t instance = 0;
        BACnetStackNetworkPortBase* port = nullptr;
        std::uint16_t current = 0;
        std::uint8_t currentQuality = 0;
        std::uint16_t pending = 0;
        // Its current network is a port of the physical router.
        bool routerPort = false;
        bool virtualMoved = false;
        bool routerMoved = false;
        bool applied = false;
    };
    struct Routers {
        BACnetPhysicalRouter* physicalRouter = nullptr;
        BACnetVirtualRouter* virtualRouter = nullptr;
    };
    // The stack's routers; none without the stack interface.
    Routers GetRouters() const;
    // The ports with a pending network number, in ascending instance order,
    // when every number is admissible; false (logged) at the first clash.
    bool CollectAdmissiblePendingNetworkNumbers(std::uint8_t reinitializedState,
                                                const BACnetStackCallbackTable* callbacks,
                                                std::vector<PendingNetworkNumber>& entries) const;
    bool TellHostNetworkNumber(const BACnetStackCallbackTable* callbacks, std::uint32_t instance,
                               std::uint16_t networkNumber, std::uint32_t* errorCode) const;
    // The first `confirmed` entries' current numbers, told to the host again.
    void GiveBackNetworkNumbers(const BACnetStackCallbackTable* callbacks,
                                const std::vector<PendingNetworkNumber>& entries, std::size_t confirmed) const;
    // Undoes what entries 0 to `failed` applied and gives the host back every
    // current number; false.
    bool RollBackNetworkNumbers(const BACnetStackCallbackTable* callbacks, std::vector<PendingNetworkNumber>& entries,
                                std::size_t failed);
    // One reference of WriteValueToPropertyReferences to another device.
    bool WriteValueToRemoteReference(const PropertyReference& reference, const BACnetObjectBase* value,
                                     std::uint8_t priority);
    // One write of SetNetworkPortProperty.
    struct PortWrite {
        std::uint32_t instance;
        std::uint32_t property;
        bool useArrayIndex;
        std::uint32_t arrayIndex;
        const BACnetAbstractSyntaxType* value;
        BACnetStackCallbackTable* callbacks;
        BACnetStackErrorContainer* error;
    };
    // An UNSIGNED within [low, high] handed to the host.
    bool SetNetworkPortUnsigned(const PortWrite& write, std::uint32_t low, std::uint32_t high, const char* name);
    // The written port's settings; null, with object/unknown-object, when
    // it has none.
    BACnetStackNetworkPortBase* FindWrittenPort(const PortWrite& write) const;
    bool SetPendingNetworkNumber(const PortWrite& write);
    bool RunNetworkPortCommand(const PortWrite& write);
    bool SetPendingSCSetting(const PortWrite& write);
    // Whether the host lets the stack act on the write: take a pending
    // value or run a command (true without its callback); a refusal is
    // recorded.
    bool HostTakesWrite(const PortWrite& write) const;
    // Records write-access-denied for TRUE written to Out_Of_Service of a
    // BACnet/SC port whose hub function is enabled; false either way, so
    // that any other value goes on to the host and the stored values.
    bool RefuseHubFunctionPortOutOfService(const PortWrite& write) const;
    // The write into the port's pending copy; false with the refusal
    // recorded.
    static bool WriteSCSetting(BACnetStackNetworkPortSC& port, const PortWrite& write);
    static bool SetSCUnsignedSetting(BACnetStackNetworkPortSC& port, std::uint32_t property, std::uint16_t value);
    // The properties of the type and level, enabled and made writable in
    // table order; false (logged at `site`) at the first that fails.
    bool EnablePortPropertySet(std::uint32_t object, std::uint8_t networkType, std::uint32_t protocolLevel,
                               BACnetLogSite site);
    // The required or the optional properties the overrides of the object
    // and its type enable.
    void AddOverriddenProperties(std::uint32_t objectIdentifier, bool required,
                                 std::set<std::uint32_t>& properties) const;
    BACnetDBObject* FindObjectSetting(std::uint32_t objectIdentifier);
    bool SetPropertyFlag(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, BACnetDBObject::Flag flag,
                         bool value, BACnetLogSite site);
    const BACnetStackObjectSetting* FindObjectTypeSetting(std::uint16_t objectType) const;

    std::uint32_t deviceInstance_ = 0;
    const BACnetDBPropertyAccess& propertyAccess_;
    BACnetDBObjectList objectList_;
    BACnetDeviceStackInterface* stackInterface_ = nullptr;
    std::unordered_map<std::uint32_t, BACnetDBObject> objectSettings_;
    BACnetStackStoredDBObjectPropertyValues storedValues_;
    std::unordered_map<std::uint16_t, BACnetStackObjectSetting> objectTypeSettings_;
    const BACnetObjectTypeTable& objectTypes_;
    const BACnetStackDeviceOptions* defaultOptions_ = nullptr;
    BACnetStackDeviceOptions options_{false};
    std::bitset<kServiceCount> servicesSupported_;
    std::uint32_t databaseRevision_ = 0;
    std::uint8_t systemStatus_ = BACnetDeviceStatus::kOperational;
    std::uint32_t maxSubscriptionLifetime_ = kDefaultMaxSubscriptionLifetime;
    BACnetStackActiveCOVSubscriptions activeCovSubscriptions_;
    BACnetStackActiveCOVMultipleSubscriptions activeCovMultipleSubscriptions_;
    std::uint8_t dccFlags_ = 0;
    std::uint64_t dccEndTime_ = 0;
    std::uint8_t backupAndRestoreState_ = BACnetBackupState::kIdle;
    std::uint16_t backupFailureTimeout_ = 0;
    std::uint64_t backupAndRestoreTimerExpiry_ = 0;
    BackupAndRestoreTimes backupAndRestoreTimes_;
    std::map<std::uint32_t, std::unique_ptr<BACnetStackNetworkPortBase>> networkPorts_;
    std::set<std::uint32_t> scPortsOutOfService_;
    // By packed identifier, so that each type's states stand together in
    // ascending instance order.
    std::map<std::uint32_t, std::unique_ptr<BACnetStackObjectState>> objectStates_;
    std::map<std::uint32_t, std::unique_ptr<BACnetStackObjectState>> alarmAndEventObjects_;
    std::map<std::uint32_t, BACnetStackObjectState*> alarmAndEventPendingQueue_;
    std::set<std::uint32_t> pendingReliabilityObjects_;
    std::vector<BACnetStackObjectState*> eventNotificationListeners_;
    SegmentationSettings segmentation_;
    DABTable addressBindings_;
    std::vector<std::uint32_t> configurationFiles_;
    std::size_t routeCount_ = 0;
    bool routerActive_ = false;
    // The ports changed since the routing table was last shown on them.
    bool routingTableStale_ = true;
    // The loop's clock, from its first pass until Reset.
    bool loopStarted_ = false;
    std::uint64_t lastLoopMilliseconds_ = 0;
    std::uint64_t lastLoopTime_ = 0;
    std::uint64_t loopElapsedMilliseconds_ = 0;
    std::uint64_t loopClockMilliseconds_ = 0;
    // The system time the loop saw last begin, and the loop clock then: due
    // times in system time count from that second's start.
    std::uint64_t loopSecondStart_ = 0;
    std::uint64_t loopSecondStartClock_ = 0;
    // Local time less system time, in seconds, at the loop's last look;
    // none before the first.
    std::optional<std::int64_t> localClockLead_;
    // The due queue: (loop clock reading, object identifier), and each armed
    // state's reading; the batch one pass runs, kept for its capacity.
    std::set<std::pair<std::uint64_t, std::uint32_t>> dueObjectStates_;
    std::unordered_map<std::uint32_t, std::uint64_t> objectStateDueTimes_;
    std::vector<std::uint64_t> dueBatch_;
};

}  // namespace ZyrBACnetStack
