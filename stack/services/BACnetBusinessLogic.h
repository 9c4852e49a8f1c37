#pragma once

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetPropertyDatatype.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetDBDevice;
class BACnetDBPropertyProfile;
class BACnetDataLink;
class BACnetDataLinkIPv4;
class BACnetDataLinkLayer;
class BACnetDeviceStackInterface;
class BACnetNetworkParameters;
class BACnetObjectBase;
class BACnetPDU;
class BACnetPacket;
class BACnetStackCOVSubscription;
class BACnetStackErrorContainer;
class BACnetValueSource;

// The application layer's dispatcher and property access: static operations
// only, which keep nothing between calls. Every call is given what it works
// on: the host's callback table, the device, the packets, the error container.
//
// - Dispatch: a received, complete APDU goes by PDU type to the service
//   processors; a refusal they record becomes the Error, Reject or Abort
//   answer, which leaves through the receiving data link.
// - Reads of a local object's property, from the first source that answers:
//   the values the device generates, the host's property callbacks (by the
//   property's datatype), the value the stack stored after a write, and a
//   default of the property's datatype.
// - Writes, checked in a fixed order (writability and out of service,
//   datatype, NULL, Object_Name and Object_Identifier uniqueness, priority,
//   value ranges) and offered to the device, then the host, then kept in the
//   stack's stored values where a read answers them; a write that no source
//   would read back is refused. A commandable Present_Value is written at
//   priorities 1 to 16 but 6, in service or not.
// - Priority arrays read slot by slot from the host.
//
// The host's property callbacks get an error code preset to success (84); a
// refusal that leaves 56 (abort-other) is answered with an Abort (other), one
// that leaves any other code but 84 with an Error of that code, and one that
// leaves 84 refused without a reason.
//
// The datatype look-ups of the property profiles (GetDatatype,
// GetPropertyValueDatatype) come from the value library.
class BACnetBusinessLogic : public BACnetPropertyDatatype {
    BACNET_LOG_CLASS(BACnetBusinessLogic)
public:
    BACnetBusinessLogic() = delete;

    // The capacity of the buffers the host fills with an octet string, a
    // character string or a bit string.
    static constexpr std::uint32_t kCallbackBufferCapacity = BACnetDBDevice::kCallbackBufferCapacity;
    // The priorities of a commandable property, 1 to 16.
    static constexpr std::uint8_t kPriorityCount = BACnetDBDevice::kPriorityCount;
    // The priority a write without one is given for a commandable property.
    static constexpr std::uint8_t kLowestPriority = 16;
    // The priority of minimum on and off times, which no write takes.
    static constexpr std::uint8_t kMinimumOnOffPriority = 6;

    // --- received APDUs --------------------------------------------------

    // One complete APDU received by `dataLink` for `device`. A confirmed
    // request received as a broadcast is dropped; otherwise confirmed and
    // unconfirmed requests go to their processors and the answer (or the
    // Error, Reject or Abort built from the refusal of a confirmed request)
    // is placed into `outgoingPacket` and handed to the data link: requests
    // are sent directly, every other answer through the responding
    // transaction state machine. A refused unconfirmed request gets no
    // answer. Answers to this stack's own requests go to the client-side
    // processors. `networkParameters` addresses the answer.
    static void ProcessMessage(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                               BACnetPacket* incomingPacket, BACnetDataLink* dataLink,
                               BACnetNetworkParameters* networkParameters, BACnetPacket* outgoingPacket);
    // Whether a received message came as a broadcast: a BACnet/IP
    // Original-Broadcast-NPDU, a global destination network (DNET 65535) or
    // the record's broadcast flag. False (logged) for a packet that is not valid.
    static bool IsPacketBroadcasted(const BACnetPacket* packet, const BACnetNetworkParameters* networkParameters);
    // The answer to a refused confirmed request, owned by the caller: a
    // Reject or an Abort (server) with the container's reason, or an Error
    // for `serviceChoice` (a ChangeList-Error, with the first failed element
    // or 0, for AddListElement and RemoveListElement); all carry `invokeId`.
    // Null when the container holds no refusal or memory runs out.
    static BACnetPDU* CreateErrorPDU(const BACnetStackErrorContainer* errorContainer, std::uint32_t serviceChoice,
                                     std::uint8_t invokeId);
    // The largest APDU an answer to the peer may use: the least of the
    // device's Max_APDU_Length_Accepted, the network's limit and the peer's
    // max-APDU code. 0 (logged) when one of them is unknown.
    static std::uint32_t GetMaxAPDULength(BACnetDBDevice* device, BACnetStackCallbackTable* callbacks,
                                          std::uint8_t networkType, std::uint8_t peerMaxApduCode);
    // The largest APDU the network type carries; 0 (logged) for an unknown
    // type.
    static std::uint32_t GetNetworkMaxAPDULength(std::uint8_t networkType);

    // --- reading properties ----------------------------------------------

    // Reads a property of a local object into `value` (a list or an array as
    // one object per element). False with the refusal in `errorContainer`,
    // or with nothing recorded when no source has a value. `dataLink` is the
    // one a request came through, or null.
    static bool GetProperty(BACnetDBDevice* device, std::uint16_t objectType, std::uint32_t objectInstance,
                            std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                            BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer,
                            BACnetAbstractSyntaxType* value, BACnetDataLink* dataLink);
    // --- Network Port properties a BACnet/IP data link holds ---------------
    // The BACnet/IP data link of a Network Port: the one a request came
    // through when it serves that port (or none), else the one bound to it.
    static BACnetDataLinkIPv4* FindNetworkPortDataLink(BACnetDBDevice* device, std::uint32_t networkPortInstance,
                                                       BACnetDataLink* dataLink);
    // The data link when it is registered as a foreign device for this
    // Network Port (or for none), else null.
    static BACnetDataLinkIPv4* FindForeignDeviceDataLink(BACnetDataLinkIPv4* dataLink, std::uint32_t deviceInstance,
                                                         std::uint32_t networkPortInstance);
    // BBMD_Broadcast_Distribution_Table and BBMD_Foreign_Device_Table from
    // the data link's BBMD; false with nothing recorded when it is no BBMD.
    static bool BuildNetworkPortBbmdBroadcastDistributionTable(const BACnetDataLinkIPv4* dataLink,
                                                               BACnetStackErrorContainer* errorContainer,
                                                               BACnetAbstractSyntaxType* value);
    static bool BuildNetworkPortBbmdForeignDeviceTable(const BACnetDataLinkIPv4* dataLink,
                                                       BACnetStackErrorContainer* errorContainer,
                                                       BACnetAbstractSyntaxType* value);
    // The Network Port hooks of a read: BBMD_Accept_FD_Registrations and the
    // two tables from the port's BACnet/IP data link, FD_BBMD_Address from
    // its registration. `answered` tells whether the read ends here (with
    // the result, or with the refusal recorded).
    static bool GetNetworkPortDataLinkProperty(BACnetDBDevice* device, std::uint32_t networkPortInstance,
                                               std::uint32_t propertyIdentifier,
                                               BACnetStackErrorContainer* errorContainer,
                                               BACnetAbstractSyntaxType* value, BACnetDataLink* dataLink,
                                               bool* answered);
    // FD_Subscription_Lifetime of a port registered as a foreign device.
    static bool GetForeignDeviceSubscriptionLifetime(BACnetDBDevice* device, std::uint32_t networkPortInstance,
                                                     BACnetStackErrorContainer* errorContainer,
                                                     BACnetAbstractSyntaxType* value, BACnetDataLink* dataLink,
                                                     bool* answered);
    // A write of BBMD_Broadcast_Distribution_Table: the whole list replaces
    // the table, or, refused, leaves it in force. It must keep this BBMD's
    // own entry. False with nothing recorded for any other property and
    // while the data link is no BBMD.
    static bool SetGeneratedBBMDPropertyValueToDataLink(BACnetDataLinkIPv4* dataLink, std::uint32_t objectIdentifier,
                                                        std::uint32_t propertyIdentifier,
                                                        BACnetStackErrorContainer* errorContainer,
                                                        const BACnetAbstractSyntaxType* value);

    // The host's part of a read, by the profile's datatype. False when no
    // callback gave a value; `refused` then tells whether one was asked and
    // said no, with its error code in `errorCode`, and `listFailed` whether
    // the list callback failed.
    static bool GetValueUsingCallbacks(const BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                       std::uint32_t propertyIdentifier, bool useArrayIndex,
                                       std::uint32_t arrayIndex, const BACnetDBPropertyProfile& profile,
                                       const BACnetStackCallbackTable* callbacks, BACnetAbstractSyntaxType* value,
                                       bool* listFailed, bool* refused, std::uint32_t* errorCode);
    // --- lift and elevator-group properties held by the host ---------------
    // Landing_Calls (a list) and Landing_Call_Control of an Elevator Group,
    // element by element through the host's landing-call-status callback.
    // False for any other property; `failed` set when the host refused
    // part-way through a list or a value could not be kept.
    static bool UseCallbackGetElevatorGroupProperty(const BACnetStackCallbackTable* callbacks,
                                                    std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                                    std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                    std::uint32_t arrayIndex, BACnetAbstractSyntaxType* value,
                                                    bool* failed);
    // Assigned_Landing_Calls, Landing_Door_Status and Registered_Car_Call of
    // a Lift: the array element `arrayIndex`, its entries one per call until
    // the host reports no more; a refusal of the first entry is an empty
    // element. False for any other property, `failed` as above.
    static bool UseCallbackGetLiftProperty(const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance,
                                           std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                           bool useArrayIndex, std::uint32_t arrayIndex,
                                           BACnetAbstractSyntaxType* value, bool* failed);
    // A Landing_Call_Control write of an Elevator Group through the host's
    // CallbackSetSpecificProperty: true when written, false with `errorCode`
    // set when refused; none for any other write, which goes the ordinary
    // write path.
    static std::optional<bool> UseCallbackSetSpecificProperty(
        const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
        std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
        const BACnetAbstractSyntaxType* value, std::uint32_t* errorCode);

    // One value of a property read without array index.
    static bool GetPropertyBool(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, bool* value);
    static bool GetPropertyEnum(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                std::uint32_t* value);
    static bool GetPropertyInt(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                               std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, std::int32_t* value);
    static bool GetPropertyUInt(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                std::uint32_t* value);

    // Status_Flags of a standard object from its Event_State, Reliability
    // and Out_Of_Service (in-alarm, fault, overridden, out-of-service). A
    // failed read records value-not-initialized when a container is given.
    static bool GetStatusFlags(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                               BACnetStackCallbackTable* callbacks, BACnetAbstractSyntaxType* value,
                               BACnetStackErrorContainer* errorContainer);
    // Whether the property is written at a priority: only Present_Value, of
    // the object types that are always commandable and of those that are
    // when their Priority_Array and Relinquish_Default are enabled.
    static bool IsPropertyCommandable(const BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                      std::uint32_t propertyIdentifier);

    // The identifier of the first object of the device's object list whose
    // Object_Name is exactly `name`; none (logged) when no object has it.
    static std::optional<std::uint32_t> GetObjectByName(BACnetDBDevice* device, BACnetStackCallbackTable* callbacks,
                                                        std::string_view name);

    // --- change of value -------------------------------------------------

    // Whether a change of this property of an object of this type moves the
    // object's Status_Flags.
    static bool MovesStatusFlags(std::uint16_t objectType, std::uint32_t propertyIdentifier);
    // What CheckForChangeOfValue answers.
    enum class CovCheck : std::uint8_t { kKeep, kRemove, kError };

    // After (object, property) of `device` changed: runs the change test of
    // every subscription of that property (and, after a change of what
    // Status_Flags follow, of every other subscribed property of the
    // object; otherwise of its Value_Source subscriptions) and notifies the
    // subscribers that saw a change; expired ones are removed. Found by
    // index; an object without subscriptions costs one look-up.
    static void UpdateCOVSubscriptions(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                       BACnetDataLinkLayer* layer, std::uint32_t objectIdentifier,
                                       std::uint32_t propertyIdentifier);
    // One subscription's test at `now`, and its notification on a change,
    // which carries the values the object holds now.
    static CovCheck CheckForChangeOfValue(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                          BACnetDataLinkLayer* layer, std::uint64_t now, std::uint32_t objectIdentifier,
                                          std::uint32_t propertyIdentifier, const std::uint8_t* statusFlags,
                                          std::uint32_t processIdentifier, BACnetStackCOVSubscription* subscription);
    // After (object, property, index) of `device` changed: queues the change
    // in every COV-multiple subscription whose reference reports it and sends
    // at once the subscriptions whose reference is not time-stamped, each as
    // one COV notification multiple with all it has queued. After a change
    // that moves Status_Flags, the object's Status_Flags references are
    // tested as well. A subscription whose lifetime has ended is not
    // notified. An object no subscription watches costs a walk over the
    // subscribers and no read.
    static void UpdateCOVMultipleSubscriptions(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                               BACnetDataLinkLayer* layer, std::uint32_t objectIdentifier,
                                               std::uint32_t propertyIdentifier, bool usesArrayIndex,
                                               std::uint32_t arrayIndex);
    // The tick's part: ends the COV-multiple subscriptions whose lifetime
    // ended before `now` and sends those whose time-stamped changes are past
    // their delay. True when one ended or was sent.
    static bool LoopCOVMultipleSubscriptions(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                             BACnetDataLinkLayer* layer, std::uint64_t now);

    // --- alarms and events -----------------------------------------------

    // After (object, property) of `device` changed, or for the tick's queued
    // work: when the object reports intrinsically and the property is one
    // its record watches (for Reliability, the property that stands for it),
    // evaluates the record with the current value, Status_Flags and the
    // host's Reliability, and sends the notification of a transition through
    // the record's Notification Class. True when a notification was sent. An
    // object without a record costs one look-up.
    // Then every Event Enrollment of the device that watches the property
    // (or, for Reliability and Status_Flags, the object) is evaluated
    // likewise, a transition naming the Event Enrollment.
    static bool CheckForAlarmsAndEvents(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                        BACnetDataLinkLayer* layer, std::uint32_t objectIdentifier,
                                        std::uint32_t propertyIdentifier);

    // --- writes to other devices -----------------------------------------

    // A WriteProperty to a property of another device, sent by the main
    // device as a confirmed request (priority always present) to where the
    // device's address binding table has the target bound. The value is
    // given as a number and sent in `datatype`: NULL, BOOLEAN (not 0.0),
    // Unsigned, Signed and Enumerated (truncated; outside their range
    // refused), REAL (narrowed) or Double. A target not bound yet is kept
    // pending in the table when `keepPending` and the table has an entry
    // for it (SendPendingExternalWrites sends it once the target binds).
    // True when the request was handed to the confirmed-request sender.
    static bool SendExternalWriteProperty(BACnetDeviceStackInterface* stackInterface, BACnetDBDevice* device,
                                          std::uint32_t targetDeviceInstance, std::uint32_t objectIdentifier,
                                          std::uint32_t propertyIdentifier, bool useArrayIndex,
                                          std::uint32_t arrayIndex, std::uint8_t priority, std::uint8_t datatype,
                                          double value, bool keepPending);
    // The writes kept for `deviceInstance`, taken out of the table and sent
    // now (one whose target is not bound after all is kept again); how many were sent.
    static std::uint32_t SendPendingExternalWrites(BACnetDeviceStackInterface* stackInterface, BACnetDBDevice* device,
                                                   std::uint32_t deviceInstance);

    // --- writing properties ----------------------------------------------

    // Writes a property of a local object. `priority` matters for a
    // commandable property only (1 to 16). An initial value (CreateObject)
    // skips the writability check. `writeSource` is the requester's address
    // for Value_Source, or null; `dataLink` the one the request came
    // through, or null. False with the refusal in `errorContainer`.
    static bool SetProperty(BACnetDBDevice* device, std::uint16_t objectType, std::uint32_t objectInstance,
                            std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                            std::uint8_t priority, BACnetAbstractSyntaxType* value,
                            BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer,
                            bool initialValue, BACnetValueSource* writeSource, BACnetDataLink* dataLink);
    // The host's part of a write, by the profile's datatype. False when no
    // callback took the value; `errorCode` (preset by the caller) then says
    // whether the host refused it.
    static bool SetValueUsingCallbacks(std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                       std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                       std::uint8_t priority, const BACnetDBPropertyProfile& profile,
                                       const BACnetAbstractSyntaxType* value,
                                       const BACnetStackCallbackTable* callbacks, std::uint32_t* errorCode);
    // A whole array written through the host: its length at index 0 (when it
    // changes, and only for the arrays that may change length), then each
    // element at its index. A failure after a length change restores the
    // old length where the array was grown.
    static bool SetPrimitiveArrayUsingCallbacks(std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                                std::uint32_t propertyIdentifier, std::uint8_t priority,
                                                std::uint8_t datatype, const BACnetAbstractSyntaxType* value,
                                                const BACnetStackCallbackTable* callbacks, std::uint32_t* errorCode);
    // That the object exists and has the property; gives its effective profile.
    static bool ValidateObjectAndProperty(const BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                          std::uint32_t propertyIdentifier, BACnetDBPropertyProfile& profile,
                                          BACnetStackErrorContainer* errorContainer);
    // The range checks of written values: binary states, the Device's
    // Local_Date and Local_Time, the states of multi-state objects.
    static bool ValidatePropertyValue(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                      std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                                      BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer);

    // After a successful write by a peer: the change-of-value and other
    // checks that follow a changed value (BACnetInterface::UpdateValue).
    static void ReportWrittenValue(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                   std::uint32_t propertyIdentifier);
    // After a successful write of Event_Algorithm_Inhibit, Reliability or
    // Event_Detection_Enable of an object with an intrinsic-reporting
    // record, or of Reliability of an object an Event Enrollment watches:
    // the object's reliability and events are evaluated again at the next
    // tick; after one of an Event Enrollment's Event_Detection_Enable, the
    // object it watches.
    static void QueueReevaluationAfterWrite(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                            std::uint32_t propertyIdentifier);
    // Whether an Event Enrollment of the device watches a property of the
    // object.
    static bool IsWatchedByEventEnrollment(const BACnetDBDevice& device, std::uint32_t objectIdentifier);

    // The host's writers of one value, each (callback, device instance,
    // object identifier, property, use array index, array index, priority,
    // value, error code): false (logged "Value is not valid") for a missing
    // or invalid value or one of another datatype, false silently for a
    // callback that is not registered, else the callback's answer.
    static bool UseCallbackSetPropertyNull(BACnetStackCallbackTable::SetPropertyNull callback,
                                           std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                           std::uint32_t propertyIdentifier, bool useArrayIndex,
                                           std::uint32_t arrayIndex, std::uint8_t priority,
                                           const BACnetObjectBase* value, std::uint32_t* errorCode);
    // The writer of a Boolean, Unsigned, Integer, Real, Double or Enumerated
    // value: `Primitive` is its class (BACnetPrimitiveBOOL, UINT, INT, REAL,
    // DOUBLE, ENUM; defined for these six only), `callback` the host's
    // writer of that datatype. Each logs under its datatype's own name
    // (UseCallbackSetPropertyBool, ...UInt, ...Int, ...Real, ...Double,
    // ...Enum).
    template <typename Primitive, typename Callback>
    static bool UseCallbackSetPropertyScalar(Callback callback, std::uint32_t deviceInstance,
                                             std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                             bool useArrayIndex, std::uint32_t arrayIndex, std::uint8_t priority,
                                             const BACnetObjectBase* value, std::uint32_t* errorCode);
    static bool UseCallbackSetPropertyOctetString(BACnetStackCallbackTable::SetPropertyOctetString callback,
                                                  std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                                  std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                  std::uint32_t arrayIndex, std::uint8_t priority,
                                                  const BACnetObjectBase* value, std::uint32_t* errorCode);
    static bool UseCallbackSetPropertyCharString(BACnetStackCallbackTable::SetPropertyCharString callback,
                                                 std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                                 std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                 std::uint32_t arrayIndex, std::uint8_t priority,
                                                 const BACnetObjectBase* value, std::uint32_t* errorCode);
    // At most kCallbackBufferCapacity bits.
    static bool UseCallbackSetPropertyBitString(BACnetStackCallbackTable::SetPropertyBitString callback,
                                                std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                                std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                std::uint32_t arrayIndex, std::uint8_t priority,
                                                const BACnetObjectBase* value, std::uint32_t* errorCode);
    static bool UseCallbackSetPropertyDate(BACnetStackCallbackTable::SetPropertyDate callback,
                                           std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                           std::uint32_t propertyIdentifier, bool useArrayIndex,
                                           std::uint32_t arrayIndex, std::uint8_t priority,
                                           const BACnetObjectBase* value, std::uint32_t* errorCode);
    static bool UseCallbackSetPropertyTime(BACnetStackCallbackTable::SetPropertyTime callback,
                                           std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                           std::uint32_t propertyIdentifier, bool useArrayIndex,
                                           std::uint32_t arrayIndex, std::uint8_t priority,
                                           const BACnetObjectBase* value, std::uint32_t* errorCode);
    // The date half, then (only when the date half was taken) the time half;
    // refused without the time callback, so that no half is written alone.
    static bool UseCallbackSetPropertyDateTime(const BACnetStackCallbackTable* callbacks,
                                               std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                               std::uint32_t propertyIdentifier, bool useArrayIndex,
                                               std::uint32_t arrayIndex, std::uint8_t priority,
                                               const BACnetObjectBase* value, std::uint32_t* errorCode);
    // A BACnetLightingCommand member by member, the members it lacks as not
    // present with the value 0; no array index.
    static bool UseCallbackSetPropertyLightingCommand(const BACnetStackCallbackTable* callbacks,
                                                      std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                                      std::uint32_t propertyIdentifier, std::uint8_t priority,
                                                      const BACnetObjectBase* value, std::uint32_t* errorCode);

    // --- list elements ---------------------------------------------------

    // AddListElement and RemoveListElement on a list property of a local
    // object. `elements` holds one object per element, in request order.
    // Both refuse, in this order: an unknown object or property, an array
    // index on a property that is not an array (property-is-not-an-array), a
    // property that is not a list (services / property-is-not-a-list), any
    // array index (invalid-array-index) and a property that is not writable
    // (write-access-denied). No elements at all is success without a change.
    //
    // An add merges the elements into the list as it reads: an element that
    // is the same entry as one there (IsSameListEntry) takes its place,
    // unless the two are equal and the entry ignores identical adds; any
    // other element is appended. Nothing changed is success without a write.
    // The merged list is offered whole to the device; where the host holds
    // the list it takes it element by element (array index k + 1 for element
    // k); a list neither takes is kept whole in the stored values where a
    // read answers it, as a write of the whole list would be.
    // An element that does not fit the list (its datatype, its class's value
    // constraint) is refused with its number, from 1, as the ChangeList-Error's
    // first failed element, before anything is written; a list that cannot be
    // read and a host that refuses an element are refused with element 0.
    static bool AddListElement(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                               std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                               const BACnetAbstractSyntaxType* elements, BACnetStackCallbackTable* callbacks,
                               BACnetStackErrorContainer* errorContainer);
    // After the common checks, elements are removed from the lists the
    // stack keeps itself (a Notification Class's Recipient_List, a
    // Calendar's Date_List); the host has no callback to remove them from
    // another list, which is refused with device / operational-problem.
    static bool RemoveListElement(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                  std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                  const BACnetAbstractSyntaxType* elements, BACnetStackCallbackTable* callbacks,
                                  BACnetStackErrorContainer* errorContainer);

    // --- priority arrays -------------------------------------------------

    // Priority_Array of a commandable object from the host, by the datatype
    // of its Present_Value: the 16 slots (NULL for an empty one), index 0 the
    // size 16, index 1 to 16 one slot. For each slot the host is asked
    // whether it is NULL (CallbackGetPropertyBool, array index = priority),
    // then for its value.
    static bool GetPriorityArray(BACnetDBDevice* device, std::uint32_t objectIdentifier, bool useArrayIndex,
                                 std::uint32_t arrayIndex, BACnetStackCallbackTable* callbacks,
                                 BACnetAbstractSyntaxType* value);
    // The members by Present_Value datatype, each (callbacks, device
    // instance, object identifier, use array index, array index, value).
    static bool GetPriorityArrayBool(const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance,
                                     std::uint32_t objectIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                     BACnetAbstractSyntaxType* value);
    static bool GetPriorityArrayUInt(const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance,
                                     std::uint32_t objectIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                     BACnetAbstractSyntaxType* value);
    static bool GetPriorityArrayInt(const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance,
                                    std::uint32_t objectIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                    BACnetAbstractSyntaxType* value);
    static bool GetPriorityArrayReal(const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance,
                                     std::uint32_t objectIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                     BACnetAbstractSyntaxType* value);
    static bool GetPriorityArrayDouble(const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance,
                                       std::uint32_t objectIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                       BACnetAbstractSyntaxType* value);
    // The three buffer members refuse a length (or bit count) the host
    // reports above kCallbackBufferCapacity.
    static bool GetPriorityArrayOctetString(const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance,
                                            std::uint32_t objectIdentifier, bool useArrayIndex,
                                            std::uint32_t arrayIndex, BACnetAbstractSyntaxType* value);
    static bool GetPriorityArrayCharString(const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance,
                                           std::uint32_t objectIdentifier, bool useArrayIndex,
                                           std::uint32_t arrayIndex, BACnetAbstractSyntaxType* value);
    static bool GetPriorityArrayBitString(const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance,
                                          std::uint32_t objectIdentifier, bool useArrayIndex,
                                          std::uint32_t arrayIndex, BACnetAbstractSyntaxType* value);
    static bool GetPriorityArrayEnum(const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance,
                                     std::uint32_t objectIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                     BACnetAbstractSyntaxType* value);
    static bool GetPriorityArrayDate(const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance,
                                     std::uint32_t objectIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                     BACnetAbstractSyntaxType* value);
    static bool GetPriorityArrayTime(const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance,
                                     std::uint32_t objectIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                     BACnetAbstractSyntaxType* value);

private:
    // The two halves of CheckForAlarmsAndEvents: the object's own record,
    // and the Event Enrollments that watch it.
    static bool CheckIntrinsicReporting(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                        BACnetDataLinkLayer* layer, std::uint32_t objectIdentifier,
                                        std::uint32_t propertyIdentifier);
    static bool CheckEventEnrollments(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                      BACnetDataLinkLayer* layer, std::uint32_t objectIdentifier,
                                      std::uint32_t propertyIdentifier);
    // The object's Status_Flags, or four FALSE flags when they cannot be
    // read; false when not even those could be made.
    static bool ReadStatusFlagsOrNone(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                      std::uint32_t objectIdentifier, BACnetAbstractSyntaxType& statusFlags);

    enum class ListChange : std::uint8_t { kAdd, kRemove };

    // AddListElement and RemoveListElement: the checks both make, then the
    // change.
    static bool ChangeListElements(ListChange change, BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                   std::uint32_t propertyIdentifier, bool useArrayIndex,
                                   const BACnetAbstractSyntaxType* elements, BACnetStackCallbackTable* callbacks,
                                   BACnetStackErrorContainer* errorContainer);
    // The elements of an add, checked and merged into the list as it reads.
    static bool AddToList(BACnetDBDevice* device, std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                          const BACnetDBPropertyProfile& profile, const BACnetAbstractSyntaxType& elements,
                          BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer);
    // The merged list of an add written: offered to the device, else to the
    // host element by element, else kept in the stored values. A refusal
    // that names an element names it in `list`, counted from 1.
    static bool WriteMergedList(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                std::uint32_t propertyIdentifier, const BACnetDBPropertyProfile& profile,
                                const BACnetAbstractSyntaxType& list, BACnetStackCallbackTable* callbacks,
                                BACnetStackErrorContainer* errorContainer);

    // What a read through one host callback ends with.
    struct CallbackRead {
        const BACnetStackCallbackTable* callbacks;
        std::uint32_t deviceInstance;
        std::uint32_t objectIdentifier;
        std::uint32_t propertyIdentifier;
        bool useArrayIndex;
        std::uint32_t arrayIndex;
        BACnetAbstractSyntaxType* value;
        bool* refused;
        std::uint32_t* errorCode;
    };

    // A read answered from the stored value: all of it, or with an array
    // index one element (index 0 the number of elements).
    static bool CopyStoredValue(const BACnetAbstractSyntaxType& stored, bool useArrayIndex, std::uint32_t arrayIndex,
                                BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value);
    // A write kept in the stored values: all of it, or with an array index
    // one element of the stored array, which keeps its length. Refused, with
    // the stored values as they were, when a read of the property would not
    // answer what is kept.
    static bool StoreValue(BACnetDBDevice* device, std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                           bool useArrayIndex, std::uint32_t arrayIndex, const BACnetAbstractSyntaxType& value,
                           BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer);
    // Whether a read of the whole property answers `stored`.
    static bool ReadsBack(BACnetDBDevice* device, std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                          const BACnetAbstractSyntaxType& stored, BACnetStackCallbackTable* callbacks);

    // The host's readers of one value, by datatype.
    static bool UseCallbackGetPropertyBool(const CallbackRead& read);
    static bool UseCallbackGetPropertyUInt(const CallbackRead& read);
    static bool UseCallbackGetPropertyInt(const CallbackRead& read);
    static bool UseCallbackGetPropertyReal(const CallbackRead& read);
    static bool UseCallbackGetPropertyDouble(const CallbackRead& read);
    static bool UseCallbackGetPropertyOctetString(const CallbackRead& read);
    static bool UseCallbackGetPropertyCharString(const CallbackRead& read);
    static bool UseCallbackGetPropertyBitString(const CallbackRead& read);
    static bool UseCallbackGetPropertyEnum(const CallbackRead& read);
    static bool UseCallbackGetPropertyDate(const CallbackRead& read);
    static bool UseCallbackGetPropertyTime(const CallbackRead& read);
    static bool UseCallbackGetPropertyObjectIdentifier(const CallbackRead& read);
    static bool UseCallbackGetPropertyTimeStamp(const CallbackRead& read);
    static bool UseCallbackGetPropertyDateTime(const CallbackRead& read);
    // A BACnetLightingCommand with the members the host marks present;
    // no array index.
    static bool UseCallbackGetPropertyLightingCommand(const CallbackRead& read);
    // An Enumerated list, element by element from CallbackGetListOfEnumerations.
    static bool UseCallbackGetList(const CallbackRead& read, std::uint8_t datatype, bool* listFailed);

    // One value through the writer of `datatype` (0 to 11).
    static bool SetArrayElementUsingCallbacks(const BACnetStackCallbackTable* callbacks, std::uint8_t datatype,
                                              std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                              std::uint32_t propertyIdentifier, bool useArrayIndex,
                                              std::uint32_t arrayIndex, std::uint8_t priority,
                                              const BACnetObjectBase* element, std::uint32_t* errorCode);

    // The steps of SetProperty: a property that is not writable (the inputs
    // written while out of service); the datatype; the
    // uniqueness of Object_Name and Object_Identifier, where `done` tells
    // that the object keeps the name or identifier it has.
    static bool CheckWritability(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                 std::uint32_t propertyIdentifier, BACnetStackCallbackTable* callbacks,
                                 BACnetStackErrorContainer* errorContainer);
    static bool CheckDatatype(const BACnetDBDevice* device, std::uint32_t objectIdentifier,
                              std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                              const BACnetDBPropertyProfile& profile, const BACnetAbstractSyntaxType* value,
                              BACnetStackErrorContainer* errorContainer);
    static bool CheckUniqueIdentity(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                    std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                                    BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer,
                                    bool* done);
};

}  // namespace ZyrBACnetStack
