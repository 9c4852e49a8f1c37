/*
 * Builds the requests and encoded values that tests of COV and event reporting send, and parses
 * notification bodies into plain structs. Builders join encoded fields in the order the service
 * defines. Parsers go through the body once, front to back, with helpers that take the next tag
 * only when it matches, so an absent optional field leaves the reader in place for the next helper
 * to try. A missing required field, an unclosed list or leftover octets gives std::nullopt, not a
 * partly filled struct.
 */
#include "tests/support/ApduReportingMessages.h"

namespace ZyrTest::Apdu {
namespace {

// The next tag when it is the context tag `number` of a primitive value.
std::optional<Tag> ContextTag(TagReader& reader, std::uint8_t number) {
    // Peeks first so that a mismatch consumes nothing; that is what lets callers try an optional
    // field and ignore the result. Opening and closing tags carry context numbers too, so they are
    // ruled out explicitly, or a constructed value numbered 2 would pass for a primitive one.
    const auto tag = reader.Peek();
    if (!tag || !tag->context || tag->opening || tag->closing || tag->number != number) {
        return std::nullopt;
    }
    return reader.Next();
}

// Takes the next tag when it is the opening (or closing) tag `number`.
bool DelimiterTag(TagReader& reader, std::uint8_t number, bool opening) {
    // End of data counts as a mismatch, so a loop that waits for a closing tag needs another check
    // to stop on a truncated body.
    const auto tag = reader.Peek();
    if (!tag || (opening ? !tag->opening : !tag->closing) || tag->number != number) {
        return false;
    }
    reader.Next();
    return true;
}

bool OpeningTag(TagReader& reader, std::uint8_t number) {
    return DelimiterTag(reader, number, true);
}

bool ClosingTag(TagReader& reader, std::uint8_t number) {
    return DelimiterTag(reader, number, false);
}

// One object's list of values, after its identifier; false when malformed.
bool ReadCovMultipleValues(TagReader& reader, const Tag& object, CovMultipleNotification& notification) {
    // The list sits inside context tag 1. Each entry found is appended to `notification` with the
    // object's type and instance repeated, so the nesting by object is flattened: two objects with
    // two properties each give four entries.
    if (!OpeningTag(reader, 1)) {
        return false;
    }
    // ClosingTag consumes the end of the list as it tests for it. On a truncated body it keeps
    // returning false, but then no property tag is found either and the function returns false, so
    // the loop ends.
    while (!ClosingTag(reader, 1)) {
        const auto property = ContextTag(reader, 0);
        ContextTag(reader, 1);  // an array index
        if (!property || !OpeningTag(reader, 2)) {
            return false;
        }
        // The value stays as raw octets, since its type depends on the property; the test compares
        // or decodes it.
        auto value = reader.UntilClosing(2);
        if (!value) {
            return false;
        }
        ContextTag(reader, 3);  // the time of the change
        notification.values.push_back(
            {object.ObjectType(), object.ObjectInstance(), property->UnsignedValue(), std::move(*value)});
    }
    return true;
}

}  // namespace

// Leaving out both `confirmed` and `lifetime` gives a request with just the process and object,
// which is how BACnet cancels a subscription. The optionals keep "absent" apart from false and 0,
// which are sent as real values.
Octets SubscribeCov(std::uint8_t invokeId, std::uint32_t processId, std::uint16_t type, std::uint32_t instance,
                    std::optional<bool> confirmed, std::optional<std::uint32_t> lifetime) {
    Octets request = Join({ContextUnsigned(0, processId), ContextObjectId(1, type, instance)});
    if (confirmed) {
        request = Join({request, ContextUnsigned(2, *confirmed ? 1 : 0)});  // a context BOOLEAN is one octet
    }
    if (lifetime) {
        request = Join({request, ContextUnsigned(3, *lifetime)});
    }
    return ConfirmedRequest(invokeId, kSubscribeCov, request);
}

// The PDU type fills the upper four bits of the first octet and the lower four stay 0.
Octets SimpleAck(std::uint8_t invokeId, std::uint8_t service) {
    return {static_cast<std::uint8_t>(kSimpleAckPdu << 4), invokeId, service};
}

Octets StatusFlags(bool inAlarm, bool fault, bool overridden, bool outOfService) {
    // Application tag 8, two octets: 4 unused bits, then the flags from the top bit.
    const auto bit = [](bool set, int position) { return static_cast<std::uint8_t>(set ? 0x80 >> position : 0); };
    // In alarm and out of service together give 0x80 | 0x10, so the octets are 82 04 90.
    return {0x82, 0x04,
            static_cast<std::uint8_t>(bit(inAlarm, 0) | bit(fault, 1) | bit(overridden, 2) | bit(outOfService, 3))};
}

// Returns the first match. Array indexes are not kept by the parser, so if several elements of one
// array property were reported, only the first can be reached this way.
std::optional<Octets> CovNotification::Value(std::uint32_t property) const {
    for (const auto& [identifier, value] : values) {
        if (identifier == property) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<CovNotification> ParseCovNotification(const Octets& body) {
    TagReader reader(body);
    CovNotification notification;
    // These fields are required and come in this order. If one is missing, the reader stays on the
    // tag that stood in its place, the later reads fail too, and the single check below catches
    // it.
    const auto process = ContextTag(reader, 0);
    const auto device = ContextTag(reader, 1);
    const auto object = ContextTag(reader, 2);
    const auto remaining = ContextTag(reader, 3);
    if (!process || !device || !object || !remaining || !OpeningTag(reader, 4)) {
        return std::nullopt;
    }
    notification.process = process->UnsignedValue();
    notification.device = device->ObjectInstance();
    notification.type = object->ObjectType();
    notification.instance = object->ObjectInstance();
    notification.timeRemaining = remaining->UnsignedValue();
    for (;;) {
        const auto next = reader.Peek();
        // The data ran out before the closing tag 4, so the list is truncated.
        if (!next) {
            return std::nullopt;
        }
        // An empty list is accepted and leaves `values` empty.
        if (next->closing && next->number == 4) {
            reader.Next();
            break;
        }
        const auto property = ContextTag(reader, 0);
        if (!property) {
            return std::nullopt;
        }
        ContextTag(reader, 1);  // an array index
        if (!OpeningTag(reader, 2)) {
            return std::nullopt;
        }
        auto value = reader.UntilClosing(2);
        if (!value) {
            return std::nullopt;
        }
        // Has to be consumed even though it is not kept, or the next round would find tag 3 where
        // it expects a property and refuse the notification.
        ContextTag(reader, 3);  // a priority
        notification.values.emplace_back(property->UnsignedValue(), std::move(*value));
    }
    // Octets after the list mean the body was not what the parser took it for, so it is refused
    // even though each field was read.
    if (!reader.AtEnd()) {
        return std::nullopt;
    }
    return notification;
}

// The contents are one octet for the count of unused bits, then the bits from the top down. Seven
// true bits give 82 01 FE and three give 82 05 E0. The tag octet has room for a contents length of
// up to 4, so `bits` may hold at most 24 entries.
Octets BitString(const std::vector<bool>& bits) {
    Octets contents((bits.size() + 7) / 8 + 1, 0);
    // The outer % 8 turns the 8 that a full last octet, or an empty string, would give into 0.
    contents[0] = static_cast<std::uint8_t>((8 - bits.size() % 8) % 8);  // unused bits
    for (std::size_t i = 0; i < bits.size(); ++i) {
        if (bits[i]) {
            contents[1 + i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
        }
    }
    Octets out{static_cast<std::uint8_t>(0x80 | contents.size())};  // application tag 8
    out.reserve(out.size() + contents.size());
    out.insert(out.end(), contents.begin(), contents.end());
    return out;
}

namespace {

// Every day, all day, every transition, to `recipient` (a BACnetRecipient).
Octets DestinationTo(const Octets& recipient, std::uint32_t processId, bool confirmed) {
    const Octets kMidnight = {0xB4, 0, 0, 0, 0};        // Time 00:00:00.00
    const Octets kLastMoment = {0xB4, 23, 59, 59, 99};  // Time 23:59:59.99
    // An application-tagged BOOLEAN carries its value in the tag octet itself, 0x11 for true and
    // 0x10 for false, with no contents octet, unlike the context-tagged one in SubscribeCov.
    const Octets kBoolean = {static_cast<std::uint8_t>(0x10 | (confirmed ? 1 : 0))};
    // Apart from the recipient the fields have application tags, not field numbers, so their order
    // must follow BACnetDestination: days, start, end, recipient, process, confirmed, transitions.
    return Join({BitString({true, true, true, true, true, true, true}), kMidnight, kLastMoment, recipient,
                 Unsigned(processId), kBoolean, BitString({true, true, true})});
}

}  // namespace

Octets DestinationByDevice(std::uint32_t device, std::uint32_t processId, bool confirmed) {
    constexpr std::uint16_t kDeviceType = 8;
    // Context tag 0 selects the device form of a recipient.
    return DestinationTo(ContextObjectId(0, kDeviceType, device), processId, confirmed);
}

Octets DestinationByAddress(std::uint16_t network, const Octets& mac, std::uint32_t processId, bool confirmed) {
    // Opening and closing context tag 1, which select the address form of a recipient. Network and
    // MAC inside it are application-tagged.
    const Octets kOpenAddress = {0x1E};
    const Octets kCloseAddress = {0x1F};
    return DestinationTo(Join({kOpenAddress, Unsigned(network), OctetString(mac), kCloseAddress}), processId,
                         confirmed);
}

Octets IAmRequest(std::uint32_t device, std::uint32_t vendor) {
    constexpr std::uint16_t kDeviceType = 8;
    constexpr std::uint32_t kNoSegmentation = 3;
    // The four fields are application-tagged with nothing to name them, so a reader tells them
    // apart by position.
    return UnconfirmedRequest(
        kIAm, Join({ObjectId(kDeviceType, device), Unsigned(1476), Enumerated(kNoSegmentation), Unsigned(vendor)}));
}

std::optional<EventNotification> ParseEventNotification(const Octets& body) {
    TagReader reader(body);
    EventNotification notification;
    const auto process = ContextTag(reader, 0);
    const auto device = ContextTag(reader, 1);
    const auto object = ContextTag(reader, 2);
    if (!process || !device || !object || !OpeningTag(reader, 3)) {
        return std::nullopt;
    }
    // The opening tag was consumed just above, so this keeps the stamp without its enclosing tags;
    // AcknowledgeAlarm puts its own around it.
    auto stamp = reader.UntilClosing(3);
    const auto notificationClass = ContextTag(reader, 4);
    const auto priority = ContextTag(reader, 5);
    const auto eventType = ContextTag(reader, 6);
    if (!stamp || !notificationClass || !priority || !eventType) {
        return std::nullopt;
    }
    ContextTag(reader, 7);  // a message text
    const auto notifyType = ContextTag(reader, 8);
    // This flag and the from-state may be absent, as in a notification that reports an
    // acknowledgement, so the check below insists on just the notify type and the to-state.
    const auto ackRequired = ContextTag(reader, 9);
    const auto fromState = ContextTag(reader, 10);
    const auto toState = ContextTag(reader, 11);
    if (!notifyType || !toState) {
        return std::nullopt;
    }
    notification.process = process->UnsignedValue();
    notification.device = device->ObjectInstance();
    notification.type = object->ObjectType();
    notification.instance = object->ObjectInstance();
    notification.timeStamp = std::move(*stamp);
    notification.notificationClass = notificationClass->UnsignedValue();
    notification.priority = priority->UnsignedValue();
    notification.eventType = eventType->UnsignedValue();
    notification.notifyType = notifyType->UnsignedValue();
    if (ackRequired) {
        notification.ackRequired = ackRequired->UnsignedValue() != 0;
    }
    if (fromState) {
        notification.fromState = fromState->UnsignedValue();
    }
    notification.toState = toState->UnsignedValue();
    // Without tag 12 `eventValues` stays empty and the notification is still accepted; once the
    // tag is open, a missing closing tag refuses it.
    if (OpeningTag(reader, 12)) {
        notification.eventValues = reader.UntilClosing(12);
        if (!notification.eventValues) {
            return std::nullopt;
        }
    }
    if (!reader.AtEnd()) {
        return std::nullopt;
    }
    return notification;
}

// Acknowledges the state the notification reported as its to-state. The stamp goes back octet for
// octet, because the device matches it against the transition it recorded. The same stamp also
// serves as the time of acknowledgement in tag 5, which spares the test a clock.
Octets AcknowledgeAlarm(std::uint8_t invokeId, std::uint32_t processId, const EventNotification& notification,
                        const std::string& source) {
    return ConfirmedRequest(
        invokeId, kAcknowledgeAlarm,
        Join({ContextUnsigned(0, processId), ContextObjectId(1, notification.type, notification.instance),
              ContextEnumerated(2, notification.toState), Opening(3), notification.timeStamp, Closing(3),
              ContextCharacterString(4, source), Opening(5), notification.timeStamp, Closing(5)}));
}

std::optional<CovMultipleNotification> ParseCovMultipleNotification(const Octets& body) {
    TagReader reader(body);
    CovMultipleNotification notification;
    const auto process = ContextTag(reader, 0);
    const auto device = ContextTag(reader, 1);
    const auto remaining = ContextTag(reader, 2);
    if (!process || !device || !remaining) {
        return std::nullopt;
    }
    notification.process = process->UnsignedValue();
    notification.device = device->ObjectInstance();
    notification.timeRemaining = remaining->UnsignedValue();
    // The time stamp is optional: without tag 3 the condition stops at its first half and parsing
    // goes on. When present it is skipped, and refused if it is never closed.
    if (OpeningTag(reader, 3) && !reader.UntilClosing(3)) {  // a time stamp
        return std::nullopt;
    }
    if (!OpeningTag(reader, 4)) {
        return std::nullopt;
    }
    // Each round takes one object identifier and its list. At the end of a truncated body no
    // identifier is found, which ends the loop with a refusal; values gathered up to then are
    // discarded with the local struct.
    while (!ClosingTag(reader, 4)) {
        const auto object = ContextTag(reader, 0);
        if (!object || !ReadCovMultipleValues(reader, *object, notification)) {
            return std::nullopt;
        }
    }
    if (!reader.AtEnd()) {
        return std::nullopt;
    }
    return notification;
}

}  // namespace ZyrTest::Apdu
