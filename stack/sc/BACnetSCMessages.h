#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/sc/BACnetSCBVLL.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZyrBACnetStack {

// The thirteen BVLC-SC messages, one class per BVLC function. Each decodes
// and encodes its payload behind the common header of BACnetSCBVLL; the
// classes without payload use the header codec as it is, and leave octets
// behind the header unconsumed. Multi-octet numbers are big-endian.

// The largest BVLC message and NPDU a node takes, two octets each, as
// Advertisement, Connect-Request and Connect-Accept carry them.
class BACnetSCMaximumLengths {
public:
    static constexpr std::uint16_t kMinMaximumBvlcLength = 1600;
    static constexpr std::uint16_t kMaxMaximumBvlcLength = 65535;
    static constexpr std::uint16_t kMinMaximumNpduLength = 1497;
    static constexpr std::uint16_t kMaxMaximumNpduLength = 61327;
    static constexpr std::uint16_t kEncodedLength = 4;

    // What the log lines of the carrying message say; they are logged under
    // the message class's log scope with the name of the method of this class.
    struct Texts {
        const char* logScope;
        const char* messageName;  // "Advertisement", "ConnectRequest", ...
    };

    // 65535 and 1497.
    void Reset();
    // Each refuses a value outside its limits and keeps the field.
    bool SetMaximumBVLCLength(std::uint16_t length, const Texts& texts);
    bool SetMaximumNPDULength(std::uint16_t length, const Texts& texts);
    // Both from 4 octets through the setters, up to the first refusal.
    bool Decode(const std::uint8_t* octets, const Texts& texts);
    void Encode(std::uint8_t* octets) const;

    std::uint16_t GetMaximumBVLCLength() const { return maximumBvlcLength_; }
    std::uint16_t GetMaximumNPDULength() const { return maximumNpduLength_; }

private:
    std::uint16_t maximumBvlcLength_ = kMaxMaximumBvlcLength;
    std::uint16_t maximumNpduLength_ = kMinMaximumNpduLength;
};

// Binds a message class to its function number.
template <std::uint8_t kFunction>
class BACnetSCMessage : public BACnetSCBVLL {
public:
    static constexpr std::uint8_t kBvlcFunctionNumber = kFunction;

    std::uint8_t GetBvlcFunction() const override { return kFunction; }

protected:
    BACnetSCMessage() : BACnetSCBVLL(kFunction) {}
};

// BVLC-Result: the function answered, ACK (0) or NAK (1); a NAK adds the
// marker of the offending header option (or 0), error class, error code and
// UTF-8 details that run to the end of the message.
class BACnetSCBVLCResult final : public BACnetSCMessage<BACnetSCBVLL::kBvlcResult> {
    BACNET_LOG_CLASS(BACnetSCBVLCResult)
public:
    static constexpr std::uint8_t kResultAck = 0;
    static constexpr std::uint8_t kResultNak = 1;

    BACnetSCBVLCResult() = default;

    // An ACK consumes header + 2 octets, a NAK the whole buffer.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    void Reset() override;
    std::string GetName() const override { return "BACnetSCBVLCResult"; }
    // The six payload fields by name, besides the header's.
    bool GetAttributes(RenderableAttributes& attributes) const override;

    // Result code 1 with these fields; no details (or length 0) is empty details.
    bool SetNak(std::uint8_t function, std::uint8_t errorHeaderMarker, std::uint16_t errorClass,
                std::uint16_t errorCode, const char* details, std::uint32_t detailsLength);

    std::uint8_t GetResultForBVLCFunction() const { return resultForBvlcFunction_; }
    void SetResultForBVLCFunction(std::uint8_t function) { resultForBvlcFunction_ = function; }
    std::uint8_t GetResultCode() const { return resultCode_; }
    void SetResultCode(std::uint8_t resultCode) { resultCode_ = resultCode; }
    std::uint8_t GetErrorHeaderMarker() const { return errorHeaderMarker_; }
    std::uint16_t GetErrorClass() const { return errorClass_; }
    std::uint16_t GetErrorCode() const { return errorCode_; }
    // The details, zero-terminated.
    const char* GetErrorDetails() const { return errorDetails_.c_str(); }
    std::uint32_t GetErrorDetailsLength() const { return static_cast<std::uint32_t>(errorDetails_.size()); }

private:
    std::uint8_t resultForBvlcFunction_ = 0;
    std::uint8_t resultCode_ = kResultAck;
    std::uint8_t errorHeaderMarker_ = 0;
    std::uint16_t errorClass_ = 0;
    std::uint16_t errorCode_ = 0;
    std::string errorDetails_;
};

// Encapsulated-NPDU: the header alone; the NPDU behind it belongs to the packet.
class BACnetSCEncapsulatedNPDU final : public BACnetSCMessage<BACnetSCBVLL::kEncapsulatedNpdu> {
public:
    std::string GetName() const override { return "BACnetSCEncapsulatedNPDU"; }
};

class BACnetSCAddressResolution final : public BACnetSCMessage<BACnetSCBVLL::kAddressResolution> {
public:
    std::string GetName() const override { return "BACnetSCAddressResolution"; }
};

// Address-Resolution-ACK: the WebSocket URIs of the sender for direct
// connections, as UTF-8 text separated by single spaces.
class BACnetSCAddressResolutionACK final : public BACnetSCMessage<BACnetSCBVLL::kAddressResolutionAck> {
    BACNET_LOG_CLASS(BACnetSCAddressResolutionACK)
public:
    BACnetSCAddressResolutionACK() = default;

    // Consumes the whole buffer; runs of spaces give no empty URI.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    void Reset() override;
    std::string GetName() const override { return "BACnetSCAddressResolutionACK"; }

    std::uint32_t GetNumberOfWebSocketUris() const { return static_cast<std::uint32_t>(uris_.size()); }
    // A copy of URI `index`; empty text when there is none.
    std::string GetWebSocketUri(std::uint32_t index) const;
    bool InsertWebSocketUri(std::string_view uri);

private:
    std::vector<std::string> uris_;
};

// Advertisement: hub connection status (0 none, 1 primary, 2 failover),
// whether direct connections are accepted, and the largest BVLC message and
// NPDU the sender takes.
class BACnetSCAdvertisement final : public BACnetSCMessage<BACnetSCBVLL::kAdvertisement> {
    BACNET_LOG_CLASS(BACnetSCAdvertisement)
public:
    static constexpr std::uint16_t kPayloadLength = 6;

    BACnetSCAdvertisement() = default;

    // Consumes header + 6 octets; every field passes its setter.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    void Reset() override;
    std::string GetName() const override { return "BACnetSCAdvertisement"; }

    // Each refuses a value outside its limit and keeps the field.
    bool SetHubConnectionStatus(std::uint8_t status);
    bool SetAcceptDirectConnections(std::uint8_t accept);
    bool SetMaximumBVLCLength(std::uint16_t length);
    bool SetMaximumNPDULength(std::uint16_t length);
    // The four setters in this order, up to the first refusal.
    bool SetAdvertisementProperties(std::uint8_t status, std::uint8_t acceptDirectConnections,
                                    std::uint16_t maximumBvlcLength, std::uint16_t maximumNpduLength);

    std::uint8_t GetHubConnectionStatus() const { return hubConnectionStatus_; }
    std::uint8_t GetAcceptDirectConnections() const { return acceptDirectConnections_; }
    std::uint16_t GetMaximumBVLCLength() const { return lengths_.GetMaximumBVLCLength(); }
    std::uint16_t GetMaximumNPDULength() const { return lengths_.GetMaximumNPDULength(); }

private:
    static const BACnetSCMaximumLengths::Texts kLengthTexts;

    std::uint8_t hubConnectionStatus_ = 0;
    std::uint8_t acceptDirectConnections_ = 0;
    BACnetSCMaximumLengths lengths_;
};

class BACnetSCAdvertisementSolicitation final : public BACnetSCMessage<BACnetSCBVLL::kAdvertisementSolicitation> {
public:
    std::string GetName() const override { return "BACnetSCAdvertisementSolicitation"; }
};

// The payload shared by Connect-Request and Connect-Accept: the sender's
// VMAC and device UUID and the largest BVLC message and NPDU it takes. The
// sender's capabilities travel in a Hello destination option.
class BACnetSCConnectMessage : public BACnetSCBVLL {
public:
    static constexpr std::uint8_t kUuidLength = 16;
    static constexpr std::uint16_t kPayloadLength = kVmacLength + kUuidLength + BACnetSCMaximumLengths::kEncodedLength;

    // Consumes header + 26 octets; the lengths pass their setters.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    void Reset() override;

    bool SetMaximumBVLCLength(std::uint16_t length);
    bool SetMaximumNPDULength(std::uint16_t length);
    // VMAC (6 octets), UUID (16 octets), the two lengths, then a Hello option
    // with `capabilities` unless one is there already; stops at the first
    // refusal, keeping what was set before it.
    bool SetConnectionProperties(const std::uint8_t* vmac, std::uint8_t vmacLength, const std::uint8_t* uuid,
                                 std::uint8_t uuidLength, std::uint16_t maximumBvlcLength,
                                 std::uint16_t maximumNpduLength, std::uint8_t capabilities);

    const std::uint8_t* GetVMACAddress() const { return vmac_.data(); }
    const std::uint8_t* GetDeviceUUID() const { return uuid_.data(); }
    std::uint16_t GetMaximumBVLCLength() const { return lengths_.GetMaximumBVLCLength(); }
    std::uint16_t GetMaximumNPDULength() const { return lengths_.GetMaximumNPDULength(); }
    // The capabilities of the first Hello destination option, 0 without one.
    std::uint8_t GetHelloCapabilities() const;

protected:
    // What the log lines of one of the two classes say; they are logged
    // under its class (`lengths.logScope`).
    struct Texts {
        BACnetSCMaximumLengths::Texts lengths;
        const char* decodeShortText;
        const char* encodeShortText;
    };

    BACnetSCConnectMessage(std::uint8_t function, const Texts& texts) : BACnetSCBVLL(function), texts_(&texts) {}

private:
    const Texts* texts_;
    BACnetSCBVLL::Vmac vmac_{};
    std::array<std::uint8_t, kUuidLength> uuid_{};
    BACnetSCMaximumLengths lengths_;
};

class BACnetSCConnectRequest final : public BACnetSCConnectMessage {
    BACNET_LOG_CLASS(BACnetSCConnectRequest)
public:
    static constexpr std::uint8_t kBvlcFunctionNumber = kConnectRequest;

    BACnetSCConnectRequest();
    std::uint8_t GetBvlcFunction() const override { return kConnectRequest; }
    std::string GetName() const override { return "BACnetSCConnectRequest"; }

private:
    static const Texts kTexts;
};

class BACnetSCConnectAccept final : public BACnetSCConnectMessage {
    BACNET_LOG_CLASS(BACnetSCConnectAccept)
public:
    static constexpr std::uint8_t kBvlcFunctionNumber = kConnectAccept;

    BACnetSCConnectAccept();
    std::uint8_t GetBvlcFunction() const override { return kConnectAccept; }
    std::string GetName() const override { return "BACnetSCConnectAccept"; }

private:
    static const Texts kTexts;
};

class BACnetSCDisconnectRequest final : public BACnetSCMessage<BACnetSCBVLL::kDisconnectRequest> {
public:
    std::string GetName() const override { return "BACnetSCDisconnectRequest"; }
};

class BACnetSCDisconnectACK final : public BACnetSCMessage<BACnetSCBVLL::kDisconnectAck> {
public:
    std::string GetName() const override { return "BACnetSCDisconnectACK"; }
};

class BACnetSCHeartbeatRequest final : public BACnetSCMessage<BACnetSCBVLL::kHeartbeatRequest> {
public:
    std::string GetName() const override { return "BACnetSCHeartbeatRequest"; }
};

class BACnetSCHeartbeatACK final : public BACnetSCMessage<BACnetSCBVLL::kHeartbeatAck> {
public:
    std::string GetName() const override { return "BACnetSCHeartbeatACK"; }
};

// Proprietary-Message: vendor identifier, proprietary function and the
// vendor's data up to the end of the message.
class BACnetSCProprietaryMessage final : public BACnetSCMessage<BACnetSCBVLL::kProprietaryMessage> {
    BACNET_LOG_CLASS(BACnetSCProprietaryMessage)
public:
    static constexpr std::uint16_t kFixedPayloadLength = 3;

    BACnetSCProprietaryMessage() = default;

    // Consumes the whole buffer.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    void Reset() override;
    std::string GetName() const override { return "BACnetSCProprietaryMessage"; }

    std::uint16_t GetVendorIdentifier() const { return vendorIdentifier_; }
    void SetVendorIdentifier(std::uint16_t vendorIdentifier) { vendorIdentifier_ = vendorIdentifier; }
    std::uint8_t GetProprietaryFunction() const { return proprietaryFunction_; }
    void SetProprietaryFunction(std::uint8_t function) { proprietaryFunction_ = function; }
    const std::uint8_t* GetProprietaryData() const { return data_.data(); }
    std::uint16_t GetProprietaryDataLength() const { return static_cast<std::uint16_t>(data_.size()); }
    // Copies the data; false for no octets with a length above 0.
    bool SetProprietaryData(const std::uint8_t* data, std::uint16_t length);

private:
    std::uint16_t vendorIdentifier_ = 0;
    std::uint8_t proprietaryFunction_ = 0;
    std::vector<std::uint8_t> data_;
};

}  // namespace ZyrBACnetStack
