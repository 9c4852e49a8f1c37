#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/ICodable.h"
#include "stack/encoding/IRenderable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

class BACnetConfirmedRequestPDU;
class BACnetNetworkDevice;
class BACnetStackErrorContainer;
class BACnetStackMemoryBuffer;

// The PDU types of ANSI/ASHRAE 135 clause 20.1, the high nibble of an
// APDU's first octet.
namespace BACnetPDUType {

inline constexpr std::uint8_t kConfirmedRequest = 0;
inline constexpr std::uint8_t kUnconfirmedRequest = 1;
inline constexpr std::uint8_t kSimpleAck = 2;
inline constexpr std::uint8_t kComplexAck = 3;
inline constexpr std::uint8_t kSegmentAck = 4;
inline constexpr std::uint8_t kError = 5;
inline constexpr std::uint8_t kReject = 6;
inline constexpr std::uint8_t kAbort = 7;
inline constexpr std::uint8_t kCount = 8;

}  // namespace BACnetPDUType

// Base of the eight application-layer PDUs of ANSI/ASHRAE 135 clause 20.1.
// The PDU type sits in the high nibble of the first octet; BACnetAPDUFactory
// makes the class for it. A PDU starts not valid and becomes valid when it
// is decoded or filled; it owns the service request, ACK or error it holds.
//
// The decoders share their shape: a buffer, the class's least length, a
// Reset, the PDU type, the reserved bits of the first octet, the fields, and
// after the content only octets of value 0 (reject reason 4 for any other).
class BACnetPDU : public ICodable, public IRenderable {
public:
    BACnetPDU() = default;
    ~BACnetPDU() override;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // A new PDU of the same class with the same content, owned by the
    // caller; null when memory runs out.
    virtual BACnetPDU* Clone() const = 0;
    virtual std::uint8_t GetPDUType() const = 0;
    // Back to the state of a new PDU; ends with the base's body.
    virtual void Reset() = 0;
    // As Decode, but a request for a service that none of `devices` supports
    // is refused. Only the request PDUs decode this way; the base answers 0.
    virtual std::uint16_t DecodeUsingSupportedServices(const std::uint8_t* buffer, std::uint16_t length,
                                                       const std::vector<BACnetNetworkDevice*>& devices,
                                                       BACnetStackErrorContainer* errorContainer);

    std::string GetValueText() const override { return {}; }

    // The Confirmed-Request this PDU is; null for the other classes.
    virtual BACnetConfirmedRequestPDU* AsConfirmedRequest() { return nullptr; }
    // The invoke id of a Confirmed-Request; false for the other classes.
    virtual bool GetConfirmedRequestInvokeId(std::uint8_t* /*invokeId*/) const { return false; }
    // The service choice of a Confirmed-Request; false for the other classes.
    virtual bool GetConfirmedServiceChoice(std::uint8_t* /*serviceChoice*/) const { return false; }
    // The service choice of an Unconfirmed-Request; false for the other classes.
    virtual bool GetUnconfirmedServiceChoice(std::uint8_t* /*serviceChoice*/) const { return false; }
    // Whether a device whose initiation is disabled (DeviceCommunicationControl)
    // must not send this PDU; a request PDU tells by its service.
    virtual bool IsBlockedByDisabledInitiation() const { return false; }
    // The answer that goes out in place of this PDU when it does not fit the
    // requester (abort reason `abortReason`), owned by the caller; null
    // when there is none.
    virtual BACnetPDU* CreateAnswerTooLong(std::uint32_t /*abortReason*/) const { return nullptr; }

    // The octets a PDU that can be segmented is cut from, and the lengths of
    // its header unsegmented and segmented.
    struct SegmentSource {
        const BACnetStackMemoryBuffer* payload = nullptr;
        std::uint32_t headerLength = 0;
        std::uint32_t segmentHeaderLength = 0;
    };
    // Encodes the service octets to cut into segments; false (logged at
    // `site`) when they cannot be, and for a PDU that is not segmented.
    virtual bool EncodeSegmentSource(SegmentSource& /*source*/, BACnetLogSite /*site*/) { return false; }
    // A new PDU of this class carrying `length` octets at `octets` as the
    // segment `sequenceNumber`, owned by the caller; null (logged at `site`)
    // on failure and for a PDU that is not segmented.
    virtual BACnetPDU* CreateSegmentPDU(const std::uint8_t* /*octets*/, std::uint16_t /*length*/, bool /*moreFollows*/,
                                        std::uint8_t /*sequenceNumber*/, std::uint8_t /*windowSize*/,
                                        BACnetLogSite /*site*/) const {
        return nullptr;
    }

    bool IsValid() const { return (flags_ & kFlagValid) != 0; }
    void SetValid(bool valid) {
        flags_ = static_cast<std::uint8_t>(valid ? (flags_ | kFlagValid) : (flags_ & ~kFlagValid));
    }

protected:
    BACnetPDU(const BACnetPDU&) = default;
    BACnetPDU& operator=(const BACnetPDU&) = default;

    // The log texts of the checks that open a decoder.
    struct DecodeTexts {
        BACnetLogSite site;
        const char* tooShort;
        const char* invalidParameters = "Invalid parameters ";
        const char* invalidType = "Invalid pdu type ";
        const char* reservedBits = nullptr;
    };
    // The checks that open every decoder: a buffer of at least `minimum`
    // octets, then Reset, then this class's PDU type and none of
    // `reservedMask` set in the first octet. Each failure is logged and
    // leaves the PDU not valid; none is recorded.
    bool CheckDecodeHeader(const std::uint8_t* buffer, std::uint16_t length, std::uint16_t minimum,
                           std::uint8_t reservedMask, const DecodeTexts& texts);
    // Consumes the octets of value 0 from `offset` to the end. The first
    // other octet is "Invalid Tag found", reject reason 4.
    static bool ConsumeTrailingZeros(const std::uint8_t* buffer, std::uint16_t length, std::uint16_t& offset,
                                     BACnetStackErrorContainer* errorContainer, BACnetLogSite site);
    // The checks of the fixed-length encoders: a buffer and a valid PDU
    // (else abort reason 0), then room for `needed` octets (else abort
    // reason 4, so that the caller may retry with more).
    bool CheckEncodeRoom(const std::uint8_t* buffer, std::uint16_t capacity, std::uint16_t needed,
                         BACnetStackErrorContainer* errorContainer, BACnetLogSite site, const char* invalidText,
                         const char* tooSmallText) const;

    // Whether a proposed window size may be stored: 0..127, and not 0 in a
    // segmented message. A refusal is logged at `site`.
    static bool IsProposedWindowSizeAllowed(std::uint8_t windowSize, bool segmented, BACnetLogSite site);

    // The first octet of this class's PDU with `flagBits` added.
    std::uint8_t FirstOctet(std::uint8_t flagBits) const {
        return static_cast<std::uint8_t>((GetPDUType() << 4) | flagBits);
    }

private:
    static constexpr std::uint8_t kFlagValid = 0x01;

    std::uint8_t flags_ = 0;
};

// Text of a flag attribute of a rendered PDU.
inline std::string FlagText(bool flag) {
    return flag ? "true" : "false";
}

}  // namespace ZyrBACnetStack
