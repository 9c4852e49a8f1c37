/*
 * Supports the hub connector in three jobs: taking a hub URI apart, classifying and completing
 * BVLC messages, and translating or reporting connection events. No function keeps state between
 * calls. Both URI functions look for the host from the same authority start, but ParseHubUri
 * rejects text it cannot use, while ExtractUriHost has no failure result. The message tests rely
 * on the numeric order of the BVLC function codes.
 */
#include "stack/sc/BACnetSCHubConnectorHelpers.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetHostNPort.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/sc/BACnetSCBVLL.h"
#include "stack/sc/BACnetSCInitiatingPeerConnectionSM.h"

#include <algorithm>
#include <array>
#include <optional>

namespace ZyrBACnetStack::BACnetSCHubConnectorHelpers {

namespace {

// Where the authority of a URI starts: behind the first "://", else at 0.
std::size_t AuthorityStart(std::string_view uri) {
    const std::size_t scheme = uri.size() >= 3 ? uri.find("://") : std::string_view::npos;
    return scheme == std::string_view::npos ? 0 : scheme + 3;
}

// The first of `stops` at or behind `from`, or the end of the text.
std::size_t FindFirstOrEnd(std::string_view text, std::string_view stops, std::size_t from) {
    const std::size_t found = text.find_first_of(stops, from);
    return found == std::string_view::npos ? text.size() : found;
}

// A port text is a decimal number from 1 to 65535, digits only.
std::optional<std::uint16_t> ParsePort(std::string_view text) {
    // Five digits at most keep the value at or below 99999, so the sum cannot overflow and one
    // range check at the end is enough. Leading zeros count: "00443" gives 443, "000443" is
    // refused.
    if (text.empty() || text.size() > 5) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (value == 0 || value > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

}  // namespace

bool ParseHubUri(std::string_view uri, BACnetHostNPort& hostAndPort) {
    const std::size_t n = uri.size();
    if (n == 0) {
        return false;
    }
    const std::size_t start = AuthorityStart(uri);
    if (start >= n) {
        return false;
    }
    const std::size_t authorityEnd = FindFirstOrEnd(uri, "/?#", start);
    std::size_t hostStart = start;
    const std::size_t at = uri.find('@', start);
    if (at != std::string_view::npos && at < authorityEnd) {
        hostStart = at + 1;
    }

    std::string_view host;
    std::optional<std::string_view> portText;
    if (hostStart < n && uri[hostStart] == '[') {
        // Inside brackets colons belong to the address, so only the closing bracket ends the host:
        // "[::1]:4443" gives host "::1" and port text "4443".
        const std::size_t close = hostStart + 1 < n ? uri.find(']', hostStart + 1) : std::string_view::npos;
        if (close == std::string_view::npos) {
            return false;
        }
        host = uri.substr(hostStart + 1, close - hostStart - 1);
        if (close + 1 < n && uri[close + 1] == ':') {
            const std::size_t portStart = close + 2;
            portText = uri.substr(portStart, FindFirstOrEnd(uri, "/?#", portStart) - portStart);
        }
    } else {
        const std::size_t hostEnd = FindFirstOrEnd(uri, ":/?#", hostStart);
        host = uri.substr(hostStart, hostEnd - hostStart);
        if (hostEnd < n && uri[hostEnd] == ':') {
            const std::size_t portStart = hostEnd + 1;
            portText = uri.substr(portStart, FindFirstOrEnd(uri, "/?#", portStart) - portStart);
        }
    }

    std::uint16_t port = kDefaultPort;
    // A colon with nothing behind it still sets the port text, to an empty one, so "hub:" is
    // refused and does not get the default port.
    if (portText.has_value()) {
        const std::optional<std::uint16_t> parsed = ParsePort(*portText);
        if (!parsed.has_value()) {
            BACNET_LOG_ERROR("Invalid port in URI, must be a number from 1 to 65535");
            return false;
        }
        port = *parsed;
    }
    // An '@' left in the host means a second user part: no host name holds one.
    if (host.empty() || host.find('@') != std::string_view::npos) {
        return false;
    }
    // The output is first touched here, so a URI refused by the checks above leaves it unchanged.
    return hostAndPort.SetHostName(host) && hostAndPort.SetPort(port);
}

std::string ExtractUriHost(std::string_view uri) {
    if (uri.empty()) {
        return {};
    }
    const std::size_t start = AuthorityStart(uri);
    if (start >= uri.size()) {
        return std::string(uri);
    }
    if (uri[start] == '[' && start + 1 < uri.size()) {
        const std::size_t close = uri.find(']', start + 1);
        if (close != std::string_view::npos) {
            return std::string(uri.substr(start, close - start + 1));
        }
    }
    return std::string(uri.substr(start, FindFirstOrEnd(uri, ":/;?#", start) - start));
}

const char* GetBvlcFunctionName(std::uint8_t function) {
    // Indexed by function code, so the order of the names is the mapping: 6 gives
    // "ConnectRequest". Raising kMaxBvlcFunction without adding a name would leave a null pointer
    // that the range check lets through.
    static constexpr std::array<const char*, BACnetSCBVLL::kMaxBvlcFunction + 1> kNames = {
        "BVLCResult",           "EncapsulatedNPDU",  "AddressResolution", "AddressResolutionACK",
        "Advertisement",        "AdvertisementSolicitation", "ConnectRequest", "ConnectAccept",
        "DisconnectRequest",    "DisconnectACK",     "HeartbeatRequest",  "HeartbeatACK",
        "ProprietaryMessage",
    };
    return function < kNames.size() ? kNames[function] : "Unknown";
}

std::uint8_t GetHelloCapabilities(std::span<const BACnetSCHeaderOption> destinationOptions) {
    const auto hello = std::find_if(destinationOptions.begin(), destinationOptions.end(),
                                    [](const BACnetSCHeaderOption& option) { return option.IsHelloOption(); });
    // A Hello option whose capabilities are 0 gives the same result as a missing one, so 0 does
    // not prove that the option is absent.
    return hello == destinationOptions.end() ? 0 : hello->GetHelloCapabilities();
}

bool EnsureHelloOption(BACnetSCBVLL* message, std::uint8_t capabilities) {
    if (message == nullptr) {
        return false;
    }
    const auto options = std::as_const(*message).GetDestinationOptions();
    if (std::any_of(options.begin(), options.end(),
                    [](const BACnetSCHeaderOption& option) { return option.IsHelloOption(); })) {
        return true;
    }
    BACnetSCHeaderOption hello;
    hello.SetHelloOption(false, capabilities);
    return message->InsertDestinationOption(hello);
}

bool HasUnexpectedVirtualAddress(const BACnetSCBVLL* message) {
    if (message == nullptr) {
        return false;
    }
    const std::uint8_t function = message->GetFunction();
    // A range test is enough because the six functions have neighbouring codes, 6 to 11 in the
    // order of the name table. Either address flag alone makes the result true.
    return function >= BACnetSCBVLL::kConnectRequest && function <= BACnetSCBVLL::kHeartbeatAck &&
           (message->GetControlFlags() & (BACnetSCBVLL::kFlagOriginatingVmac | BACnetSCBVLL::kFlagDestinationVmac)) != 0;
}

bool HasFixedLengthPayload(std::uint8_t function) {
    return function == BACnetSCBVLL::kAddressResolution ||
           (function >= BACnetSCBVLL::kAdvertisement && function <= BACnetSCBVLL::kHeartbeatAck);
}

bool HasNonZeroOctet(const std::uint8_t* octets, std::uint16_t length) {
    return octets != nullptr && std::any_of(octets, octets + length, [](std::uint8_t octet) { return octet != 0; });
}

std::uint32_t MapWebSocketCloseCodeToErrorCode(std::uint32_t closeCode) {
    struct Mapping {
        std::uint32_t closeCode;
        std::uint32_t errorCode;
    };
    // A fixed offset would not do, because the close codes have a gap: 1003 maps to 172, but 1006
    // to 173. A code missing here, such as 1005, comes back unchanged.
    static constexpr Mapping kMappings[] = {
        {1000, 169},  // websocketClosedByPeer
        {1001, 170},  // websocketEndpointLeaves
        {1002, 171},  // websocketProtocolError
        {1003, 172},  // websocketDataNotAccepted
        {1006, 173},  // websocketClosedAbnormally
        {1007, 174},  // websocketDataInconsistent
        {1008, 175},  // websocketDataAgainstPolicy
        {1009, 176},  // websocketFrameTooLong
        {1010, 177},  // websocketExtensionMissing
        {1011, 178},  // websocketRequestUnavailable
    };
    for (const Mapping& mapping : kMappings) {
        if (mapping.closeCode == closeCode) {
            return mapping.errorCode;
        }
    }
    return closeCode;
}

void EmitBACnetSCStateChange(const BACnetStackCallbackTable* callbacks, std::uint8_t stateMachine,
                             std::uint8_t previousState, std::uint8_t newState, const char* uri,
                             std::uint32_t uriLength) {
    if (callbacks == nullptr || previousState == newState) {
        return;
    }
    // The length is reset together with the pointer, so neither the log line nor the callback gets
    // a length that the empty text does not have.
    if (uri == nullptr) {
        uri = "";
        uriLength = 0;
    }
    // A log line holds 255 characters at most.
    const int shown = static_cast<int>(std::min<std::uint32_t>(uriLength, 255));
    // The precision limits how much of the URI is read, so the log needs no terminating null. For
    // a URI of 300 octets the line shows 255, while the callback still gets a length of 300.
    BACNET_LOG_FYI("BACnetSC: event=state-change stateMachine=%u previousState=%u newState=%u deviceInstance=0 "
                   "networkPortInstance=0 websocketUri=%.*s",
                   static_cast<unsigned>(stateMachine), static_cast<unsigned>(previousState),
                   static_cast<unsigned>(newState), shown, uri);
    if (callbacks->CallbackSCStateChange != nullptr) {
        callbacks->CallbackSCStateChange(0, 0, stateMachine, previousState, newState, uri, uriLength);
    }
}

void RunInitiatingPeerConnection(BACnetSCHubConnector& connector, std::uint64_t now, BACnetSCWebsocket& link) {
    BACnetSCInitiatingPeerConnectionSM::Run(connector, now, &link);
}

}  // namespace ZyrBACnetStack::BACnetSCHubConnectorHelpers
