/*
 * Reads and writes the common front part of BACnet/SC messages: function, control flags, message
 * id, two optional addresses and two optional option lists, in that order. Each optional part has
 * a bit in the control flags, so the methods that set, insert or remove a part change its bit with
 * it, and Decode and Encode follow the bits. The two BeforePayload helpers wrap this for messages
 * that carry a payload and check that enough room is left for it. Failures come back as zero,
 * false or null, with details going to the log and not to the error container.
 */
#include "stack/sc/BACnetSCBVLL.h"

#include "stack/encoding/BACnetBigEndian.h"
#include "stack/encoding/BACnetValueText.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/sc/BACnetSCMessages.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace ZyrBACnetStack {

namespace {

// Reads one option list (options up to the first without More Options) at
// `position`, appending to `list`; false on the first option that fails.
template <typename List>
bool DecodeOptionList(List& list, const std::uint8_t* buffer, std::uint16_t length, std::uint16_t& position) {
    for (;;) {
        // The option is appended first and decoded in its place in the list. One that fails to
        // decode therefore stays behind as the last element, and a list is usable only after a
        // true result.
        BACnetSCHeaderOption* option = list.Append();
        if (option == nullptr) {
            return false;
        }
        const std::uint16_t used =
            option->Decode(buffer + position, static_cast<std::uint16_t>(length - position), nullptr);
        if (used == 0) {
            return false;
        }
        // Each pass that loops again has consumed at least one octet. No count is stored in the
        // message, so the end of the list is known only from the cleared More Options mark.
        position = static_cast<std::uint16_t>(position + used);
        if (!option->HasMoreOptions()) {
            return true;
        }
    }
}

// Writes one option list at `position`; false, logged at `site` with the
// list's name (`listName`) and the failing index, when an option does not fit.
bool EncodeOptionList(std::span<const BACnetSCHeaderOption> list, std::uint8_t* buffer, std::uint16_t capacity,
                      std::uint16_t& position, const char* emptyText, const char* listName, BACnetLogSite site) {
    // A set flag without options would announce a list that is not there, and a reader would take
    // the octets after it for an option.
    if (list.empty()) {
        BACNET_LOG_ERROR_AT(site, "%s", emptyText);
        return false;
    }
    // More Options is not set here. The options must already be chained, with the mark on all but
    // the last, because DecodeOptionList ends at the first option without it.
    for (std::size_t index = 0; index < list.size(); ++index) {
        const std::uint16_t written =
            list[index].Encode(buffer + position, static_cast<std::uint16_t>(capacity - position), nullptr);
        if (written == 0) {
            BACNET_LOG_ERROR_AT(site, "Failed to encode %s at index=[%u]", listName, static_cast<unsigned>(index));
            return false;
        }
        position = static_cast<std::uint16_t>(position + written);
    }
    return true;
}

std::string HexByte(std::uint8_t value) {
    // Four characters and the terminator use 5 of the 8 places; the value 10 gives 0x0A.
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value));
    return text;
}

void AddOptionElements(RenderableElementList& elements, std::span<const BACnetSCHeaderOption> list,
                       const char* name) {
    // Adds one child per option in list order, all under the same name. An option without header
    // data gets its attributes but no value text.
    for (const BACnetSCHeaderOption& option : list) {
        RenderableValue* node =
            RenderableValue::AddRenderableChild(elements, name, RenderableElement::kNoContextTag, {});
        node->SetAttribute("marker", HexByte(option.GetMarker()));
        node->SetAttribute("type", UInt64ToString(option.GetHeaderOptionType()));
        if (option.HasHeaderData()) {
            node->SetValueText(BytesToHexString(option.GetHeaderData(), option.GetHeaderDataLength()));
        }
    }
}

}  // namespace

// A header built without a function starts as a result message until Decode or ResetHeader
// replaces the number.
BACnetSCBVLL::BACnetSCBVLL() : BACnetSCBVLL(kBvlcResult) {}

BACnetSCBVLL::BACnetSCBVLL(std::uint8_t function) : function_(function) {}

BACnetSCBVLL* BACnetSCBVLL::BvllFactory(std::uint8_t function) {
    // The function number picks the concrete class, and the caller owns the new object. An unknown
    // number and a failed allocation both give null, but only the first is logged here.
    switch (function) {
        case kBvlcResult:
            return new (std::nothrow) BACnetSCBVLCResult();
        case kEncapsulatedNpdu:
            return new (std::nothrow) BACnetSCEncapsulatedNPDU();
        case kAddressResolution:
            return new (std::nothrow) BACnetSCAddressResolution();
        case kAddressResolutionAck:
            return new (std::nothrow) BACnetSCAddressResolutionACK();
        case kAdvertisement:
            return new (std::nothrow) BACnetSCAdvertisement();
        case kAdvertisementSolicitation:
            return new (std::nothrow) BACnetSCAdvertisementSolicitation();
        case kConnectRequest:
            return new (std::nothrow) BACnetSCConnectRequest();
        case kConnectAccept:
            return new (std::nothrow) BACnetSCConnectAccept();
        case kDisconnectRequest:
            return new (std::nothrow) BACnetSCDisconnectRequest();
        case kDisconnectAck:
            return new (std::nothrow) BACnetSCDisconnectACK();
        case kHeartbeatRequest:
            return new (std::nothrow) BACnetSCHeartbeatRequest();
        case kHeartbeatAck:
            return new (std::nothrow) BACnetSCHeartbeatACK();
        case kProprietaryMessage:
            return new (std::nothrow) BACnetSCProprietaryMessage();
        default:
            BACNET_LOG_ERROR("Invalid bvlcFunction=[%u]", static_cast<unsigned>(function));
            return nullptr;
    }
}

void BACnetSCBVLL::ResetHeader(std::uint8_t function) {
    // Flags, addresses and options are cleared together: a bit that outlived its part would make
    // Encode write zeros as an address or fail on an empty list.
    function_ = function;
    controlFlags_ = 0;
    messageId_ = 0;
    originatingVmac_.fill(0);
    destinationVmac_.fill(0);
    destinationOptions_.Clear();
    dataOptions_.Clear();
}

void BACnetSCBVLL::Reset() {
    // Hands the object's own function back in, so a reset keeps the kind of message and clears the
    // rest of the header.
    ResetHeader(GetBvlcFunction());
}

std::uint16_t BACnetSCBVLL::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                   BACnetStackErrorContainer* /*errorContainer*/) {
    // Missing input returns before Reset and leaves the old header in place. A failure further
    // down leaves a header that is only partly filled, so the fields count only after a nonzero
    // result.
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR("Buffer does not exist");
        return 0;
    }
    Reset();
    // The fixed part takes 1 octet for the function, 1 for the flags and 2 for the message id, 4
    // in all.
    if (length < kMinimumLength) {
        BACNET_LOG_ERROR("Buffer is smaller than the minimum size of a SC BVLC");
        return 0;
    }
    // The number from the buffer replaces the one the object was built with; the two are not
    // compared.
    function_ = buffer[0];
    controlFlags_ = buffer[1];
    // The high octet comes first: 0x12 0x34 gives 0x1234, or 4660.
    messageId_ = static_cast<std::uint16_t>(ReadBigEndian(buffer + 2, 2));
    std::uint16_t position = kMinimumLength;

    if ((controlFlags_ & kFlagOriginatingVmac) != 0) {
        if (length < kMinimumLength + kVmacLength) {
            BACNET_LOG_ERROR("Originating Virtual Address flag is set, but buffer does not contain enough bytes "
                             "for the address");
            return 0;
        }
        std::memcpy(originatingVmac_.data(), buffer + position, kVmacLength);
        position = static_cast<std::uint16_t>(position + kVmacLength);
    }
    if ((controlFlags_ & kFlagDestinationVmac) != 0) {
        // Measured from position, because the start depends on whether an originating address came
        // before. With this address alone the message needs 4 + 6 = 10 octets, with both 16.
        if (length - position < kVmacLength) {
            BACNET_LOG_ERROR("Destination Virtual Address flag is set, but buffer does not contain enough bytes "
                             "for the address");
            return 0;
        }
        std::memcpy(destinationVmac_.data(), buffer + position, kVmacLength);
        position = static_cast<std::uint16_t>(position + kVmacLength);
    }
    // Destination options come before data options, and position carries over from one list to the
    // next. With both addresses present the first option starts at offset 16.
    if ((controlFlags_ & kFlagDestinationOptions) != 0 &&
        !DecodeOptionList(destinationOptions_, buffer, length, position)) {
        BACNET_LOG_ERROR("Failed to decode a destination option");
        return 0;
    }
    if ((controlFlags_ & kFlagDataOptions) != 0 && !DecodeOptionList(dataOptions_, buffer, length, position)) {
        BACNET_LOG_ERROR("Failed to decode a data option");
        return 0;
    }
    // Octets beyond this position belong to the payload and are no error at this level.
    return position;
}

bool BACnetSCBVLL::DecodeBVLLBase(const std::uint8_t* buffer, std::uint16_t length, std::uint16_t& offset,
                                  BACnetStackErrorContainer* errorContainer) {
    // An offset at or past the end is caught before the subtraction, which would otherwise wrap to
    // a large 16-bit length. The qualified call reads the common header whatever class the object
    // has.
    const std::uint16_t used =
        buffer == nullptr || offset >= length
            ? 0
            : BACnetSCBVLL::Decode(buffer + offset, static_cast<std::uint16_t>(length - offset), errorContainer);
    if (used == 0) {
        BACNET_LOG_ERROR("Failed to decode the common parameters of the BVLL packet");
        return false;
    }
    // Moves only on success, from the start of the header to the first payload octet: offset 0
    // with a 10-octet header becomes 10.
    offset = static_cast<std::uint16_t>(offset + used);
    return true;
}

std::uint16_t BACnetSCBVLL::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                   BACnetStackErrorContainer* /*errorContainer*/) const {
    if (buffer == nullptr || capacity == 0) {
        BACNET_LOG_ERROR("Buffer does not exist");
        return 0;
    }
    if (capacity < kMinimumLength) {
        BACNET_LOG_ERROR("Buffer is smaller than the minimum size of a SC BVLC");
        return 0;
    }
    // Function and flags go out as they stand. A later failure returns 0 with these octets already
    // written, so the buffer's content means nothing after a zero result.
    buffer[0] = function_;
    buffer[1] = controlFlags_;
    WriteBigEndian(buffer + 2, 2, messageId_);
    std::uint16_t position = kMinimumLength;

    if ((controlFlags_ & kFlagOriginatingVmac) != 0) {
        if (capacity < kMinimumLength + kVmacLength) {
            BACNET_LOG_ERROR("Originating Virtual Address flag is set, but buffer does not contain enough bytes to "
                             "encode the address");
            return 0;
        }
        std::memcpy(buffer + position, originatingVmac_.data(), kVmacLength);
        position = static_cast<std::uint16_t>(position + kVmacLength);
    }
    if ((controlFlags_ & kFlagDestinationVmac) != 0) {
        // Uses the room left after position, since the originating address may or may not have
        // been written.
        if (capacity - position < kVmacLength) {
            BACNET_LOG_ERROR("Destination Virtual Address flag is set, but buffer does not contain enough bytes to "
                             "encode the address");
            return 0;
        }
        std::memcpy(buffer + position, destinationVmac_.data(), kVmacLength);
        position = static_cast<std::uint16_t>(position + kVmacLength);
    }
    if ((controlFlags_ & kFlagDestinationOptions) != 0 &&
        !EncodeOptionList(destinationOptions_.View(), buffer, capacity, position,
                          "Destination Options flag is set, but there are no destination options",
                          "destinationOption", BACNET_LOG_SITE)) {
        return 0;
    }
    if ((controlFlags_ & kFlagDataOptions) != 0 &&
        !EncodeOptionList(dataOptions_.View(), buffer, capacity, position,
                          "Data Options flag is set, but there are no data options", "dataOption",
                          BACNET_LOG_SITE)) {
        return 0;
    }
    return position;
}

bool BACnetSCBVLL::DecodeHeaderBeforePayload(const std::uint8_t* buffer, std::uint16_t length,
                                             std::uint16_t& offset, BACnetLogSite site, std::size_t payloadLength,
                                             const char* shortText) {
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR_AT(site, "Buffer does not exist");
        return false;
    }
    // Whatever the object held before is dropped here, and offset is always set to 0, so a value
    // passed in by the caller has no effect.
    Reset();
    offset = 0;
    if (!DecodeBVLLBase(buffer, length, offset, nullptr)) {
        return false;
    }
    // payloadLength is a minimum: more octets are accepted, fewer are not. With 12 octets and a
    // 10-octet header, 2 remain, so a payload of 4 is refused. The header fields and offset have
    // already changed by then.
    if (static_cast<std::size_t>(length - offset) < payloadLength) {
        BACNET_LOG_ERROR_AT(site, "%s", shortText);
        return false;
    }
    return true;
}

std::uint16_t BACnetSCBVLL::EncodeHeaderBeforePayload(std::uint8_t* buffer, std::uint16_t capacity,
                                                      BACnetStackErrorContainer* errorContainer, BACnetLogSite site,
                                                      std::size_t payloadLength, const char* shortText) const {
    if (buffer == nullptr || capacity == 0) {
        BACNET_LOG_ERROR_AT(site, "Buffer does not exist");
        return 0;
    }
    // The qualified call writes just the common header, so a message's own Encode can use this
    // helper without being entered again.
    const std::uint16_t header = BACnetSCBVLL::Encode(buffer, capacity, errorContainer);
    if (header == 0) {
        BACNET_LOG_ERROR_AT(site, "Failed to encode the common parameters of the BVLL packet");
        return 0;
    }
    // Checking the room once here lets the caller write payloadLength octets from the returned
    // position without further tests. A message without payload passes 0 and cannot fail at this
    // point.
    if (static_cast<std::size_t>(capacity - header) < payloadLength) {
        BACNET_LOG_ERROR_AT(site, "%s", shortText);
        return 0;
    }
    return header;
}

const std::uint8_t* BACnetSCBVLL::GetOriginatingVirtualAddress() const {
    // Null stands for an absent address, which differs from a present address of six zeros. The
    // pointer leads into this object, so a later set, reset or decode changes the octets behind
    // it.
    return (controlFlags_ & kFlagOriginatingVmac) != 0 ? originatingVmac_.data() : nullptr;
}

const std::uint8_t* BACnetSCBVLL::GetDestinationVirtualAddress() const {
    return (controlFlags_ & kFlagDestinationVmac) != 0 ? destinationVmac_.data() : nullptr;
}

bool BACnetSCBVLL::SetVirtualAddress(Vmac& field, std::uint8_t& flags, std::uint8_t bit, const std::uint8_t* vmac,
                                     std::uint8_t length) {
    // Only two combinations are accepted: a pointer with length 6 stores the address and sets its
    // bit, and null with length 0 removes both.
    if (vmac != nullptr && length == kVmacLength) {
        std::memcpy(field.data(), vmac, kVmacLength);
        flags = static_cast<std::uint8_t>(flags | bit);
        return true;
    }
    if (vmac == nullptr && length == 0) {
        field.fill(0);
        flags = static_cast<std::uint8_t>(flags & ~bit);
        return true;
    }
    // Mixed input, such as null with length 6 or a pointer with length 0, changes neither the
    // field nor the flags.
    return false;
}

bool BACnetSCBVLL::SetOriginatingVirtualAddress(const std::uint8_t* vmac, std::uint8_t length) {
    if (!SetVirtualAddress(originatingVmac_, controlFlags_, kFlagOriginatingVmac, vmac, length)) {
        BACNET_LOG_ERROR("Invalid originatingAddress, must be an octetstring of 6 bytes");
        return false;
    }
    return true;
}

bool BACnetSCBVLL::SetDestinationVirtualAddress(const std::uint8_t* vmac, std::uint8_t length) {
    if (!SetVirtualAddress(destinationVmac_, controlFlags_, kFlagDestinationVmac, vmac, length)) {
        BACNET_LOG_ERROR("Invalid destinationVirtualAddress, must be an octetstring of 6 bytes");
        return false;
    }
    return true;
}

bool BACnetSCBVLL::InsertOption(OptionList& list, std::uint8_t bit, const BACnetSCHeaderOption& option,
                                BACnetLogSite site) {
    // The bit is set only after the option was stored, so running out of memory cannot leave a
    // flag that announces an empty list.
    if (!list.PushBack(option)) {
        BACNET_LOG_ERROR_AT(site, "Out of memory");
        return false;
    }
    controlFlags_ = static_cast<std::uint8_t>(controlFlags_ | bit);
    return true;
}

bool BACnetSCBVLL::InsertDestinationOption(const BACnetSCHeaderOption& option) {
    return InsertOption(destinationOptions_, kFlagDestinationOptions, option,
                        BACNET_LOG_SITE);
}

bool BACnetSCBVLL::InsertDataOption(const BACnetSCHeaderOption& option) {
    return InsertOption(dataOptions_, kFlagDataOptions, option, BACNET_LOG_SITE);
}

std::uint16_t BACnetSCBVLL::RemoveDataOptionsOfType(std::uint8_t type) {
    return RemoveOptionsOfType(dataOptions_, kFlagDataOptions, type);
}

std::uint16_t BACnetSCBVLL::RemoveDestinationOptionsOfType(std::uint8_t type) {
    return RemoveOptionsOfType(destinationOptions_, kFlagDestinationOptions, type);
}

std::uint16_t BACnetSCBVLL::RemoveOptionsOfType(OptionList& list, std::uint8_t bit, std::uint8_t type) {
    // Compacts the list in place and keeps the order of the remaining options. Removing type 1
    // from types 1, 2, 1, 3 moves 2 to index 0 and 3 to index 1, so kept is 2 and removed is 4 - 2
    // = 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        if (list[i].GetHeaderOptionType() == type) {
            continue;
        }
        // Until the first match both indexes are equal, and the test avoids moving an option onto
        // itself.
        if (kept != i) {
            list[kept] = std::move(list[i]);
        }
        ++kept;
    }
    const std::size_t removed = list.Size() - kept;
    // With no match, the markers and the control flag are left exactly as they were.
    if (removed == 0) {
        return 0;
    }
    list.Truncate(kept);
    // The removed option may have been the last one, so the chain is marked anew: More Options on
    // all but the final element. Otherwise a reader would look for an option after the end.
    for (std::size_t i = 0; i < kept; ++i) {
        list[i].SetMoreOptions(i + 1 < kept);
    }
    // An emptied list must also lose its bit, because Encode fails when the bit is set and no
    // option is there.
    controlFlags_ = static_cast<std::uint8_t>(kept > 0 ? (controlFlags_ | bit) : (controlFlags_ & ~bit));
    return static_cast<std::uint16_t>(removed);
}

bool BACnetSCBVLL::GetElements(RenderableElementList& elements) const {
    // Tracks the addresses alone; the options are counted in the return value. The result is false
    // when the header has neither, even though GetAttributes still has something to show.
    bool any = false;
    const auto addVmac = [&](const std::uint8_t* vmac, const char* name) {
        if (vmac != nullptr) {
            RenderableValue* node =
                RenderableValue::AddRenderableChild(elements, name, RenderableElement::kNoContextTag, {});
            node->SetValueText(BytesToHexString(vmac, kVmacLength));
            any = true;
        }
    };
    addVmac(GetOriginatingVirtualAddress(), "OriginatingVirtualAddress");
    addVmac(GetDestinationVirtualAddress(), "DestinationVirtualAddress");
    AddOptionElements(elements, destinationOptions_.View(), "DestinationOption");
    AddOptionElements(elements, dataOptions_.View(), "DataOption");
    return any || !destinationOptions_.IsEmpty() || !dataOptions_.IsEmpty();
}

bool BACnetSCBVLL::GetAttributes(RenderableAttributes& attributes) const {
    // These three are present in every header, so they are reported without a flag test. Function
    // and flags appear in hexadecimal, the message id as a plain number.
    attributes["bvlcFunction"] = HexByte(function_);
    attributes["controlFlags"] = HexByte(controlFlags_);
    attributes["messageId"] = UInt64ToString(messageId_);
    return true;
}

}  // namespace ZyrBACnetStack
