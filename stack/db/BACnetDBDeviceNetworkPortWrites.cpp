// BACnetDBDevice: writes of Network Port properties. The host owns the link
// settings it is told through its set-property callbacks; a written network
// number and the BACnet/SC settings wait in the port's storage until
// ReinitializeDevice activates them; Command runs the port's commands. The
// host may refuse each of the last three before the stack acts on it.

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetHostNPort.h"
#include "stack/db/BACnetCallbackRefusal.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetStackNetworkPortBase.h"
#include "stack/sc/BACnetStackNetworkPortIpv4.h"
#include "stack/sc/BACnetStackNetworkPortSC.h"

#include <memory>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;
using Command = BACnetNetworkPortCommand;

// BACnet priorities run from 1 to 16, so 0 tells the host's callbacks that the write carries none.
constexpr std::uint8_t kNoPriority = 0;
constexpr std::uint32_t kMinInfoFrames = 1;
constexpr std::uint32_t kMaxInfoFrames = 255;
constexpr std::uint32_t kMaxManagerAddress = 127;
constexpr std::uint32_t kMaxSixteenBits = 65535;
// Network number 65535 is the BACnet global broadcast, so 65534 is the highest a port may be
// given. The limit also lets an accepted value fit the sixteen bits it is later cast to.
constexpr std::uint32_t kLastNetworkNumber = 65534;
// The elements of FD_BBMD_Address as the host takes them.
constexpr std::uint32_t kHostElement = 1;
// The host callbacks take one primitive value at a time, so the address is split. Element 1
// carries the host part as null, octets or text, and element 2 carries the port as an unsigned
// number.
constexpr std::uint32_t kPortElement = 2;

void RecordError(BACnetStackErrorContainer* error, std::uint32_t errorClass, std::uint32_t errorCode) {
    error->SetError(static_cast<std::uint16_t>(errorClass), static_cast<std::uint16_t>(errorCode));
}

// Used where a write cannot go on for a cause other than its value, such as a callback that is not
// registered or pending storage that fails.
void RecordAbort(BACnetStackErrorContainer* error) {
    error->SetAbort(BACnetAbortReasonCode::kOther);
}

// The first value of primitive `datatype` the holder gives, decoded into
// `scratch` when held encoded; null when it holds none.
template <typename Primitive>
const Primitive* ValueOf(const BACnetAbstractSyntaxType* value, std::uint8_t datatype,
                         BACnetAbstractSyntaxType& scratch) {
    // The result may point into scratch, so the caller declares scratch itself and keeps it alive
    // as long as it uses the pointer. A value of another datatype also ends as null, through the
    // cast, so callers have a single case to check.
    return dynamic_cast<const Primitive*>(value->GetOrDecodePrimitiveByDatatype(datatype, &scratch));
}

const BACnetPrimitiveUINT* UnsignedOf(const BACnetAbstractSyntaxType* value, BACnetAbstractSyntaxType& scratch) {
    return ValueOf<BACnetPrimitiveUINT>(value, BACnetStackDatatype::kUnsignedInteger, scratch);
}

// Decides which properties reach SetPendingSCSetting. The list must agree with WriteSCSetting and
// SetSCUnsignedSetting: two of these are flags, two are hub URIs, and the other seven are
// unsigned. A property added here but to neither of those is taken for an unsigned number and then
// refused as out of range.
bool IsSCSetting(std::uint32_t property) {
    switch (property) {
        case Property::kMaxBvlcLengthAccepted:
        case Property::kMaxNpduLengthAccepted:
        case Property::kScConnectWaitTimeout:
        case Property::kScDirectConnectAcceptEnable:
        case Property::kScDirectConnectInitiateEnable:
        case Property::kScDisconnectWaitTimeout:
        case Property::kScFailoverHubUri:
        case Property::kScHeartbeatTimeout:
        case Property::kScPrimaryHubUri:
        case Property::kScMaximumReconnectTime:
        case Property::kScMinimumReconnectTime: return true;
        default: return false;
    }
}

}  // namespace

// Turns the code a host callback left behind into the error of the reply. Callers start their code
// at kSuccess, so a host that refuses without giving a reason still arrives here as kSuccess and
// is answered with WRITE_ACCESS_DENIED. A refusal therefore never goes out looking like a success.
void BACnetDBDevice::SetNetworkPortPropertyError(BACnetStackErrorContainer* error, std::uint32_t callbackErrorCode) {
    if (error == nullptr) {
        return;
    }
    // This code asks for an Abort rather than an Error, so it is taken out before the error class
    // is looked up.
    if (callbackErrorCode == BACnetErrorCode::kAbortOther) {
        RecordAbort(error);
    } else if (callbackErrorCode != BACnetErrorCode::kSuccess) {
        RecordError(error, ErrorClassForCallbackErrorCode(callbackErrorCode), callbackErrorCode);
    } else {
        RecordError(error, BACnetErrorClass::kProperty, BACnetErrorCode::kWriteAccessDenied);
    }
}

// Checks the pointers once and bundles the arguments into a PortWrite, so the helpers it calls use
// value, callbacks and error without checking them again. The result is true only when the write
// was carried out or stored as pending. False comes back both for a refused write and for a
// property that is not handled here; a recorded error or abort tells of a refusal.
bool BACnetDBDevice::SetNetworkPortProperty(std::uint32_t networkPortInstance, std::uint32_t propertyIdentifier,
                                            bool useArrayIndex, std::uint32_t arrayIndex,
                                            const BACnetAbstractSyntaxType* value,
                                            BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* error) {
    const char* missing = value == nullptr       ? "value does not exist"
                          : callbacks == nullptr ? "callbacks do not exist"
                          : error == nullptr     ? "errorContainer does not exist"
                                                 : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    const PortWrite write{networkPortInstance, propertyIdentifier, useArrayIndex, arrayIndex, value, callbacks, error};
    switch (propertyIdentifier) {
        case Property::kMaxInfoFrames:
            return SetNetworkPortUnsigned(write, kMinInfoFrames, kMaxInfoFrames, "maxInfoFrames");
        case Property::kMaxManager: return SetNetworkPortUnsigned(write, 0, kMaxManagerAddress, "maxManager");
        case Property::kFdSubscriptionLifetime:
            return SetNetworkPortUnsigned(write, 0, kMaxSixteenBits, "fdSubscriptionLifetime");
        case Property::kCommand: return RunNetworkPortCommand(write);
        case Property::kFdBbmdAddress:
            return SetNetworkPortFdBbmdAddress(networkPortInstance, callbacks, error, value);
        case Property::kNetworkNumber: return SetPendingNetworkNumber(write);
        case Property::kOutOfService:
            // Returns false in either case. Only the recorded error tells a refused write from one
            // this method leaves alone.
            return RefuseHubFunctionPortOutOfService(write);
        // The test of the property comes first, so a property outside the SC list returns false
        // with no port looked up and no host asked.
        default: return IsSCSetting(propertyIdentifier) && SetPendingSCSetting(write);
    }
}

// Passes an unsigned setting within low..high, both ends included, straight to the host; nothing
// is kept in the port. With Max_Info_Frames, limits 1 and 255, a write of 0 or 256 is refused with
// VALUE_OUT_OF_RANGE before the host hears of it, while 255 is passed on.
bool BACnetDBDevice::SetNetworkPortUnsigned(const PortWrite& write, std::uint32_t low, std::uint32_t high,
                                            const char* name) {
    const BACnetLogSite site = BACNET_LOG_SITE_IN("SetNetworkPortProperty");
    BACnetAbstractSyntaxType scratch;
    const BACnetPrimitiveUINT* number = UnsignedOf(write.value, scratch);
    if (number == nullptr) {
        BACNET_LOG_ERROR_AT(site, "unable to extract the %s", name);
        return false;
    }
    const std::uint32_t value = number->GetValue();
    if (value < low || value > high) {
        // Max_Info_Frames is the one setting here with a lower limit above zero, so its message
        // names both ends. For the others low is 0, an unsigned value cannot fall below it, and
        // only the upper limit can have been broken.
        if (write.property == Property::kMaxInfoFrames) {
            BACNET_LOG_ERROR_AT(site, "value for maxInfoFrames is out of the range %u..%u", low, high);
        } else {
            BACNET_LOG_ERROR_AT(site, "value for %s is greater than %u", name, high);
        }
        RecordError(write.error, BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange);
        return false;
    }
    const auto callback = write.callbacks->CallbackSetPropertyUInt;
    if (callback == nullptr) {
        if (write.property == Property::kFdSubscriptionLifetime) {
            BACNET_LOG_ERROR_AT(site, "no CallbackSetPropertyUInt registered for fdSubscriptionLifetime");
        } else {
            BACNET_LOG_ERROR_AT(site, "CallbackSetPropertyUInt does not exist");
        }
        RecordAbort(write.error);
        return false;
    }
    // Starts at kSuccess so that a host that returns false without setting a code is still
    // recognised by SetNetworkPortPropertyError.
    std::uint32_t errorCode = BACnetErrorCode::kSuccess;
    if (!callback(deviceInstance_, BACnetObjectType::kNetworkPort, write.instance, write.property, value,
                  write.useArrayIndex, write.arrayIndex, kNoPriority, &errorCode)) {
        BACNET_LOG_ERROR_AT(site, "callback returned an error when processing %s: [%u]", name, errorCode);
        SetNetworkPortPropertyError(write.error, errorCode);
        return false;
    }
    return true;
}

// Looks up the port and, when there is none, records UNKNOWN_OBJECT. Callers only have to return
// false on null.
BACnetStackNetworkPortBase* BACnetDBDevice::FindWrittenPort(const PortWrite& write) const {
    BACnetStackNetworkPortBase* port = GetNetworkPort(write.instance);
    if (port == nullptr) {
        BACNET_LOG_ERROR_IN("SetNetworkPortProperty", "networkPort %u does not exist", write.instance);
        RecordError(write.error, BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject);
    }
    return port;
}

// Stores a network number to wait for activation. The checks run from the port and the value to
// the callbacks needed later, then the host's consent, and storing comes last, so a write refused
// at any step leaves the pending number as it was.
bool BACnetDBDevice::SetPendingNetworkNumber(const PortWrite& write) {
    const BACnetLogSite site = BACNET_LOG_SITE_IN("SetNetworkPortProperty");
    BACnetStackNetworkPortBase* port = FindWrittenPort(write);
    if (port == nullptr) {
        return false;
    }
    BACnetAbstractSyntaxType scratch;
    const BACnetPrimitiveUINT* number = UnsignedOf(write.value, scratch);
    if (number == nullptr) {
        BACNET_LOG_ERROR_AT(site, "unable to extract the network number");
        return false;
    }
    if (number->GetValue() > kLastNetworkNumber) {
        BACNET_LOG_ERROR_AT(site, "cannot set a networkNumber greater than 65534");
        RecordError(write.error, BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange);
        return false;
    }
    // Zero passes for other network types, where it stands for a number not yet known. A virtual
    // network exists only inside this device, so no other router could supply its number and it
    // must have a real one.
    if (number->GetValue() == 0 && port->GetNetworkType() == BACnetNetworkType::kVirtual) {
        BACNET_LOG_ERROR_AT(site, "cannot set a networkNumber of 0 to a virtualNetwork");
        RecordError(write.error, BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange);
        return false;
    }
    // This callback is not called here. It is needed when the number is activated, so the write is
    // refused now rather than accepted with no way to tell the host later.
    if (write.callbacks->CallbackSetPropertyUInt == nullptr) {
        BACNET_LOG_ERROR_AT(site, "CallbackSetPropertyUInt does not exist, unable to notify implementor of the "
                                  "networkNumber change at activation");
        RecordAbort(write.error);
        return false;
    }
    if (write.callbacks->CallbackReinitializeDevice == nullptr) {
        BACNET_LOG_ERROR_AT(site,
                            "CallbackReinitializeDevice does not exist, a written networkNumber could never be activated");
        RecordAbort(write.error);
        return false;
    }
    // Asked only after the value and the callbacks have passed, so the host is not consulted about
    // a number that would be refused anyway.
    if (!HostTakesWrite(write)) {
        return false;
    }
    if (!port->SetPendingNetworkNumber(static_cast<std::uint16_t>(number->GetValue()))) {
        BACNET_LOG_ERROR_AT(site, "failed to store the pending network number");
        RecordAbort(write.error);
        return false;
    }
    return true;
}

// Runs a command in three steps: whether it suits the port's network type, whether the host allows
// it, then the action. A command that does not suit the type gives VALUE_OUT_OF_RANGE. One that
// suits it but is not carried out here gives OPTIONAL_FUNCTIONALITY_NOT_SUPPORTED: RENEW_DHCP on
// an IPv4 port passes the first test, goes to the host for consent and ends in the last error,
// while on an MS/TP port it stops at the first.
bool BACnetDBDevice::RunNetworkPortCommand(const PortWrite& write) {
    const BACnetLogSite site = BACNET_LOG_SITE_IN("SetNetworkPortProperty");
    BACnetStackNetworkPortBase* port = FindWrittenPort(write);
    if (port == nullptr) {
        return false;
    }
    BACnetAbstractSyntaxType scratch;
    const auto* choice = ValueOf<BACnetPrimitiveENUM>(write.value, BACnetStackDatatype::kEnumerated, scratch);
    if (choice == nullptr) {
        BACNET_LOG_ERROR_AT(site, "unable to extract the network port command");
        return false;
    }
    const std::uint32_t command = choice->GetValue();
    const std::uint8_t type = port->GetNetworkType();
    const bool ip = type == BACnetNetworkType::kIpv4 || type == BACnetNetworkType::kIpv6;
    // Only an IPv4 port has its mode looked at. For an IPv6 port this stays null, so the
    // foreign-mode condition below does not apply and RENEW_FD_REGISTRATION passes the range test.
    const auto* ipv4 = type == BACnetNetworkType::kIpv4 ? dynamic_cast<const BACnetStackNetworkPortIpv4*>(port)
                                                          : nullptr;
    // IDLE is the value the property shows when no command is running and is not itself a command,
    // so writing it is out of range on every port.
    const bool outOfRange =
        command == Command::kIdle || ((command == Command::kRenewFdRegistration || command == Command::kRenewDhcp) && !ip) ||
        (command == Command::kRestartSlaveDiscovery && type != BACnetNetworkType::kMstp) ||
        (command == Command::kDisconnect && type != BACnetNetworkType::kPtp) ||
        (command == Command::kRenewFdRegistration && ipv4 != nullptr && ipv4->GetBacnetIpMode() != BACnetIPMode::kForeign);
    if (outOfRange) {
        RecordError(write.error, BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange);
        return false;
    }
    if (!HostTakesWrite(write)) {
        return false;
    }
    BACnetStackNetworkPortSC* sc = port->AsSecureConnect();
    // Covers both kinds of waiting change: the network number, which any type of port may hold,
    // and the SC settings.
    const bool pending = port->HasPendingNetworkNumber() || (sc != nullptr && sc->GetChangesPending());
    const auto callback = write.callbacks->CallbackNetworkPortCommand;
    // Calls the callback without testing it, so each use below first makes sure that it is
    // registered.
    const auto tellHost = [&]() {
        std::uint32_t errorCode = BACnetErrorCode::kSuccess;
        if (callback(deviceInstance_, write.instance, command, &errorCode)) {
            return true;
        }
        SetNetworkPortPropertyError(write.error, errorCode);
        return false;
    };
    switch (command) {
        case Command::kDiscardChanges:
            // The host comes first. If it refuses, the pending number and SC settings are still
            // there and nothing has been half discarded. Without a callback the stack discards on
            // its own.
            if (callback != nullptr && !tellHost()) {
                return false;
            }
            port->ClearPendingNetworkNumber();
            // With no SC changes waiting there is nothing left to discard, and the command still
            // succeeds.
            return sc == nullptr || !sc->GetChangesPending() || sc->DiscardPendingChanges();
        case Command::kGenerateCsrFile:
            // The stack produces no signing request itself; the host does. Without a callback the
            // command is therefore unsupported, unlike RESTART_PORT, which the stack can carry out
            // alone.
            if (sc == nullptr || callback == nullptr) {
                break;
            }
            if (pending) {
                RecordError(write.error, BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidValueInThisState);
                return false;
            }
            return tellHost();
        case Command::kRestartPort:
            if (sc == nullptr) {
                break;
            }
            // A port with waiting changes is not restarted. The writer must first activate them
            // with ReinitializeDevice or drop them with DISCARD_CHANGES.
            if (pending) {
                RecordError(write.error, BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidValueInThisState);
                return false;
            }
            if (callback != nullptr && !tellHost()) {
                return false;
            }
            // Reached only when the host has agreed or has no callback, since the request is not
            // taken back here.
            sc->RequestRestart();
            return true;
        default: break;
    }
    RecordError(write.error, BACnetErrorClass::kProperty, BACnetErrorCode::kOptionalFunctionalityNotSupported);
    return false;
}

// Writes one SC setting into the port's pending set, opening the set if this is the first change.
// Suppose a heartbeat timeout of 300 opens the set and is stored, and a later write of 70000 is
// refused: opened is then false, so the set stays open and keeps the 300. Had the 70000 come
// first, the set it opened would have been closed again.
bool BACnetDBDevice::SetPendingSCSetting(const PortWrite& write) {
    BACnetStackNetworkPortBase* port = FindWrittenPort(write);
    if (port == nullptr) {
        return false;
    }
    BACnetStackNetworkPortSC* sc = port->AsSecureConnect();
    if (sc == nullptr) {
        RecordError(write.error, BACnetErrorClass::kProperty, BACnetErrorCode::kUnknownProperty);
        return false;
    }
    // The host is asked about the property, not the value, so its consent does not mean the value
    // will be accepted; WriteSCSetting still checks that.
    if (!HostTakesWrite(write)) {
        return false;
    }
    // Must be read before BeginPendingChanges. It records whether this write opened the set, which
    // decides whether a failure may discard it without losing earlier writes.
    const bool opened = !sc->GetChangesPending();
    if (opened && !sc->BeginPendingChanges()) {
        return false;
    }
    if (WriteSCSetting(*sc, write)) {
        return true;
    }
    // A refused write leaves the port as it was: the pending state it opened
    // closes again.
    if (opened) {
        sc->DiscardPendingChanges();
    }
    return false;
}

// Asks the host whether the property may be written at all. A host without this callback has no
// objection, so a missing callback counts as consent. On refusal the error is already recorded and
// the caller just returns false.
bool BACnetDBDevice::HostTakesWrite(const PortWrite& write) const {
    const auto callback = write.callbacks->CallbackNetworkPortWrite;
    std::uint32_t errorCode = BACnetErrorCode::kSuccess;
    if (callback == nullptr || callback(deviceInstance_, write.instance, write.property, &errorCode)) {
        return true;
    }
    BACNET_LOG_ERROR_IN("SetNetworkPortProperty", "the host refused property %s of networkPort %u: [%u]",
                        BACnetLogName::Property(write.property).Text(), write.instance, errorCode);
    SetNetworkPortPropertyError(write.error, errorCode);
    return false;
}

bool BACnetDBDevice::RefuseHubFunctionPortOutOfService(const PortWrite& write) const {
    BACnetStackNetworkPortBase* port = GetNetworkPort(write.instance);
    const BACnetStackNetworkPortSC* sc = port != nullptr ? port->AsSecureConnect() : nullptr;
    BACnetAbstractSyntaxType scratch;
    const auto* flag = ValueOf<BACnetPrimitiveBOOL>(write.value, BACnetStackDatatype::kBoolean, scratch);
    // All four conditions are needed: an SC port, its hub function enabled, a readable flag, and
    // the flag true. Writing false, which puts the port back in service, is not refused, nor is a
    // write to a port of another type.
    if (sc != nullptr && sc->GetSCHubFunctionEnable() && flag != nullptr && flag->GetValue()) {
        // Every peer, the writer too, reaches the device through this port:
        // out of service, nobody could write it back.
        BACNET_LOG_ERROR_IN("SetNetworkPortProperty",
                            "networkPort %u serves the hub function and is not taken out of service", write.instance);
        RecordError(write.error, BACnetErrorClass::kProperty, BACnetErrorCode::kWriteAccessDenied);
    }
    return false;
}

// Decodes the value by the property's datatype and passes it to the port's setter. A wrong
// datatype gives INVALID_DATA_TYPE; a value the setter turns down gives VALUE_OUT_OF_RANGE at the
// end. SetPendingSCSetting must have opened the pending set before this runs.
bool BACnetDBDevice::WriteSCSetting(BACnetStackNetworkPortSC& port, const PortWrite& write) {
    BACnetAbstractSyntaxType scratch;
    bool accepted = false;
    switch (write.property) {
        case Property::kScDirectConnectAcceptEnable:
        case Property::kScDirectConnectInitiateEnable: {
            const auto* flag = ValueOf<BACnetPrimitiveBOOL>(write.value, BACnetStackDatatype::kBoolean, scratch);
            if (flag == nullptr) {
                RecordError(write.error, BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType);
                return false;
            }
            accepted = write.property == Property::kScDirectConnectAcceptEnable
                           ? port.SetSCDirectConnectAcceptEnable(flag->GetValue())
                           : port.SetSCDirectConnectInitiateEnable(flag->GetValue());
            break;
        }
        case Property::kScPrimaryHubUri:
        case Property::kScFailoverHubUri: {
            const auto* text =
                ValueOf<BACnetPrimitiveCharSTRING>(write.value, BACnetStackDatatype::kCharacterString, scratch);
            // Character set 0 is UTF-8. Text in another set is refused as a wrong datatype rather
            // than converted.
            if (text == nullptr || text->GetCharacterSet() != 0) {
                RecordError(write.error, BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType);
                return false;
            }
            accepted = write.property == Property::kScPrimaryHubUri ? port.SetSCPrimaryHubUri(text->GetValue())
                                                                    : port.SetSCFailoverHubUri(text->GetValue());
            break;
        }
        default: {
            const BACnetPrimitiveUINT* number = UnsignedOf(write.value, scratch);
            if (number == nullptr) {
                RecordError(write.error, BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType);
                return false;
            }
            // Checked before the cast to sixteen bits. Without it 65537 would wrap to 1 and be
            // stored as a valid setting.
            if (number->GetValue() > kMaxSixteenBits) {
                RecordError(write.error, BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange);
                return false;
            }
            accepted = SetSCUnsignedSetting(port, write.property, static_cast<std::uint16_t>(number->GetValue()));
            break;
        }
    }
    if (!accepted) {
        RecordError(write.error, BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange);
    }
    return accepted;
}

bool BACnetDBDevice::SetSCUnsignedSetting(BACnetStackNetworkPortSC& port, std::uint32_t property,
                                          std::uint16_t value) {
    switch (property) {
        case Property::kMaxBvlcLengthAccepted: return port.SetSCMaxBVLCLengthAccepted(value);
        case Property::kMaxNpduLengthAccepted: return port.SetSCMaxNPDULengthAccepted(value);
        case Property::kScConnectWaitTimeout: return port.SetSCConnectWaitTimeout(value);
        case Property::kScDisconnectWaitTimeout: return port.SetSCDisconnectWaitTimeout(value);
        case Property::kScHeartbeatTimeout: return port.SetSCHeartbeatTimeout(value);
        case Property::kScMaximumReconnectTime: return port.SetSCMaximumReconnectTime(value);
        case Property::kScMinimumReconnectTime: return port.SetSCMinimumReconnectTime(value);
        default: return false;
    }
}

// Hands a written FD_BBMD_Address to the host in two calls, first the host part and then the port.
// A four-byte IP address with port 47808 becomes an octet string of length 4 for element 1 and the
// unsigned 47808 for element 2. The pointers are checked here again, so this method does not
// depend on SetNetworkPortProperty having done it.
bool BACnetDBDevice::SetNetworkPortFdBbmdAddress(std::uint32_t networkPortInstance,
                                                 BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* error,
                                                 const BACnetAbstractSyntaxType* value) {
    const char* missing = value == nullptr       ? "value does not exist"
                          : error == nullptr     ? "error container does not exist"
                          : callbacks == nullptr ? "callbacks does not exist"
                          : callbacks->CallbackSetPropertyOctetString == nullptr ||
                                  callbacks->CallbackSetPropertyUInt == nullptr
                              ? "required callbacks do not exist"
                              : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    // The value may already hold a decoded address, which stays owned by value. If not, it is
    // decoded below into an object this method owns, and held then points into decoded, which must
    // live until the last use of held and host.
    const auto* held = dynamic_cast<const BACnetHostNPort*>(value->GetObjectByDatatype(BACnetStackDatatype::kHostNPort, 0));
    std::unique_ptr<BACnetObjectBase> decoded;
    if (held == nullptr) {
        decoded.reset(value->GetObjectByDatatypeAndTakeControl(BACnetStackDatatype::kHostNPort, 0));
        held = dynamic_cast<const BACnetHostNPort*>(decoded.get());
    }
    if (held == nullptr) {
        BACNET_LOG_ERROR("invalid object type");
        return false;
    }
    const BACnetHostAddress& host = held->GetHost();
    constexpr std::uint16_t kPort = BACnetObjectType::kNetworkPort;
    constexpr std::uint32_t kAddress = Property::kFdBbmdAddress;
    std::uint32_t errorCode = BACnetErrorCode::kSuccess;
    switch (host.GetChoice()) {
        case BACnetHostAddress::kNone:
            // The callbacks for null and for text are needed by one kind of host each, so they are
            // tested in their own case. The octet string and unsigned callbacks are required up
            // front whatever the kind.
            if (callbacks->CallbackSetPropertyNull == nullptr) {
                BACNET_LOG_ERROR("CallbackSetPropertyNull does not exist");
                RecordAbort(error);
                return false;
            }
            if (!callbacks->CallbackSetPropertyNull(deviceInstance_, kPort, networkPortInstance, kAddress, true,
                                                    kHostElement, kNoPriority, &errorCode)) {
                BACNET_LOG_ERROR("failed to set host to none");
                SetNetworkPortPropertyError(error, errorCode);
                return false;
            }
            break;
        case BACnetHostAddress::kIpAddress:
            if (!callbacks->CallbackSetPropertyOctetString(deviceInstance_, kPort, networkPortInstance, kAddress,
                                                           host.GetIpAddress(), host.GetIpAddressLength(), true,
                                                           kHostElement, kNoPriority, &errorCode)) {
                BACNET_LOG_ERROR("failed to set host using ipAddress");
                SetNetworkPortPropertyError(error, errorCode);
                return false;
            }
            break;
        case BACnetHostAddress::kName:
            if (callbacks->CallbackSetPropertyCharString == nullptr) {
                BACNET_LOG_ERROR("CallbackSetPropertyCharString does not exist");
                RecordAbort(error);
                return false;
            }
            if (!callbacks->CallbackSetPropertyCharString(
                    deviceInstance_, kPort, networkPortInstance, kAddress, host.GetHostName(),
                    host.GetHostNameLength(), static_cast<std::uint8_t>(host.GetHostNameCharacterSet()), true,
                    kHostElement, kNoPriority, &errorCode)) {
                BACNET_LOG_ERROR("failed to set host using name");
                SetNetworkPortPropertyError(error, errorCode);
                return false;
            }
            break;
        default:
            BACNET_LOG_ERROR("invalid hostAddress type");
            RecordAbort(error);
            return false;
    }
    // Reset so that a code left by the first callback, even one that succeeded, is not taken for
    // the reason the second one failed.
    errorCode = BACnetErrorCode::kSuccess;
    if (!callbacks->CallbackSetPropertyUInt(deviceInstance_, kPort, networkPortInstance, kAddress, held->GetPort(),
                                            true, kPortElement, kNoPriority, &errorCode)) {
        BACNET_LOG_ERROR("failed to set the port");
        SetNetworkPortPropertyError(error, errorCode);
        return false;
    }
    return true;
}

}  // namespace ZyrBACnetStack
