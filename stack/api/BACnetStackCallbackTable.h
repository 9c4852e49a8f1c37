#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// The 82 functions a host may give the stack: the function types below, and
// one slot for each row of stack/api/BACnetStackCallbackSlots.def, in its
// order (slot 0 first). Every slot starts null, the function API registers
// those the table marks, and every caller tests its slot before it calls. Callbacks are
// plain functions, called on the thread that called the stack; a pointer
// they are given is theirs only for the call, and they must not call back
// into the stack, with two exceptions: BACnetStack_GetRequestOrigin, which
// tells a callback the stack makes for a received message where that
// message came from, and BACnetStack_GetReceivedFrameOrigin, which tells
// whose received frame the stack is working on.
//
// Strings are (pointer, length) pairs without a terminating zero. Peer
// addressing is, in this order: connection string, its length, Network Port
// instance, network number, MAC (or DADR/SADR) octets (null for none), their
// length. A property callback takes the device instance, object type, object
// instance and property identifier first, then its value, then
// use-array-index and the array index, then (when it writes) the priority,
// then an error code preset to 84 (success); it answers whether it supplied
// or took the value, and on false the code left says how the stack answers.
struct BACnetStackCallbackTable {
    // --- messages and time -------------------------------------------------
    using ReceiveMessageForPort = std::uint16_t (*)(std::uint8_t* message, std::uint16_t capacity,
                                                    std::uint8_t* connectionString,
                                                    std::uint8_t* connectionStringLength, std::uint8_t* matchString,
                                                    std::uint8_t* matchStringLength, std::uint8_t maxStringLength,
                                                    std::uint32_t* networkPortInstance);
    using SendMessageForPort = std::uint16_t (*)(const std::uint8_t* message, std::uint16_t length,
                                                 const std::uint8_t* connectionString,
                                                 std::uint8_t connectionStringLength, std::uint32_t networkPortInstance,
                                                 bool broadcast);
    using GetSystemTime = std::uint64_t (*)();
    using SetSystemTime = bool (*)(std::uint32_t deviceInstance, std::uint8_t year, std::uint8_t month,
                                   std::uint8_t day, std::uint8_t dayOfWeek, std::uint8_t hour, std::uint8_t minute,
                                   std::uint8_t second, std::uint8_t hundredths);
    using GetSystemTimeMilliseconds = std::uint64_t (*)();

    // --- told about object changes -----------------------------------------
    using LightingOutputLevelChanged = void (*)(std::uint32_t deviceInstance, std::uint32_t objectInstance,
                                                float level);
    using PresentValueWritten = void (*)(std::uint32_t deviceInstance, std::uint32_t objectInstance,
                                         std::uint8_t priority);
    using BinaryLightingOutputValueChanged = void (*)(std::uint32_t deviceInstance, std::uint32_t objectInstance,
                                                      std::uint8_t value);
    using LoadControlShed = bool (*)(std::uint32_t deviceInstance, std::uint32_t objectInstance,
                                     std::uint8_t requestedShedLevelChoice, float requestedShedLevel,
                                     std::uint32_t dutyWindowMinutes, float* expectedShedLevel,
                                     float* actualShedLevel, std::uint8_t* compliant);
    using ObjectNotice = void (*)(std::uint32_t deviceInstance, std::uint32_t objectInstance);

    // --- property values read from the host --------------------------------
    using GetPropertyBitString = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                          std::uint32_t objectInstance, std::uint32_t propertyIdentifier, bool* bits,
                                          std::uint32_t* bitCount, std::uint32_t capacity, bool useArrayIndex,
                                          std::uint32_t arrayIndex, std::uint32_t* errorCode);
    using GetPropertyBool = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                     std::uint32_t objectInstance, std::uint32_t propertyIdentifier, bool* value,
                                     bool useArrayIndex, std::uint32_t arrayIndex, std::uint32_t* errorCode);
    using GetPropertyCharString = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                           std::uint32_t objectInstance, std::uint32_t propertyIdentifier, char* text,
                                           std::uint32_t* length, std::uint32_t capacity, std::uint8_t* characterSet,
                                           bool useArrayIndex, std::uint32_t arrayIndex, std::uint32_t* errorCode);
    using GetPropertyDate = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                     std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                     std::uint8_t* year, std::uint8_t* month, std::uint8_t* day,
                                     std::uint8_t* dayOfWeek, bool useArrayIndex, std::uint32_t arrayIndex,
                                     std::uint32_t* errorCode);
    using GetPropertyDouble = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                       std::uint32_t objectInstance, std::uint32_t propertyIdentifier, double* value,
                                       bool useArrayIndex, std::uint32_t arrayIndex, std::uint32_t* errorCode);
    using GetPropertyEnum = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                     std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                     std::uint32_t* value, bool useArrayIndex, std::uint32_t arrayIndex,
                                     std::uint32_t* errorCode);
    using GetPropertyOctetString = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                            std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                            std::uint8_t* octets, std::uint32_t* length, std::uint32_t capacity,
                                            bool useArrayIndex, std::uint32_t arrayIndex, std::uint32_t* errorCode);
    using GetPropertyInt = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                    std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                    std::int32_t* value, bool useArrayIndex, std::uint32_t arrayIndex,
                                    std::uint32_t* errorCode);
    using GetPropertyReal = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                     std::uint32_t objectInstance, std::uint32_t propertyIdentifier, float* value,
                                     bool useArrayIndex, std::uint32_t arrayIndex, std::uint32_t* errorCode);
    using GetPropertyTime = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                     std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                     std::uint8_t* hour, std::uint8_t* minute, std::uint8_t* second,
                                     std::uint8_t* hundredths, bool useArrayIndex, std::uint32_t arrayIndex,
                                     std::uint32_t* errorCode);
    using GetPropertyUInt = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                     std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                     std::uint32_t* value, bool useArrayIndex, std::uint32_t arrayIndex,
                                     std::uint32_t* errorCode);
    using GetPropertyObjectIdentifier = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                                 std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                                 std::uint16_t* valueObjectType, std::uint32_t* valueObjectInstance,
                                                 bool useArrayIndex, std::uint32_t arrayIndex,
                                                 std::uint32_t* errorCode);
    // One element of a list of enumerated values per call, index 0, 1, ...
    // until the host clears `moreElements`.
    using GetListOfEnumerations = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                           std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                           bool useArrayIndex, std::uint32_t elementIndex, bool flag,
                                           std::uint32_t* value, bool* moreElements);
    using GetListElevatorGroupLandingCallStatus = bool (*)(
        std::uint32_t deviceInstance, std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
        bool useArrayIndex, std::uint32_t elementIndex, std::uint8_t* floorNumber, std::uint8_t* commandChoice,
        std::uint32_t* direction, std::uint8_t* destination, std::uint32_t* unused, char* floorText,
        std::uint32_t* floorTextLength, std::uint32_t floorTextCapacity, bool* moreElements);
    // One element of a Lift's array element `arrayIndex` (from 1) per call,
    // element index 0, 1, ... until the host clears `moreElements`.
    using GetSequenceLiftAssignedLandingCall = bool (*)(std::uint32_t deviceInstance, std::uint32_t objectInstance,
                                                        std::uint32_t arrayIndex, std::uint32_t elementIndex,
                                                        std::uint8_t* floorNumber, std::uint32_t* direction,
                                                        bool* moreElements);
    using GetSequenceLiftRegisteredCarCall = bool (*)(std::uint32_t deviceInstance, std::uint32_t objectInstance,
                                                      std::uint32_t arrayIndex, std::uint32_t elementIndex,
                                                      std::uint8_t* floorNumber, bool* moreElements);
    using GetSequenceLiftLandingDoorStatus = bool (*)(std::uint32_t deviceInstance, std::uint32_t objectInstance,
                                                      std::uint32_t arrayIndex, std::uint32_t elementIndex,
                                                      std::uint8_t* floorNumber, std::uint32_t* doorStatus,
                                                      bool* moreElements);
    using GetPropertyLightingCommand = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                                std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                                std::uint32_t* operation, bool* hasTargetLevel, float* targetLevel,
                                                bool* hasRampRate, float* rampRate, bool* hasStepIncrement,
                                                float* stepIncrement, bool* hasFadeTime, std::uint32_t* fadeTime,
                                                bool* hasPriority, std::uint8_t* priority, std::uint32_t* errorCode);
    using GetPropertyAuthenticationFactorFormat = bool (*)(
        std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
        std::uint32_t propertyIdentifier, std::uint32_t* formatType, bool* hasVendorId, std::uint16_t* vendorId,
        bool* hasVendorFormat, std::uint16_t* vendorFormat, bool useArrayIndex, std::uint32_t arrayIndex,
        std::uint32_t* errorCode);

    // --- property values written to the host -------------------------------
    using SetPropertyBitString = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                          std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                          const bool* bits, std::uint32_t bitCount, bool useArrayIndex,
                                          std::uint32_t arrayIndex, std::uint8_t priority, std::uint32_t* errorCode);
    using SetPropertyBool = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                     std::uint32_t objectInstance, std::uint32_t propertyIdentifier, bool value,
                                     bool useArrayIndex, std::uint32_t arrayIndex, std::uint8_t priority,
                                     std::uint32_t* errorCode);
    using SetPropertyCharString = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                           std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                           const char* text, std::uint32_t length, std::uint8_t characterSet,
                                           bool useArrayIndex, std::uint32_t arrayIndex, std::uint8_t priority,
                                           std::uint32_t* errorCode);
    using SetPropertyDate = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                     std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                     std::uint8_t year, std::uint8_t month, std::uint8_t day, std::uint8_t dayOfWeek,
                                     bool useArrayIndex, std::uint32_t arrayIndex, std::uint8_t priority,
                                     std::uint32_t* errorCode);
    using SetPropertyDouble = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                       std::uint32_t objectInstance, std::uint32_t propertyIdentifier, double value,
                                       bool useArrayIndex, std::uint32_t arrayIndex, std::uint8_t priority,
                                       std::uint32_t* errorCode);
    using SetPropertyEnum = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                     std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                     std::uint32_t value, bool useArrayIndex, std::uint32_t arrayIndex,
                                     std::uint8_t priority, std::uint32_t* errorCode);
    // Relinquishes the value at the priority.
    using SetPropertyNull = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                     std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                     bool useArrayIndex, std::uint32_t arrayIndex, std::uint8_t priority,
                                     std::uint32_t* errorCode);
    using SetPropertyOctetString = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                            std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                            const std::uint8_t* octets, std::uint32_t length, bool useArrayIndex,
                                            std::uint32_t arrayIndex, std::uint8_t priority,
                                            std::uint32_t* errorCode);
    using SetPropertyInt = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                    std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                    std::int32_t value, bool useArrayIndex, std::uint32_t arrayIndex,
                                    std::uint8_t priority, std::uint32_t* errorCode);
    using SetPropertyReal = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                     std::uint32_t objectInstance, std::uint32_t propertyIdentifier, float value,
                                     bool useArrayIndex, std::uint32_t arrayIndex, std::uint8_t priority,
                                     std::uint32_t* errorCode);
    using SetPropertyTime = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                     std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                     std::uint8_t hour, std::uint8_t minute, std::uint8_t second,
                                     std::uint8_t hundredths, bool useArrayIndex, std::uint32_t arrayIndex,
                                     std::uint8_t priority, std::uint32_t* errorCode);
    using SetPropertyUInt = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                     std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                     std::uint32_t value, bool useArrayIndex, std::uint32_t arrayIndex,
                                     std::uint8_t priority, std::uint32_t* errorCode);
    // Told after Object_Identifier (75) was written: the new type and
    // instance; priority 0, no error code, the answer is not read.
    using SetPropertyObjectIdentifier = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                                 std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                                 std::uint16_t newObjectType, std::uint32_t newObjectInstance,
                                                 bool useArrayIndex, std::uint32_t arrayIndex, std::uint8_t priority,
                                                 std::uint32_t* errorCode);
    // Landing_Call_Control of an Elevator Group: command choice 1 direction,
    // 2 destination.
    using SetSpecificProperty = bool (*)(std::uint32_t deviceInstance, std::uint32_t objectInstance,
                                         std::uint8_t floorNumber, std::uint8_t commandChoice,
                                         std::uint32_t direction, std::uint8_t destination, bool hasFloorText,
                                         const char* floorText, std::uint16_t floorTextLength);
    using SetPropertyLightingCommand = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                                std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                                std::uint32_t operation, bool hasTargetLevel, float targetLevel,
                                                bool hasRampRate, float rampRate, bool hasStepIncrement,
                                                float stepIncrement, bool hasFadeTime, std::uint32_t fadeTime,
                                                bool hasPriority, std::uint8_t commandPriority,
                                                std::uint8_t writePriority, std::uint32_t* errorCode);

    // --- objects, device control and files ---------------------------------
    using ObjectLifecycle = bool (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                     std::uint32_t objectInstance);
    using ReinitializeDevice = bool (*)(std::uint32_t deviceInstance, std::uint32_t reinitializedState,
                                        const char* password, std::uint32_t passwordLength,
                                        std::uint32_t* errorCode);
    using DeviceCommunicationControl = bool (*)(std::uint32_t deviceInstance, std::uint8_t enableDisable,
                                                const char* password, std::uint32_t passwordLength,
                                                bool hasTimeDuration, std::uint16_t timeDurationMinutes,
                                                std::uint32_t* errorCode);
    using ProgramChange = bool (*)(std::uint32_t deviceInstance, std::uint32_t objectInstance,
                                   std::uint8_t programChange);
    // The event time stamp is a date-time (year since 1900 first); the time
    // of acknowledgment is a time, a sequence number or a date-time.
    using AcknowledgeAlarm = bool (*)(
        std::uint32_t deviceInstance, std::uint32_t acknowledgingProcessIdentifier, std::uint16_t eventObjectType,
        std::uint32_t eventObjectInstance, std::uint16_t eventStateAcknowledged, std::uint8_t eventYear,
        std::uint8_t eventMonth, std::uint8_t eventDay, std::uint8_t eventDayOfWeek, std::uint8_t eventHour,
        std::uint8_t eventMinute, std::uint8_t eventSecond, std::uint8_t eventHundredths,
        const char* acknowledgmentSource, std::uint32_t acknowledgmentSourceLength, std::uint8_t characterSet,
        bool isTime, bool isSequenceNumber, bool isDateTime, std::uint8_t year, std::uint8_t month,
        std::uint8_t day, std::uint8_t dayOfWeek, std::uint8_t hour, std::uint8_t minute, std::uint8_t second,
        std::uint8_t hundredths, std::uint16_t sequenceNumber, std::uint32_t* errorCode);
    using ReadFile = bool (*)(std::uint32_t deviceInstance, std::uint32_t fileInstance, std::int32_t startPosition,
                              std::uint32_t requestedOctetCount, std::uint8_t* buffer, std::uint32_t* returnedLength,
                              std::uint32_t capacity, bool* endOfFile, std::uint32_t* errorCode);
    // A start position of -1 appends.
    using WriteFile = bool (*)(std::uint32_t deviceInstance, std::uint32_t fileInstance, std::int32_t startPosition,
                               const std::uint8_t* data, std::uint32_t length, std::int32_t* actualStartPosition,
                               std::uint32_t* errorCode);
    using ReadFileRecord = bool (*)(std::uint32_t deviceInstance, std::uint32_t fileInstance,
                                    std::int32_t startRecord, std::uint32_t requestedRecordCount,
                                    std::uint8_t* recordBuffer, std::uint32_t* recordLengths,
                                    std::uint32_t* returnedRecordCount, std::uint32_t maxRecords,
                                    std::uint32_t capacity, bool* endOfFile, std::uint32_t* errorCode);
    using WriteFileRecord = bool (*)(std::uint32_t deviceInstance, std::uint32_t fileInstance,
                                     std::int32_t startRecord, std::uint32_t recordCount,
                                     const std::uint8_t* recordBuffer, const std::uint32_t* recordLengths,
                                     std::int32_t* actualStartRecord, std::uint32_t* errorCode);
    using DeviceStep = bool (*)(std::uint32_t deviceInstance);
    using CompleteRestore = bool (*)(std::uint32_t deviceInstance, bool aborted);

    // --- answers to the stack's own requests -------------------------------
    using ReceivedIAm = void (*)(std::uint32_t deviceInstance, std::uint32_t maxApduLengthAccepted,
                                 std::uint8_t segmentationSupported, std::uint16_t vendorIdentifier,
                                 const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                 std::uint32_t networkPortInstance, std::uint16_t networkNumber,
                                 const std::uint8_t* mac, std::uint8_t macLength);
    using ReceivedIHave = void (*)(std::uint32_t deviceInstance, std::uint16_t objectType,
                                   std::uint32_t objectInstance, const char* objectName,
                                   std::uint32_t objectNameLength, std::uint8_t characterSet,
                                   const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                   std::uint32_t networkPortInstance, std::uint16_t networkNumber,
                                   const std::uint8_t* mac, std::uint8_t macLength);
    using ReceivedTextMessage = bool (*)(std::uint32_t sourceDeviceInstance, bool hasMessageClass,
                                         std::uint32_t messageClassNumber, const char* messageClassText,
                                         std::uint32_t messageClassTextLength, std::uint8_t messagePriority,
                                         const char* message, std::uint32_t messageLength,
                                         const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                         std::uint32_t networkPortInstance, std::uint16_t networkNumber,
                                         const std::uint8_t* mac, std::uint8_t macLength, std::uint16_t* errorClass,
                                         std::uint16_t* errorCode);
    using ReceivedError = void (*)(std::uint8_t invokeId, std::uint32_t serviceChoice, std::uint32_t errorClass,
                                   std::uint32_t errorCode, const std::uint8_t* connectionString,
                                   std::uint8_t connectionStringLength, std::uint32_t networkPortInstance,
                                   std::uint16_t networkNumber, const std::uint8_t* mac, std::uint8_t macLength,
                                   bool hasFirstFailedWrite, std::uint16_t firstFailedObjectType,
                                   std::uint32_t firstFailedObjectInstance, std::uint32_t firstFailedProperty);
    using ReceivedReject = void (*)(std::uint8_t invokeId, std::uint32_t rejectReason,
                                    const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                    std::uint32_t networkPortInstance, std::uint16_t networkNumber,
                                    const std::uint8_t* mac, std::uint8_t macLength);
    using ReceivedAbort = void (*)(std::uint8_t invokeId, bool server, std::uint8_t abortReason,
                                   const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                   std::uint32_t networkPortInstance, std::uint16_t networkNumber,
                                   const std::uint8_t* mac, std::uint8_t macLength);
    using ReceivedSimpleAck = void (*)(std::uint8_t invokeId, std::uint32_t serviceChoice,
                                       const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                       std::uint32_t networkPortInstance, std::uint16_t networkNumber,
                                       const std::uint8_t* mac, std::uint8_t macLength);
    // The Complex-ACK that answers a request the stack sent: the service
    // choice and the service-ACK octets (the whole answer, reassembled when
    // it came in segments), valid only for the call.
    using ReceivedComplexAck = void (*)(std::uint8_t invokeId, std::uint32_t serviceChoice,
                                        const std::uint8_t* serviceAck, std::uint32_t serviceAckLength,
                                        const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                        std::uint32_t networkPortInstance, std::uint16_t networkNumber,
                                        const std::uint8_t* mac, std::uint8_t macLength);
    using ConfirmedRequestTimeout = void (*)(std::uint8_t invokeId, const std::uint8_t* connectionString,
                                             std::uint8_t connectionStringLength, std::uint32_t networkPortInstance,
                                             std::uint16_t networkNumber, const std::uint8_t* mac,
                                             std::uint8_t macLength);
    using CertificateManagementData = void (*)(std::uint32_t targetDeviceInstance, const std::uint8_t* data,
                                               std::uint32_t length);
    using CertificateManagementStatus = void (*)(std::uint32_t targetDeviceInstance, std::uint8_t kind,
                                                 std::uint8_t state, std::uint8_t status, std::uint32_t code,
                                                 std::uint32_t detail);

    // --- Network Port and BACnet/SC ----------------------------------------
    using NetworkPortCommand = bool (*)(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                        std::uint32_t command, std::uint32_t* errorCode);
    // Asked before the stack acts on a write of a Network Port property it
    // handles itself: a Network_Number or BACnet/SC setting it is to take
    // as a pending value (one that ReinitializeDevice puts in force), or a
    // Command it is to run. False refuses the write with the error code it
    // leaves (preset to success, which is answered as write-access-denied).
    using NetworkPortWrite = bool (*)(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                      std::uint32_t propertyIdentifier, std::uint32_t* errorCode);
    using WebsocketRequest = bool (*)(const char* uri, std::uint32_t uriLength);
    using WebsocketNotice = void (*)(const char* uri, std::uint32_t uriLength);
    // State machine 0 hub connector, 1 hub connection status, 2 initiating
    // peer connection, 3 WebSocket status.
    using SCStateChange = void (*)(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                   std::uint8_t stateMachine, std::uint8_t previousState, std::uint8_t newState,
                                   const char* uri, std::uint32_t uriLength);
    // The certificate identity the peer on the connection presented, as
    // opaque octets the stack only compares: at most `capacity`
    // (kMaxPeerIdentityLength) octets into `identity`, their count into
    // `identityLength`; false when the host has none for the connection.
    using GetSCPeerIdentity = bool (*)(const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                       std::uint32_t networkPortInstance, std::uint8_t* identity,
                                       std::uint8_t* identityLength, std::uint8_t capacity);

    // --- messages by connection number --------------------------------------
    // A connection number is the host's name for one connection: not 0,
    // unique among the connections of the process and never given to another
    // connection once that one is closed. 0 says the host has none for it.
    // ReceiveMessageForPort, and the connection's number into
    // `connectionNumber` (0 for none).
    using ReceiveMessageForConnection = std::uint16_t (*)(
        std::uint8_t* message, std::uint16_t capacity, std::uint8_t* connectionString,
        std::uint8_t* connectionStringLength, std::uint8_t* matchString, std::uint8_t* matchStringLength,
        std::uint8_t maxStringLength, std::uint32_t* networkPortInstance, std::uint64_t* connectionNumber);
    // SendMessageForPort to the connection of that number; returns the octets
    // taken, anything but `length` being a failure.
    using SendMessageToConnection = std::uint16_t (*)(const std::uint8_t* message, std::uint16_t length,
                                                      std::uint64_t connectionNumber,
                                                      std::uint32_t networkPortInstance);

    // --- BACnet/IP ------------------------------------------------------------
    using ForeignDeviceRegistration = void (*)(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                               bool registered);

    // The slots, one member per row of the slot table, all null at first.
#define BACNET_CALLBACK_SLOT(slot, member, type) type member = nullptr;
#define BACNET_REGISTERED_CALLBACK_SLOT(slot, member, type, registration) type member = nullptr;
#include "stack/api/BACnetStackCallbackSlots.def"
#undef BACNET_CALLBACK_SLOT
#undef BACNET_REGISTERED_CALLBACK_SLOT
};

// Every slot is a function pointer: the record is exactly 82 of them.
static_assert(sizeof(BACnetStackCallbackTable) == 82 * sizeof(void (*)()));

}  // namespace ZyrBACnetStack
