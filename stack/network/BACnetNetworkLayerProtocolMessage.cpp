/*
 * Creates the message object for a network-layer message type and supplies the argument checks
 * shared by the messages' decoders and encoders. Factory sorts the type octet into vendor,
 * reserved, security and known types and reports the class of the result through a status, while
 * CreateKnown makes the objects of the known types. The length and room checks end in Refuse,
 * which logs, records an abort and yields the 0 that stands for failure. No state is kept between
 * calls, and a created message belongs to the caller.
 */
#include "stack/network/BACnetNetworkLayerProtocolMessage.h"

#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetConnectionMessages.h"
#include "stack/network/BACnetInitializeRoutingTable.h"
#include "stack/network/BACnetNetworkLayerVendorProprietaryMessage.h"
#include "stack/network/BACnetNetworkNumberListMessages.h"
#include "stack/network/BACnetNetworkNumberMessages.h"
#include "stack/network/BACnetRouterDiscoveryMessages.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

// The network-security messages by type, 0x0A first.
constexpr const char* kSecurityMessageNames[] = {
    "challengeRequest", "securityPayload",       "securityResponse", "requestKeyUpdate",
    "updateKeySet",     "updateDistributionKey", "requestMasterKey", "setMasterKey",
};

// Makes an empty object of the matching class, whose fields are still to be set or decoded. The
// result is null both for a type without a class and for a failed allocation.
BACnetNetworkLayerProtocolMessage* CreateKnown(std::uint8_t messageType) {
    switch (messageType) {
        case BACnetNetworkMessageType::kWhoIsRouterToNetwork: return new (std::nothrow) BACnetWhoIsRouterToNetwork();
        case BACnetNetworkMessageType::kIAmRouterToNetwork: return new (std::nothrow) BACnetIAmRouterToNetwork();
        case BACnetNetworkMessageType::kICouldBeRouterToNetwork:
            return new (std::nothrow) BACnetICouldBeRouterToNetwork();
        case BACnetNetworkMessageType::kRejectMessageToNetwork:
            return new (std::nothrow) BACnetRejectMessageToNetwork();
        case BACnetNetworkMessageType::kRouterBusyToNetwork: return new (std::nothrow) BACnetRouterBusyToNetwork();
        case BACnetNetworkMessageType::kRouterAvailableToNetwork:
            return new (std::nothrow) BACnetRouterAvailableToNetwork();
        case BACnetNetworkMessageType::kInitializeRoutingTable:
            return new (std::nothrow) BACnetInitializeRoutingTable();
        case BACnetNetworkMessageType::kInitializeRoutingTableAck:
            return new (std::nothrow) BACnetInitializeRoutingTableAck();
        case BACnetNetworkMessageType::kEstablishConnectionToNetwork:
            return new (std::nothrow) BACnetEstablishConnectionToNetwork();
        case BACnetNetworkMessageType::kDisconnectConnectionToNetwork:
            return new (std::nothrow) BACnetDisconnectConnectionToNetwork();
        case BACnetNetworkMessageType::kWhatIsNetworkNumber: return new (std::nothrow) BACnetWhatIsNetworkNumber();
        case BACnetNetworkMessageType::kNetworkNumberIs: return new (std::nothrow) BACnetNetworkNumberIs();
        default: return nullptr;
    }
}

}  // namespace

// The caller takes over the returned object and has to delete it or hand it on. The pointer, not
// the status, tells whether an object exists: the status starts as kCreated and stays so if
// CreateKnown returns null.
BACnetNetworkLayerProtocolMessage* BACnetNetworkLayerProtocolMessage::Factory(std::uint8_t messageType,
                                                                              std::uint8_t* status) {
    // Each later path writes the status, so a missing one is refused before anything is created.
    if (status == nullptr) {
        BACNET_LOG_ERROR("statusCode is null");
        return nullptr;
    }
    *status = kCreated;
    // The vendor range has to be tested before the reserved one, because its types also satisfy
    // the `>=` of that test. Type 0x80 gives a vendor message here; in the opposite order it would
    // be refused as reserved.
    if (messageType >= BACnetNetworkMessageType::kFirstVendorProprietary) {
        *status = kVendorProprietaryMessage;
        return new (std::nothrow) BACnetNetworkLayerVendorProprietaryMessage();
    }
    if (messageType >= BACnetNetworkMessageType::kFirstReserved) {
        BACNET_LOG_ERROR("PANIC - BACnetNetworkLayerMessageType 0x14-0x7F is reserved for use by ASHRAE, failed to "
                         "create message of type=[%u]",
                         static_cast<unsigned>(messageType));
        *status = kReservedMessage;
        return nullptr;
    }
    // Both bounds matter, as the type serves as an index into the name table. Type 0x0C gives
    // index 0x0C - 0x0A = 2, \"securityResponse\". The separate status lets the caller tell these
    // types from reserved ones.
    if (messageType >= BACnetNetworkMessageType::kFirstSecurityMessage &&
        messageType <= BACnetNetworkMessageType::kLastSecurityMessage) {
        BACNET_LOG_ERROR("PANIC - not yet implemented, please contact Brenvik if you required support of %s",
                         kSecurityMessageNames[messageType - BACnetNetworkMessageType::kFirstSecurityMessage]);
        *status = kSecurityMessage;
        return nullptr;
    }
    return CreateKnown(messageType);
}

// The fixed result 0 lets a function that returns a number of octets refuse and return in one
// statement. The text is passed as an argument to \"%s\", so a percent sign in it is printed and
// not taken as a format.
std::uint16_t BACnetNetworkLayerProtocolMessage::Refuse(BACnetLogSite site, const char* text,
                                                        BACnetStackErrorContainer* errorContainer) {
    BACNET_LOG_ERROR_AT(site, "%s", text);
    RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
    return 0;
}

// The body must have exactly `size` octets: for a size of 3, lengths 2 and 4 are both refused. An
// empty body is reported separately from a wrong length, each with the caller's own text, and a
// `size` of 0 can never pass because length 0 is refused first.
bool BACnetNetworkLayerProtocolMessage::CheckBodyLength(const std::uint8_t* buffer, std::uint16_t length,
                                                        std::uint16_t size, BACnetLogSite site, const char* nullText,
                                                        const char* emptyText, const char* lengthText,
                                                        BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr) {
        // Refuse returns 0, so the comparison is false each time; it turns the refusal into this
        // function's result.
        return Refuse(site, nullText, errorContainer) != 0;
    }
    if (length == 0) {
        return Refuse(site, emptyText, errorContainer) != 0;
    }
    if (length != size) {
        return Refuse(site, lengthText, errorContainer) != 0;
    }
    return true;
}

// Unlike the decoding check, this one sets a minimum: for a size of 3, a capacity of 3 or 10
// passes and 2 is refused. It has to come before the first octet is written, so that a refused
// message leaves the buffer unchanged.
bool BACnetNetworkLayerProtocolMessage::CheckEncodeRoom(const std::uint8_t* buffer, std::uint16_t capacity,
                                                        std::uint16_t size, BACnetLogSite site, const char* invalidText,
                                                        const char* spaceText,
                                                        BACnetStackErrorContainer* errorContainer) {
    // A capacity of 0 counts as an invalid buffer and not as too little space, so it gets the
    // first text whatever `size` is.
    if (buffer == nullptr || capacity == 0) {
        return Refuse(site, invalidText, errorContainer) != 0;
    }
    if (capacity < size) {
        return Refuse(site, spaceText, errorContainer) != 0;
    }
    return true;
}

}  // namespace ZyrBACnetStack
