/*
 * Turns values into tagged octets and builds whole requests from them, and takes received octets
 * apart again. On the way out, the value encoders go through one primitive-tag writer, Join
 * strings their results together, and the request builders put a PDU header in front; Npdu or
 * RoutedNpdu then adds the network header. On the way in, ParseNpdu strips both headers and leaves
 * a body, which the other parsers walk with a TagReader. A TagReader holds a position in octets it
 * refers to but does not own, so those octets must outlive it. Input that does not fit gives an
 * empty optional.
 */
#include "tests/support/ApduTestMessages.h"

#include <bit>
#include <cstring>

namespace ZyrTest::Apdu {
namespace {

// Clause 20.2.1: the tag octet.
constexpr std::uint8_t kContextClass = 0x08;
// These two sit in the low three bits, where a length would be, and mean opening or closing
// together with the context class bit.
constexpr std::uint8_t kOpeningTag = 0x06;
constexpr std::uint8_t kClosingTag = 0x07;
// In the length bits this says that the real length follows in further octets.
constexpr std::uint8_t kExtendedLength = 0x05;
// In the high nibble this says that the tag number is in the next octet.
constexpr std::uint8_t kExtendedTagNumber = 0x0F;
// Application tag numbers (clause 20.2.1.4).
constexpr std::uint8_t kApplicationBoolean = 1;
constexpr std::uint8_t kApplicationUnsigned = 2;
constexpr std::uint8_t kApplicationSigned = 3;
constexpr std::uint8_t kApplicationReal = 4;
constexpr std::uint8_t kApplicationOctetString = 6;
constexpr std::uint8_t kApplicationCharacterString = 7;
constexpr std::uint8_t kApplicationEnumerated = 9;
constexpr std::uint8_t kApplicationObjectId = 12;

// The tag octet(s) and length of a primitive tag (clause 20.2.1).
Octets Primitive(std::uint8_t number, bool context, const Octets& data) {
    Octets out;
    // The class bit decides how a reader takes the number: as a data type when clear, as a field's
    // position in its production when set.
    const std::uint8_t cls = context ? kContextClass : 0;
    const std::size_t length = data.size();
    // Lengths 0 to 4 fit in the tag octet itself. Anything longer puts 5 there and its length
    // after the tag number.
    const std::uint8_t lvt = length <= 4 ? static_cast<std::uint8_t>(length) : kExtendedLength;
    if (number <= 14) {
        out.push_back(static_cast<std::uint8_t>((number << 4) | cls | lvt));
    } else {
        // The number octet must come before any length octets, the order in which TagReader::Next
        // takes them. Context tag 20 with one content octet starts F9 14.
        out.push_back(static_cast<std::uint8_t>((kExtendedTagNumber << 4) | cls | lvt));
        out.push_back(number);
    }
    if (length > 4) {
        // One octet holds a length up to 253; 254 announces a two-octet length, so 300 is written
        // FE 01 2C. That form carries at most 65535 octets of data, which is the limit for
        // callers.
        if (length <= 253) {
            out.push_back(static_cast<std::uint8_t>(length));
        } else {
            out.push_back(254);
            out.push_back(static_cast<std::uint8_t>(length >> 8));
            out.push_back(static_cast<std::uint8_t>(length));
        }
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// The fewest octets of an unsigned value, most significant first (clause 20.2.4).
Octets UnsignedOctets(std::uint32_t value) {
    Octets out;
    int octets = 1;
    // Zero still takes one octet. For 256 the first test finds 256 >> 8 = 1 and goes to two
    // octets, then 256 >> 16 = 0 stops it, giving 01 00. The bound of 4 also keeps the shift below
    // 32, where it would be undefined.
    while (octets < 4 && (value >> (8 * octets)) != 0) {
        ++octets;
    }
    for (int i = octets - 1; i >= 0; --i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    return out;
}

// Packs the type into the top 10 bits and the instance into the low 22, so a type must be below
// 1024. Type 8 with instance 1234 becomes 02 00 04 D2.
Octets ObjectIdOctets(std::uint16_t type, std::uint32_t instance) {
    const std::uint32_t packed = (static_cast<std::uint32_t>(type) << 22) | (instance & 0x3FFFFF);
    return {static_cast<std::uint8_t>(packed >> 24), static_cast<std::uint8_t>(packed >> 16),
            static_cast<std::uint8_t>(packed >> 8), static_cast<std::uint8_t>(packed)};
}

}  // namespace

// An application boolean has no content octets: its value takes the place of the length, so true
// is 11 and false is 10. That is why it does not go through Primitive.
Octets Boolean(bool value) { return {static_cast<std::uint8_t>((kApplicationBoolean << 4) | (value ? 1 : 0))}; }
Octets Unsigned(std::uint32_t value) { return Primitive(kApplicationUnsigned, false, UnsignedOctets(value)); }
Octets Signed(std::int32_t value) {
    // The fewest octets of the two's complement (clause 20.2.5).
    int octets = 1;
    // Widens until the value lies in the signed range of that many octets. 127 and -128 fit in
    // one; 128 needs two (00 80), because a lone 80 would read back as -128.
    while (octets < 4 && (value < -(std::int64_t{1} << (8 * octets - 1)) || value >= (std::int64_t{1} << (8 * octets - 1)))) {
        ++octets;
    }
    // The conversion to unsigned keeps the two's complement pattern, so the shifts below work on
    // plain bits: -129 gives FF 7F.
    const auto bits = static_cast<std::uint32_t>(value);
    Octets data;
    for (int i = octets - 1; i >= 0; --i) {
        data.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    return Primitive(kApplicationSigned, false, data);
}
Octets OctetString(const Octets& octets) { return Primitive(kApplicationOctetString, false, octets); }
Octets Enumerated(std::uint32_t value) { return Primitive(kApplicationEnumerated, false, UnsignedOctets(value)); }
Octets Real(float value) {
    // Copies the float's bit pattern without converting its value; the octets go out most
    // significant first. 1.0 becomes 44 3F 80 00 00.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return Primitive(kApplicationReal, false,
                     {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
                      static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)});
}
Octets ObjectId(std::uint16_t type, std::uint32_t instance) {
    return Primitive(kApplicationObjectId, false, ObjectIdOctets(type, instance));
}
Octets CharacterString(const std::string& text) {
    // The character set octet counts towards the length, so "Hi" is 73 00 48 69 and an empty text
    // still has one content octet.
    Octets data{0x00};  // ISO 10646 (UTF-8)
    data.insert(data.end(), text.begin(), text.end());
    return Primitive(kApplicationCharacterString, false, data);
}
Octets ContextCharacterString(std::uint8_t tag, const std::string& text) {
    // The context tag replaces the application tag, but the character set octet stays part of the
    // contents.
    Octets data{0x00};
    data.insert(data.end(), text.begin(), text.end());
    return Primitive(tag, true, data);
}
Octets ContextUnsigned(std::uint8_t tag, std::uint32_t value) { return Primitive(tag, true, UnsignedOctets(value)); }
// Under a context tag the data type is not on the wire, so an enumerated value has the same octets
// as an unsigned one.
Octets ContextEnumerated(std::uint8_t tag, std::uint32_t value) { return ContextUnsigned(tag, value); }
Octets ContextObjectId(std::uint8_t tag, std::uint16_t type, std::uint32_t instance) {
    return Primitive(tag, true, ObjectIdOctets(type, instance));
}
// The number goes straight into the high nibble, with no extended form, so it must be 14 or less.
// Opening(3) is 3E and Closing(3) is 3F.
Octets Opening(std::uint8_t tag) { return {static_cast<std::uint8_t>((tag << 4) | kContextClass | kOpeningTag)}; }
Octets Closing(std::uint8_t tag) { return {static_cast<std::uint8_t>((tag << 4) | kContextClass | kClosingTag)}; }

// Keeps the order given, and an empty part adds nothing, which lets callers pass an optional field
// they left out.
Octets Join(std::initializer_list<Octets> parts) {
    Octets out;
    for (const Octets& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Reads the contents as a big-endian number; no contents give 0. The result has 32 bits, so it is
// meant for at most four octets. For an application boolean it gives the value that Next stored
// from the tag octet.
std::uint32_t Tag::UnsignedValue() const {
    std::uint32_t value = 0;
    for (std::uint8_t octet : data) {
        value = (value << 8) | octet;
    }
    return value;
}
// Undoes ObjectIdOctets: the 10 bits above the instance are the type, so 02 00 04 D2 gives type 8
// here and instance 1234 below.
std::uint16_t Tag::ObjectType() const { return static_cast<std::uint16_t>(UnsignedValue() >> 22); }
std::uint32_t Tag::ObjectInstance() const { return UnsignedValue() & 0x3FFFFF; }

std::optional<Tag> TagReader::Peek() {
    // The position is put back even when Next fails, since a failed read may already have moved
    // past part of a tag.
    const std::size_t at = at_;
    std::optional<Tag> tag = Next();
    at_ = at;
    return tag;
}

std::optional<Tag> TagReader::Next() {
    // Claims the next `count` octets and gives the index of the first, or nothing when fewer
    // remain. Comparing with what remains, not adding to the position, keeps a huge length from
    // wrapping round. The subtraction relies on the position not being past the end.
    const auto take = [&](std::size_t count) -> std::optional<std::size_t> {
        if (octets_.size() - at_ < count) {
            return std::nullopt;
        }
        const std::size_t from = at_;
        at_ += count;
        return from;
    };
    const auto first = take(1);
    if (!first) {
        return std::nullopt;
    }
    const std::uint8_t octet = octets_[*first];
    Tag tag;
    tag.number = static_cast<std::uint8_t>(octet >> 4);
    tag.context = (octet & kContextClass) != 0;
    const std::uint8_t lvt = octet & 0x07;
    if (tag.number == kExtendedTagNumber) {
        const auto number = take(1);
        if (!number) {
            return std::nullopt;
        }
        tag.number = octets_[*number];
    }
    // Has to come before the length is worked out, because 6 and 7 are not lengths. Such a tag has
    // no contents of its own.
    if (tag.context && (lvt == kOpeningTag || lvt == kClosingTag)) {
        tag.opening = lvt == kOpeningTag;
        tag.closing = lvt == kClosingTag;
        return tag;
    }
    // Taking these bits as a length would make a true boolean swallow the first octet of the next
    // tag.
    if (!tag.context && tag.number == kApplicationBoolean) {
        tag.data = {lvt};  // the value is in the tag octet
        return tag;
    }
    std::size_t length = lvt;
    if (lvt == kExtendedLength) {
        const auto extended = take(1);
        if (!extended) {
            return std::nullopt;
        }
        length = octets_[*extended];
        // The first length octet is the length itself up to 253; 254 means that two octets follow,
        // 255 that four do. FE 01 2C is read as (1 << 8) | 2C = 300.
        const std::size_t more = length == 254 ? 2 : length == 255 ? 4 : 0;
        if (more != 0) {
            const auto wide = take(more);
            if (!wide) {
                return std::nullopt;
            }
            length = 0;
            for (std::size_t i = 0; i < more; ++i) {
                length = (length << 8) | octets_[*wide + i];
            }
        }
    }
    // The length comes from the input, so it is checked against what is left before anything is
    // copied.
    const auto data = take(length);
    if (!data) {
        return std::nullopt;
    }
    tag.data.assign(octets_.begin() + static_cast<std::ptrdiff_t>(*data),
                    octets_.begin() + static_cast<std::ptrdiff_t>(*data + length));
    return tag;
}

bool TagReader::SkipValue() {
    const std::optional<Tag> tag = Next();
    // A closing tag is the end of the enclosing value, not a value to skip. It has been consumed
    // by the time this returns false.
    if (!tag || tag->closing) {
        return false;
    }
    return !tag->opening || UntilClosing(tag->number).has_value();
}

// Expects the opening tag to have been read already. With 21 05 3F ahead and number 3 it returns
// 21 05 and stands after the 3F.
std::optional<Octets> TagReader::UntilClosing(std::uint8_t number) {
    const std::size_t start = at_;
    int depth = 0;
    for (;;) {
        // Remembered before each read, so that the result can end just in front of the closing
        // tag.
        const std::size_t before = at_;
        const std::optional<Tag> tag = Next();
        if (!tag) {
            return std::nullopt;
        }
        if (tag->opening) {
            ++depth;
        } else if (tag->closing) {
            // At depth 0 a closing tag belongs to the value being read and must carry its number.
            // Deeper ones pair with opening tags met on the way, which is how a nested tag of the
            // same number does not end the value early.
            if (depth == 0) {
                if (tag->number != number) {
                    return std::nullopt;
                }
                return Octets(octets_.begin() + static_cast<std::ptrdiff_t>(start),
                              octets_.begin() + static_cast<std::ptrdiff_t>(before));
            }
            --depth;
        }
    }
}

Octets Npdu(const Octets& apdu, bool expectingReply) {
    // Bit 04 of the control octet tells the receiver that an answer is expected.
    Octets out{0x01, static_cast<std::uint8_t>(expectingReply ? 0x04 : 0x00)};  // version 1, normal priority
    out.reserve(out.size() + apdu.size());
    out.insert(out.end(), apdu.begin(), apdu.end());
    return out;
}

Octets RoutedNpdu(const Octets& apdu, std::uint16_t sourceNetwork, const Octets& sourceAddress,
                  bool expectingReply) {
    // Control: SNET, SLEN and SADR present (clause 6.2.2).
    Octets out{0x01, static_cast<std::uint8_t>(0x08 | (expectingReply ? 0x04 : 0x00)),
               static_cast<std::uint8_t>(sourceNetwork >> 8), static_cast<std::uint8_t>(sourceNetwork),
               static_cast<std::uint8_t>(sourceAddress.size())};
    // The address length above is one octet, so the address may have at most 255. No hop count
    // follows, as that goes with a destination. Network 5, address 0A and a reply expected give 01
    // 0C 00 05 01 0A before the APDU.
    out.reserve(out.size() + sourceAddress.size() + apdu.size());
    out.insert(out.end(), sourceAddress.begin(), sourceAddress.end());
    out.insert(out.end(), apdu.begin(), apdu.end());
    return out;
}

Octets ConfirmedRequest(std::uint8_t invokeId, std::uint8_t service, const Octets& request) {
    // No segmentation either way; up to 1476 octets in the answer.
    Octets out{static_cast<std::uint8_t>(kConfirmedRequestPdu << 4), 0x05, invokeId, service};
    out.reserve(out.size() + request.size());
    out.insert(out.end(), request.begin(), request.end());
    return out;
}

Octets UnconfirmedRequest(std::uint8_t service, const Octets& request) {
    Octets out{static_cast<std::uint8_t>(kUnconfirmedRequestPdu << 4), service};
    out.reserve(out.size() + request.size());
    out.insert(out.end(), request.begin(), request.end());
    return out;
}

Octets ReadProperty(std::uint8_t invokeId, std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                    std::optional<std::uint32_t> arrayIndex) {
    // Present value (85) of analog input 0 is 0C 00 00 00 00 19 55.
    Octets request = Join({ContextObjectId(0, type, instance), ContextEnumerated(1, property)});
    // Index 0 is a request in its own right, for the array's length, so leaving the index out is
    // told apart from 0 by the optional.
    if (arrayIndex) {
        request = Join({request, ContextUnsigned(2, *arrayIndex)});
    }
    return ConfirmedRequest(invokeId, kReadProperty, request);
}

Octets ReadPropertyMultiple(std::uint8_t invokeId, std::uint16_t type, std::uint32_t instance,
                            const std::vector<std::uint32_t>& properties) {
    // The property references lie between the tags of number 1 and reuse number 0 inside them; the
    // nesting keeps them apart from the object identifier.
    Octets request = Join({ContextObjectId(0, type, instance), Opening(1)});
    for (std::uint32_t property : properties) {
        request = Join({request, ContextEnumerated(0, property)});
    }
    return ConfirmedRequest(invokeId, kReadPropertyMultiple, Join({request, Closing(1)}));
}

Octets WriteProperty(std::uint8_t invokeId, std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                     const Octets& value, std::optional<std::uint8_t> priority) {
    // The value is copied as it is and must already carry its own tags, as from Real or
    // Enumerated.
    Octets request =
        Join({ContextObjectId(0, type, instance), ContextEnumerated(1, property), Opening(3), value, Closing(3)});
    if (priority) {
        request = Join({request, ContextUnsigned(4, *priority)});
    }
    return ConfirmedRequest(invokeId, kWriteProperty, request);
}

Octets WhoIs(std::optional<std::uint32_t> low, std::optional<std::uint32_t> high) {
    Octets request;
    // The limits go out as a pair. With just one of them given, the request has none and addresses
    // every device.
    if (low && high) {
        request = Join({ContextUnsigned(0, *low), ContextUnsigned(1, *high)});
    }
    return UnconfirmedRequest(kWhoIs, request);
}

Octets WhoHasName(const std::string& name) { return UnconfirmedRequest(kWhoHas, ContextCharacterString(3, name)); }

Octets AtomicReadFile(std::uint8_t invokeId, std::uint32_t file, std::int32_t start, std::uint32_t count) {
    constexpr std::uint16_t kFileType = 10;
    // Inside the opening tag 0, which chooses stream access, the fields have application tags, so
    // their order alone tells start from count.
    return ConfirmedRequest(invokeId, kAtomicReadFile,
                            Join({ObjectId(kFileType, file), Opening(0), Signed(start), Unsigned(count), Closing(0)}));
}

Octets AtomicWriteFile(std::uint8_t invokeId, std::uint32_t file, std::int32_t start, const std::string& data) {
    constexpr std::uint16_t kFileType = 10;
    // The string is used as raw octets: zeros in it are kept and no character set octet is added.
    return ConfirmedRequest(invokeId, kAtomicWriteFile,
                            Join({ObjectId(kFileType, file), Opening(0), Signed(start),
                                  OctetString(Octets(data.begin(), data.end())), Closing(0)}));
}

Octets DeviceCommunicationControl(std::uint8_t invokeId, std::uint32_t enableDisable,
                                  std::optional<std::uint32_t> minutes, std::optional<std::string> password) {
    // The optional duration has the lowest tag number and must come first, so the request starts
    // empty when there is none.
    Octets request = minutes ? ContextUnsigned(0, *minutes) : Octets{};
    request = Join({request, ContextEnumerated(1, enableDisable)});
    if (password) {
        request = Join({request, ContextCharacterString(2, *password)});
    }
    return ConfirmedRequest(invokeId, kDeviceCommunicationControl, request);
}

Octets ReinitializeDevice(std::uint8_t invokeId, std::uint32_t state, std::optional<std::string> password) {
    Octets request = ContextEnumerated(0, state);
    if (password) {
        // The password has tag 1 here but tag 2 in DeviceCommunicationControl, where the duration
        // takes a number of its own.
        request = Join({request, ContextCharacterString(1, *password)});
    }
    return ConfirmedRequest(invokeId, kReinitializeDevice, request);
}

std::optional<Received> ParseNpdu(const Octets& npdu) {
    // Clause 6.2: version, control, then the addresses the control names.
    if (npdu.size() < 2 || npdu[0] != 0x01) {
        return std::nullopt;
    }
    const std::uint8_t control = npdu[1];
    if ((control & 0x80) != 0) {
        return std::nullopt;  // a network layer message
    }
    std::size_t at = 2;
    // Moves over one network number, length and address. The three fixed octets must be there
    // before the length is read, and the address itself is checked after the step. 00 05 01 0A
    // moves on by 4.
    const auto skipAddress = [&]() {
        if (npdu.size() < at + 3) {
            return false;
        }
        at += 3 + std::size_t{npdu[at + 2]};  // network number (2), length (1), address
        return at <= npdu.size();
    };
    // Kept for later, because the hop count belongs to the destination but stands after the source
    // address.
    const bool destination = (control & 0x20) != 0;
    if (destination && !skipAddress()) {
        return std::nullopt;
    }
    if ((control & 0x08) != 0 && !skipAddress()) {
        return std::nullopt;
    }
    if (destination) {
        ++at;  // hop count
    }
    // At least the first APDU octet must remain, since its type is read next.
    if (at >= npdu.size()) {
        return std::nullopt;
    }
    Received received;
    received.pduType = static_cast<std::uint8_t>(npdu[at] >> 4);
    std::size_t body = 0;
    switch (received.pduType) {
        case kConfirmedRequestPdu:
            // Type and flags, maximum segments and APDU, invoke id, service.
            if ((npdu[at] & kSegmentedMessage) != 0 || npdu.size() < at + 4) {
                return std::nullopt;  // a segment
            }
            // The octet at + 1, with the maximum segments and APDU size, is passed over.
            received.invokeId = npdu[at + 2];
            received.service = npdu[at + 3];
            body = at + 4;
            break;
        case kUnconfirmedRequestPdu:
            if (npdu.size() < at + 2) {
                return std::nullopt;
            }
            received.service = npdu[at + 1];
            body = at + 2;
            break;
        // These types share a layout of three octets: type and flags, invoke id, then the service
        // choice or the reason. A Simple-ACK ends there, so its body is empty.
        case kSimpleAckPdu:
        case kComplexAckPdu:
        case kErrorPdu:
        case kRejectPdu:
        case kAbortPdu:
            if ((npdu[at] & 0x08) != 0 || npdu.size() < at + 3) {
                return std::nullopt;  // a segment
            }
            received.invokeId = npdu[at + 1];
            received.service = npdu[at + 2];
            body = at + 3;
            break;
        default:
            // A Segment-ACK ends here too, as do type values with no constant.
            return std::nullopt;
    }
    received.body.assign(npdu.begin() + static_cast<std::ptrdiff_t>(body), npdu.end());
    return received;
}

std::optional<std::string> TextOf(const Octets& value) {
    TagReader reader(value);
    const auto tag = reader.Next();
    // A character string has at least its character set octet, so empty contents are malformed,
    // while a lone 00 is an empty text. Octets after the value reject it as well.
    if (!tag || tag->context || tag->number != 7 || tag->data.empty() || !reader.AtEnd()) {
        return std::nullopt;
    }
    return std::string(tag->data.begin() + 1, tag->data.end());
}

std::optional<float> RealOf(const Octets& value) {
    TagReader reader(value);
    const auto tag = reader.Next();
    if (!tag || tag->context || tag->number != 4 || tag->data.size() != 4 || !reader.AtEnd()) {
        return std::nullopt;
    }
    // UnsignedValue joins the four octets into the bit pattern that Real split up, which is why
    // the size must be exactly 4.
    return std::bit_cast<float>(tag->UnsignedValue());
}

std::optional<Octets> ParseReadPropertyAck(const Octets& body) {
    TagReader reader(body);
    const auto object = reader.Next();
    const auto property = reader.Next();
    if (!object || !property || object->number != 0 || property->number != 1) {
        return std::nullopt;
    }
    auto next = reader.Next();
    // The array index is optional: when tag 2 is there it is dropped and the tag after it has to
    // open the value.
    if (next && !next->opening && next->number == 2) {
        next = reader.Next();
    }
    if (!next || !next->opening || next->number != 3) {
        return std::nullopt;
    }
    // Gives the value with its own tags still on, ready for TextOf or RealOf. A list or array
    // comes back as several values in a row.
    auto value = reader.UntilClosing(3);
    if (!value || !reader.AtEnd()) {
        return std::nullopt;
    }
    return value;
}

std::optional<IAm> ParseIAm(const Received& apdu) {
    if (apdu.pduType != kUnconfirmedRequestPdu || apdu.service != kIAm) {
        return std::nullopt;
    }
    TagReader reader(apdu.body);
    const auto object = reader.Next();
    const auto maxApdu = reader.Next();
    const auto segmentation = reader.Next();
    const auto vendor = reader.Next();
    // All four fields were read in order before this check, so one failed read rejects the
    // message. Of the maximum APDU and the segmentation just their presence is required.
    if (!object || object->context || object->ObjectType() != kObjectDevice || !maxApdu || !segmentation || !vendor ||
        vendor->context || vendor->number != kApplicationUnsigned) {
        return std::nullopt;
    }
    return IAm{object->ObjectInstance(), vendor->UnsignedValue()};
}

std::optional<std::string> ParseAtomicReadFileAck(const Octets& body) {
    TagReader reader(body);
    const auto endOfFile = reader.Next();
    const auto open = reader.Next();
    const auto start = reader.Next();
    const auto data = reader.Next();
    const auto close = reader.Next();
    // Opening tag 0 marks stream access; another number is refused. The end-of-file flag and the
    // start position must be there but are not passed on.
    if (!endOfFile || endOfFile->number != kApplicationBoolean || !open || !open->opening || open->number != 0 ||
        !start || start->number != kApplicationSigned || !data || data->number != kApplicationOctetString || !close ||
        !close->closing || !reader.AtEnd()) {
        return std::nullopt;
    }
    return std::string(data->data.begin(), data->data.end());
}

// Also reads the contents of tag 5 in a ReadPropertyMultiple-ACK, which hold the same pair of
// enumerated values.
std::optional<std::pair<std::uint32_t, std::uint32_t>> ParseError(const Octets& body) {
    TagReader reader(body);
    const auto errorClass = reader.Next();
    const auto errorCode = reader.Next();
    if (!errorClass || !errorCode || errorClass->context || errorCode->context ||
        errorClass->number != kApplicationEnumerated || errorCode->number != kApplicationEnumerated ||
        !reader.AtEnd()) {
        return std::nullopt;
    }
    return std::make_pair(errorClass->UnsignedValue(), errorCode->UnsignedValue());
}

std::optional<std::vector<ObjectResult>> ParseReadPropertyMultipleAck(const Octets& body) {
    std::vector<ObjectResult> objects;
    TagReader reader(body);
    // Each round reads one object: its identifier under tag 0, then its results between the tags
    // of number 1. An empty body gives an empty list, not a failure.
    while (!reader.AtEnd()) {
        const auto object = reader.Next();
        const auto open = reader.Next();
        if (!object || object->number != 0 || !object->context || !open || !open->opening || open->number != 1) {
            return std::nullopt;
        }
        ObjectResult result;
        result.type = object->ObjectType();
        result.instance = object->ObjectInstance();
        for (;;) {
            auto tag = reader.Next();
            if (!tag) {
                return std::nullopt;
            }
            // This ends the object's results. Closing tags inside a value do not reach this test,
            // because UntilClosing has consumed them.
            if (tag->closing && tag->number == 1) {
                break;
            }
            if (tag->opening || tag->number != 2) {
                return std::nullopt;
            }
            PropertyResult property;
            property.property = tag->UnsignedValue();
            tag = reader.Next();
            // Tag 3 is the optional array index. When it is there one more tag is read, so that
            // `tag` should be the opening of the value or error either way.
            if (tag && !tag->opening && tag->number == 3) {
                property.arrayIndex = tag->UnsignedValue();
                tag = reader.Next();
            }
            if (!tag || !tag->opening || (tag->number != 4 && tag->number != 5)) {
                return std::nullopt;
            }
            // Tag 4 holds a value and tag 5 an error; the number is kept because the closing tag
            // has to match it.
            const std::uint8_t kind = tag->number;
            auto contents = reader.UntilClosing(kind);
            if (!contents) {
                return std::nullopt;
            }
            if (kind == 4) {
                // Set for a value alone, so a result without it is an error, whose class and code
                // may themselves be 0.
                property.value = std::move(*contents);
            } else {
                const auto error = ParseError(*contents);
                if (!error) {
                    return std::nullopt;
                }
                property.errorClass = error->first;
                property.errorCode = error->second;
            }
            result.results.push_back(std::move(property));
        }
        objects.push_back(std::move(result));
    }
    return objects;
}

}  // namespace ZyrTest::Apdu
