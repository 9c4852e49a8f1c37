/*
 * Wraps one BACnet/IP virtual link frame as a single polymorphic message object, chosen by the
 * function octet, with a valid flag beside it. Decoding checks the type octet, asks the factory
 * for the message class and lets that object read the buffer; the typed setters reach the same
 * factory through Replace. Encoding is refused until a decode, a typed setter or a copy of a valid
 * object has set the flag. Typed access downcasts without a runtime type check, so each cast rests
 * on the function code tested or passed just before it. The factory and the function codes must
 * therefore stay in step with the classes named here.
 */
#include "stack/network/BACnetBVLL.h"

#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElement.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/network/BACnetBVLLControlMessages.h"
#include "stack/network/BACnetBVLLMessageFactory.h"
#include "stack/network/BACnetBVLLNpduMessages.h"
#include "stack/network/BACnetBVLLTableMessages.h"

#include <cstdio>

namespace ZyrBACnetStack {

namespace {

constexpr const char* kNoMessage = "service pointer m_bvllBase is NULL";

}  // namespace

BACnetBVLL::~BACnetBVLL() = default;

// The members start from their defaults, no message and not valid, so the assignment can run on
// them. The bases are copied here because operator= leaves them alone.
BACnetBVLL::BACnetBVLL(const BACnetBVLL& other) : ICodable(other), IRenderable(other) {
    *this = other;
}

BACnetBVLL& BACnetBVLL::operator=(const BACnetBVLL& other) {
    // Without this guard the next step would clear the flag of the source as well, and a valid
    // object assigned to itself would end up not valid.
    if (&other == this) {
        return *this;
    }
    // Cleared first so that both early returns below leave the target not valid.
    valid_ = false;
    if (other.message_ == nullptr) {
        BACNET_LOG_ERROR_IN("operator=", "%s", kNoMessage);
        message_.reset();
        return *this;
    }
    // Clone gives this object a message of its own, so later changes to one copy do not reach the
    // other. The old message is gone even when the clone is null.
    message_.reset(other.message_->Clone());
    if (message_ == nullptr) {
        BACNET_LOG_ERROR_IN("operator=", "Unable to generate service from object factory");
        return *this;
    }
    // Takes over the source's flag instead of setting true: a message made by SetFunction is
    // present but not valid, and its copy has to stay that way.
    valid_ = other.valid_;
    return *this;
}

std::uint16_t BACnetBVLL::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                 BACnetStackErrorContainer* errorContainer) {
    return DecodeAs(buffer, length, errorContainer, true);
}

std::uint16_t BACnetBVLL::DecodeFrameHeader(const std::uint8_t* buffer, std::uint16_t length,
                                            BACnetStackErrorContainer* errorContainer) {
    return DecodeAs(buffer, length, errorContainer, false);
}

// Shared by both decoders; keepNpdu decides whether an NPDU message reads its payload too. With
// DecodeFrameHeader, an Original-Unicast-NPDU of 24 octets returns 4 and the caller finds the 20
// NPDU octets at buffer + 4; for a Forwarded-NPDU the return value is 10.
std::uint16_t BACnetBVLL::DecodeAs(const std::uint8_t* buffer, std::uint16_t length,
                                   BACnetStackErrorContainer* errorContainer, bool keepNpdu) {
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR("Invalid parameters");
        return 0;
    }
    // Also makes the reads of buffer[0] and buffer[1] below stay within the buffer.
    if (length < BACnetBVLLBase::kHeaderLength) {
        BACNET_LOG_ERROR_IN("Decode", "Buffer does not have enough bytes to decode a proper BVLL. bufferLength=[%u]",
                            unsigned{length});
        return 0;
    }
    // The argument checks above leave an earlier message in place; from here on, a failure has
    // already discarded it.
    Reset();
    if (buffer[0] != BACnetBVLLBase::kTypeBACnetIP) {
        BACNET_LOG_ERROR("Invalid BVLC type, expecting 0x81 for BACnet IP. bvlcType=[%u]", unsigned{buffer[0]});
        return 0;
    }
    message_.reset(BvllMessageFactory(buffer[1]));
    if (message_ == nullptr) {
        BACNET_LOG_ERROR("Unable to generate service from object factory");
        BACNET_LOG_ERROR("Invalid BVLC type");
        return 0;
    }
    // HasNPDU asks the new, still undecoded object for its function, so the factory's objects must
    // report it from construction. Functions without an NPDU have no header-only form and are
    // decoded whole in either mode.
    const std::uint16_t consumed = keepNpdu || !HasNPDU() ? message_->Decode(buffer, length, errorContainer)
                                                          : static_cast<BACnetBVLLNpduMessage&>(*message_).DecodeHeader(
                                                                buffer, length, errorContainer);
    // Zero octets means failure. The message object stays, so GetFunction can still name the
    // function of a frame that did not decode, while IsValid is false.
    valid_ = consumed != 0;
    return consumed;
}

std::uint16_t BACnetBVLL::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                 BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeArguments(buffer, capacity, IsValid(), "Invalid bvll object", errorContainer, BACNET_LOG_SITE)) {
        return 0;
    }
    // Only room for the common header is checked here; the space for the rest is left to the
    // message's own Encode.
    if (capacity < BACnetBVLLBase::kHeaderLength) {
        BACNET_LOG_ERROR("Not enough space to encode this object");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return 0;
    }
    return message_->Encode(buffer, capacity, errorContainer);
}

std::uint16_t BACnetBVLL::EncodeHeader(std::uint8_t* buffer, std::uint16_t capacity,
                                       BACnetStackErrorContainer* errorContainer) const {
    // The function test is needed as well as the valid flag, because the cast below is only right
    // for the classes that carry an NPDU.
    if (!IsValid() || !HasNPDU()) {
        BACNET_LOG_ERROR("Invalid bvll object");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    return static_cast<const BACnetBVLLNpduMessage&>(*message_).EncodeHeader(buffer, capacity, errorContainer);
}

void BACnetBVLL::Reset() {
    valid_ = false;
    message_.reset();
}

// Zero is also the code of BVLC-Result, so this value alone does not tell an empty BVLL from a
// result; GetMessage or IsValid does.
std::uint8_t BACnetBVLL::GetFunction() const {
    return message_ != nullptr ? message_->GetFunction() : 0;
}

// The message made here stays not valid whatever is filled in afterwards, since SetLength,
// SetNPDULength and SetNPDU never touch the flag; Encode keeps refusing it. For a function the
// factory does not know, the old message is lost too.
void BACnetBVLL::SetFunction(std::uint8_t function) {
    if (Replace(function, false) == nullptr) {
        BACNET_LOG_ERROR("Unable to generate service from object factory");
    }
}

std::uint16_t BACnetBVLL::GetLength() const {
    return message_ != nullptr ? message_->GetLength() : 0;
}

void BACnetBVLL::SetLength(std::uint16_t length) {
    if (message_ == nullptr) {
        BACNET_LOG_ERROR("%s", kNoMessage);
        return;
    }
    message_->SetLength(length);
}

// This list guards every cast to BACnetBVLLNpduMessage outside the typed setters. A function may
// be added only if the factory builds a class derived from that one for it.
bool BACnetBVLL::FunctionHasNPDU(std::uint8_t function) {
    return function == BACnetBVLCFunction::kForwardedNPDU ||
           function == BACnetBVLCFunction::kDistributeBroadcastToNetwork ||
           function == BACnetBVLCFunction::kOriginalUnicastNPDU ||
           function == BACnetBVLCFunction::kOriginalBroadcastNPDU;
}

bool BACnetBVLL::HasNPDU() const {
    return message_ != nullptr && FunctionHasNPDU(message_->GetFunction());
}

// Zero can mean an error, which is logged, or an NPDU of no octets.
std::uint16_t BACnetBVLL::GetNPDULength() const {
    if (message_ == nullptr) {
        BACNET_LOG_ERROR("%s", kNoMessage);
        return 0;
    }
    if (!HasNPDU()) {
        BACNET_LOG_ERROR("Unable to identify BVLL Function");
        return 0;
    }
    return static_cast<const BACnetBVLLNpduMessage&>(*message_).GetNPDULength();
}

// A message without an NPDU is left unchanged and nothing is logged, unlike in the getters.
void BACnetBVLL::SetNPDULength(std::uint16_t npduLength) {
    if (message_ == nullptr) {
        BACNET_LOG_ERROR("%s", kNoMessage);
        return;
    }
    if (HasNPDU()) {
        static_cast<BACnetBVLLNpduMessage&>(*message_).SetNPDULength(npduLength);
    }
}

// The octets belong to the message, so the pointer must not be used after a decode, a reset, an
// assignment or a typed setter replaces it.
const std::uint8_t* BACnetBVLL::GetNPDU() const {
    if (message_ == nullptr) {
        BACNET_LOG_ERROR("%s", kNoMessage);
        return nullptr;
    }
    if (!HasNPDU()) {
        BACNET_LOG_ERROR("bvll is not a function that contains an NPDU");
        return nullptr;
    }
    return static_cast<const BACnetBVLLNpduMessage&>(*message_).GetNPDUPtr();
}

bool BACnetBVLL::SetNPDU(const std::uint8_t* npdu, std::uint16_t npduLength) {
    if (message_ == nullptr) {
        BACNET_LOG_ERROR("%s", kNoMessage);
        return false;
    }
    if (!HasNPDU()) {
        BACNET_LOG_ERROR("bvll is not a function that contains an NPDU");
        return false;
    }
    return static_cast<BACnetBVLLNpduMessage&>(*message_).SetNPDU(npdu, npduLength);
}

// The returned pointer stays owned by message_. The flag is set before the caller has filled in
// the fields, so each typed setter must complete the message before it returns. On null the BVLL
// is empty and not valid.
BACnetBVLLBase* BACnetBVLL::Replace(std::uint8_t function, bool valid) {
    Reset();
    message_.reset(BvllMessageFactory(function));
    valid_ = valid && message_ != nullptr;
    return message_.get();
}

void BACnetBVLL::SetResultCode(std::uint16_t resultCode) {
    if (auto* result = static_cast<BACnetBVLCResult*>(Replace(BACnetBVLCFunction::kResult, true))) {
        result->SetResultCode(resultCode);
    }
}

// The code is looked up before anything is replaced, which is what keeps the current message when
// the function has no NAK.
bool BACnetBVLL::SetNakResultCodeByFunction(std::uint8_t function) {
    std::uint16_t code = 0;
    if (!BACnetBVLCResultCode::NakOfFunction(function, &code)) {
        BACNET_LOG_ERROR("bvllFunction=[%u] does not have a NAK result code", unsigned{function});
        return false;
    }
    SetResultCode(code);
    return true;
}

// Only the length is set, no octets: an npduLength of 20 gives a BVLC length of 24. This suits
// EncodeHeader, with the caller placing the NPDU behind the header.
void BACnetBVLL::SetOriginalUnicastNPDU(std::uint16_t npduLength) {
    if (auto* message = static_cast<BACnetBVLLNpduMessage*>(Replace(BACnetBVLCFunction::kOriginalUnicastNPDU, true))) {
        message->SetNPDULength(npduLength);
    }
}

void BACnetBVLL::SetOriginalBroadcastNPDU(std::uint16_t npduLength) {
    if (auto* message =
            static_cast<BACnetBVLLNpduMessage*>(Replace(BACnetBVLCFunction::kOriginalBroadcastNPDU, true))) {
        message->SetNPDULength(npduLength);
    }
}

void BACnetBVLL::SetDistributeBroadcastToNetwork(std::uint16_t npduLength) {
    if (auto* message =
            static_cast<BACnetBVLLNpduMessage*>(Replace(BACnetBVLCFunction::kDistributeBroadcastToNetwork, true))) {
        message->SetNPDULength(npduLength);
    }
}

void BACnetBVLL::SetForwardedNPDU(const std::uint8_t* originatingAddress, std::uint8_t addressLength,
                                  std::uint16_t npduLength) {
    // Emptying first means a refused address cannot leave an older message behind that would still
    // encode. With a good address, an npduLength of 20 gives a BVLC length of 30.
    Reset();
    if (originatingAddress == nullptr || addressLength != kBipAddressLength) {
        return;
    }
    if (auto* message = static_cast<BACnetForwardedNPDU*>(Replace(BACnetBVLCFunction::kForwardedNPDU, true))) {
        message->SetIpAddress(originatingAddress, addressLength);
        message->SetNPDULength(npduLength);
    }
}

void BACnetBVLL::SetRegisterForeignDevice(std::uint16_t timeToLive) {
    if (auto* message =
            static_cast<BACnetRegisterForeignDevice*>(Replace(BACnetBVLCFunction::kRegisterForeignDevice, true))) {
        message->SetTimeToLive(timeToLive);
    }
}

void BACnetBVLL::SetReadBroadcastDistributionTableAck(const std::vector<BACnetBVLLBDTEntry>* entries) {
    // Checked ahead of Replace, so a null pointer keeps the previous message; an empty table is
    // not null and still produces an acknowledgement.
    if (entries == nullptr) {
        BACNET_LOG_ERROR("Bdt entries is NULL");
        return;
    }
    if (auto* ack = static_cast<BACnetReadBroadcastDistributionTableAck*>(
            Replace(BACnetBVLCFunction::kReadBroadcastDistributionTableAck, true))) {
        ack->SetBDTEntries(entries);
    }
}

void BACnetBVLL::SetReadForeignDeviceTableAck(const std::vector<BACnetBVLLFDTEntry>* entries) {
    if (entries == nullptr) {
        BACNET_LOG_ERROR("Fdt entries is NULL");
        return;
    }
    if (auto* ack = static_cast<BACnetReadForeignDeviceTableAck*>(
            Replace(BACnetBVLCFunction::kReadForeignDeviceTableAck, true))) {
        ack->SetFDTEntries(entries);
    }
}

// Looks at the function, not at the valid flag, so after a decode the caller has to check IsValid
// or the octet count first. The output is written only on success.
bool BACnetBVLL::GetResultCode(std::uint16_t* resultCode) const {
    if (resultCode == nullptr) {
        BACNET_LOG_ERROR("no place to store the result code");
        return false;
    }
    if (message_ == nullptr || message_->GetFunction() != BACnetBVLCFunction::kResult) {
        BACNET_LOG_ERROR("bvll is not a result function");
        return false;
    }
    *resultCode = static_cast<const BACnetBVLCResult&>(*message_).GetResultCode();
    return true;
}

bool BACnetBVLL::GetRegisterForeignDevice(std::uint16_t* timeToLive) const {
    if (timeToLive == nullptr || message_ == nullptr ||
        message_->GetFunction() != BACnetBVLCFunction::kRegisterForeignDevice) {
        return false;
    }
    *timeToLive = static_cast<const BACnetRegisterForeignDevice&>(*message_).GetTimeToLive();
    return true;
}

// The output buffer is not checked here; GetIpAddress receives the pointer and the length and its
// answer is returned.
bool BACnetBVLL::GetForwardedNPDU(std::uint8_t* originatingAddress, std::uint8_t length) const {
    if (message_ == nullptr || message_->GetFunction() != BACnetBVLCFunction::kForwardedNPDU) {
        return false;
    }
    return static_cast<const BACnetForwardedNPDU&>(*message_).GetIpAddress(originatingAddress, length);
}

bool BACnetBVLL::GetDeleteForeignDeviceTableEntry(std::uint8_t* address, std::uint8_t length) const {
    if (address == nullptr || length < kBipAddressLength || message_ == nullptr ||
        message_->GetFunction() != BACnetBVLCFunction::kDeleteForeignDeviceTableEntry) {
        return false;
    }
    return static_cast<const BACnetDeleteForeignDeviceTableEntry&>(*message_).GetIpAddress(address, length);
}

bool BACnetBVLL::GetAttributes(RenderableAttributes& attributes) const {
    const char* name = BACnetBVLCFunction::Name(GetFunction());
    if (name == nullptr) {
        return false;
    }
    attributes["function"] = name;
    return true;
}

// False means there is nothing to show for the function, or no message; the functions in the
// default branch return it without logging.
bool BACnetBVLL::GetElements(RenderableElementList& elements) const {
    if (message_ == nullptr) {
        BACNET_LOG_ERROR("%s", kNoMessage);
        return false;
    }
    switch (message_->GetFunction()) {
        case BACnetBVLCFunction::kResult: {
            const std::uint16_t code = static_cast<const BACnetBVLCResult&>(*message_).GetResultCode();
            const char* name = BACnetBVLCResultCode::Name(code);
            // Tested before a child is added, so an unknown code leaves the element list
            // untouched.
            if (name == nullptr) {
                return false;
            }
            // Seven chars: six for the text and one for the terminator. A 16-bit code never needs
            // more than four hex digits, so 48 becomes 0x0030 and nothing is cut off.
            char text[sizeof "0xFFFF"];
            std::snprintf(text, sizeof text, "0x%04X", unsigned{code});
            RenderableValue* result =
                RenderableValue::AddRenderableChild(elements, "Result", RenderableElement::kNoContextTag, {});
            result->SetValueText(name);
            result->SetAttribute("code", text);
            return true;
        }
        case BACnetBVLCFunction::kWriteBroadcastDistributionTable:
        case BACnetBVLCFunction::kReadBroadcastDistributionTableAck:
        case BACnetBVLCFunction::kReadForeignDeviceTableAck:
            return message_->GetElements(elements);
        case BACnetBVLCFunction::kForwardedNPDU: {
            // Zero-initialised because the result of GetIpAddress is not looked at; the formatter
            // then never reads indeterminate octets.
            BipAddress address{};
            static_cast<const BACnetForwardedNPDU&>(*message_).GetIpAddress(address.data(), kBipAddressLength);
            RenderableValue::AddRenderableChild(elements, "OriginatingDevice", RenderableElement::kNoContextTag, {})
                ->SetValueText(FormatBipAddress(address.data()));
            return true;
        }
        default:
            return false;
    }
}

}  // namespace ZyrBACnetStack
