#include "stack/sc/BACnetSCBVLLValidator.h"

#include "stack/encoding/BACnetBigEndian.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/network/BACnetNPDU.h"
#include "stack/sc/BACnetSCHeaderView.h"
#include "stack/sc/BACnetSCHubFunctionManager.h"
#include "stack/sc/BACnetSCMessages.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kVmacLength = BACnetSCBVLL::kVmacLength;
// The functions no NAK answers: BVLC-Result, Address-Resolution-ACK,
// Connect-Accept, Disconnect-ACK and Heartbeat-ACK, one bit each.
constexpr std::uint16_t kUnansweredFunctions =
    1u << BACnetSCBVLL::kBvlcResult | 1u << BACnetSCBVLL::kAddressResolutionAck | 1u << BACnetSCBVLL::kConnectAccept |
    1u << BACnetSCBVLL::kDisconnectAck | 1u << BACnetSCBVLL::kHeartbeatAck;
// The functions whose payload cannot be empty.
constexpr std::uint16_t kFunctionsWithPayload =
    1u << BACnetSCBVLL::kBvlcResult | 1u << BACnetSCBVLL::kEncapsulatedNpdu | 1u << BACnetSCBVLL::kAdvertisement |
    1u << BACnetSCBVLL::kConnectRequest | 1u << BACnetSCBVLL::kConnectAccept |
    1u << BACnetSCBVLL::kProprietaryMessage;
// The data option a hub or router removes from what it passes on, unless
// the receiving peer announced (Hello capabilities bit 0) that it takes it.
constexpr std::uint8_t kRelayedDataOptionType = 3;
constexpr std::uint8_t kTakesRelayedDataOptions = 0x01;

bool HasBit(std::uint16_t mask, std::uint8_t function) {
    return function < 16 && (mask & (1u << function)) != 0;
}

bool IsConnectMessage(std::uint8_t function) {
    return function == BACnetSCBVLL::kConnectRequest || function == BACnetSCBVLL::kConnectAccept;
}

// A NAK of error class communication, or null (logged at `site`).
BACnetSCBVLCResult* MakeNak(std::uint8_t function, std::uint8_t marker, std::uint16_t errorCode, const char* details,
                            BACnetLogSite site) {
    auto* nak = new (std::nothrow) BACnetSCBVLCResult();
    if (nak == nullptr) {
        BACNET_LOG_ERROR_AT(site, "Out of memory when creating BVLCResult NAK");
        return nullptr;
    }
    nak->SetNak(function, marker, BACnetErrorClass::kCommunication, errorCode, details,
                details == nullptr ? 0 : static_cast<std::uint32_t>(std::strlen(details)));
    return nak;
}

}  // namespace

bool BACnetSCBVLLValidator::ClassifyAndSendDecodeFailureNAK(BACnetDataLinkSC* dataLink, const std::uint8_t* octets,
                                                            std::uint16_t length,
                                                            const std::uint8_t* connectionString,
                                                            std::uint8_t connectionStringLength) {
    if (octets == nullptr || length < BACnetSCBVLL::kMinimumLength) {
        BACNET_LOG_FYI("Discarding BVLC with missing message id (buffer too short)");
        return true;
    }
    const std::uint8_t function = octets[0];
    const std::uint8_t flags = octets[1];
    const auto messageId = static_cast<std::uint16_t>(ReadBigEndian(octets + 2, 2));
    const bool originating = (flags & BACnetSCBVLL::kFlagOriginatingVmac) != 0;
    const std::uint16_t destinationAt = originating ? 10 : 4;
    if (!(originating && length < 10) && (flags & BACnetSCBVLL::kFlagDestinationVmac) != 0 &&
        length >= destinationAt + kVmacLength && IsBroadcastVmac(octets + destinationAt)) {
        BACNET_LOG_FYI("Discarding malformed broadcast BVLC silently (no NAK per AB.3.1.5)");
        return true;
    }
    if (HasBit(kUnansweredFunctions, function)) {
        BACNET_LOG_FYI("Discarding malformed BVLC response function=[%u] silently (no NAK answers a response)",
                       static_cast<unsigned>(function));
        return true;
    }
    std::uint16_t errorCode = BACnetErrorCode::kMessageIncomplete;
    const char* details = "Message is truncated or malformed";
    if (function > BACnetSCBVLL::kMaxBvlcFunction) {
        errorCode = BACnetErrorCode::kBvlcFunctionUnknown;
        details = "Unknown BVLC function";
    } else if (HasBit(kFunctionsWithPayload, function) && length == BACnetSCBVLL::kMinimumLength) {
        errorCode = BACnetErrorCode::kPayloadExpected;
        details = "Required payload is missing";
    }
    if (dataLink == nullptr || connectionString == nullptr || connectionStringLength == 0) {
        return false;
    }
    BACnetSCBVLCResult* nak = MakeNak(function, 0, errorCode, details, BACNET_LOG_SITE);
    return nak != nullptr && BACnetSCHubFunctionManager::SendControlMessage(*dataLink, nak, messageId,
                                                                            connectionString, connectionStringLength);
}

bool BACnetSCBVLLValidator::SendBvlcResultNakByHeader(BACnetDataLinkSC* dataLink, std::uint8_t function,
                                                      std::uint16_t messageId, std::uint16_t errorCode,
                                                      const char* details, const std::uint8_t* connectionString,
                                                      std::uint8_t connectionStringLength) {
    if (dataLink == nullptr || connectionString == nullptr || connectionStringLength == 0) {
        return false;
    }
    BACnetSCBVLCResult* nak = MakeNak(function, 0, errorCode, details, BACNET_LOG_SITE);
    return nak != nullptr && BACnetSCHubFunctionManager::SendControlMessage(*dataLink, nak, messageId,
                                                                            connectionString, connectionStringLength);
}

bool BACnetSCBVLLValidator::SendIncomingOptionNAK(BACnetDataLinkSC* dataLink, const BACnetSCBVLL* message,
                                                  const std::uint8_t* connectionString,
                                                  std::uint8_t connectionStringLength, std::uint8_t errorHeaderMarker,
                                                  std::uint16_t errorCode, const char* details) {
    if (dataLink == nullptr || message == nullptr || connectionString == nullptr || connectionStringLength == 0) {
        return false;
    }
    BACnetSCBVLCResult* nak = MakeNak(message->GetFunction(), errorHeaderMarker, errorCode, details, BACNET_LOG_SITE);
    return nak != nullptr && BACnetSCHubFunctionManager::SendControlMessage(
                                 *dataLink, nak, message->GetMessageId(), connectionString, connectionStringLength);
}

bool BACnetSCBVLLValidator::IsNakSuppressed(const BACnetSCBVLL* message) {
    return message != nullptr && (IsUnansweredFunction(message->GetFunction()) || IsBroadcastDestination(message));
}

bool BACnetSCBVLLValidator::IsUnansweredFunction(std::uint8_t function) {
    return HasBit(kUnansweredFunctions, function);
}

bool BACnetSCBVLLValidator::IsBroadcastDestination(const BACnetSCBVLL* message) {
    return message != nullptr && IsBroadcastVmac(message->GetDestinationVirtualAddress());
}

bool BACnetSCBVLLValidator::IsBroadcastVmac(const std::uint8_t* vmac) {
    return vmac != nullptr && std::all_of(vmac, vmac + kVmacLength, [](std::uint8_t octet) { return octet == 0xFF; });
}

bool BACnetSCBVLLValidator::HasReservedControlBits(const BACnetSCBVLL* message) {
    return message != nullptr && (message->GetControlFlags() & BACnetSCHeaderView::kReservedControlFlags) != 0;
}

bool BACnetSCBVLLValidator::HasDataOptionsOnNonNpdu(const BACnetSCBVLL* message) {
    return message != nullptr && message->GetFunction() != BACnetSCBVLL::kEncapsulatedNpdu &&
           message->HasDataOptions() && !message->GetDataOptions().empty();
}

bool BACnetSCBVLLValidator::ValidateHeaderOptions(const BACnetSCBVLL* message, std::uint8_t& errorHeaderMarker,
                                                  std::uint16_t& errorCode, const char*& details,
                                                  bool acceptRequestWithoutHello) {
    errorHeaderMarker = 0;
    errorCode = 0;
    details = nullptr;
    if (message == nullptr) {
        return true;
    }
    const std::uint8_t function = message->GetFunction();
    const bool connect = IsConnectMessage(function);
    bool hello = false;
    if (message->HasDestinationOptions()) {
        for (const BACnetSCHeaderOption& option : message->GetDestinationOptions()) {
            const auto fail = [&](std::uint16_t code, const char* text) {
                errorHeaderMarker = option.GetMarker();
                errorCode = code;
                details = text;
                return false;
            };
            if (!option.IsHelloOption()) {
                if (option.HasMustUnderstand()) {
                    return fail(BACnetErrorCode::kHeaderNotUnderstood,
                                "Unsupported destination option with Must Understand set");
                }
            } else if (!connect) {
                if (option.HasMustUnderstand()) {
                    return fail(BACnetErrorCode::kHeaderNotUnderstood,
                                "Hello destination option is not supported on this BVLC message");
                }
            } else if (!option.HasHeaderData() || option.GetHeaderDataLength() != 1) {
                return fail(BACnetErrorCode::kHeaderEncodingError,
                            "Hello destination option must contain a one-octet capabilities field");
            } else {
                hello = true;
            }
        }
    }
    if (!connect) {
        return true;
    }
    if (hello || (function == BACnetSCBVLL::kConnectRequest && acceptRequestWithoutHello)) {
        if (message->HasDataOptions() && !message->GetDataOptions().empty()) {
            errorCode = BACnetErrorCode::kUnexpectedData;
            details = "Connect messages shall not include data options";
            return false;
        }
        return true;
    }
    errorCode = BACnetErrorCode::kInconsistentParameters;
    details = "Connect messages require the Hello destination option";
    return false;
}

bool BACnetSCBVLLValidator::StripRelayedDataOptions(BACnetSCBVLL* message, const BACnetNPDU& npdu,
                                                    std::uint8_t peerCapabilities) {
    if (message == nullptr) {
        return false;
    }
    if (message->GetOriginatingVirtualAddress() == nullptr && !npdu.HasSource()) {
        return false;
    }
    if ((peerCapabilities & kTakesRelayedDataOptions) != 0) {
        return false;
    }
    return message->RemoveDataOptionsOfType(kRelayedDataOptionType) > 0;
}

}  // namespace ZyrBACnetStack
