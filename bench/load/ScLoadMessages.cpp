#include "bench/load/ScLoadMessages.h"

#include <cstring>

namespace ZyrBench {
namespace {

constexpr std::size_t kHeaderLength = 4;
constexpr std::uint8_t kScReservedFlags = 0xF0;
constexpr std::uint16_t kMaxBvlcLength = 1600;
constexpr std::uint16_t kMaxNpduLength = 1497;
// The Hello destination option: header data, option type 2, a one-octet length, no capabilities.
constexpr std::uint8_t kHelloOption[] = {0x22, 0x00, 0x01, 0x00};

// The NPDU around the carried octets: version, control, an unconfirmed
// request, UnconfirmedPrivateTransfer, vendor 7, service 1, then the
// parameters [2] holding one octet string with an extended length: one
// octet up to 253, else 254 and two octets.
constexpr std::uint8_t kNpduHead[] = {0x01, 0x00, 0x10, 0x04, 0x09, 0x07, 0x19, 0x01, 0x2E, 0x65};
constexpr std::uint8_t kNpduTail = 0x2F;
constexpr std::size_t kShortLengthLimit = 253;
constexpr std::uint8_t kTwoOctetLength = 254;
// Inside the octet string: stream (4), sequence (8), send time (8), filler.
constexpr std::size_t kStreamAt = 0;
constexpr std::size_t kSequenceAt = 4;
constexpr std::size_t kTimeAt = 12;
constexpr std::size_t kFillerAt = 20;

void PutU16(std::uint8_t* out, std::uint16_t value) {
    out[0] = static_cast<std::uint8_t>(value >> 8);
    out[1] = static_cast<std::uint8_t>(value);
}

void PutBig(std::uint8_t* out, std::uint64_t value, std::size_t octets) {
    for (std::size_t i = 0; i < octets; ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (8 * (octets - 1 - i)));
    }
}

std::uint64_t GetBig(const std::uint8_t* in, std::size_t octets) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < octets; ++i) {
        value = value << 8 | in[i];
    }
    return value;
}

// The filler follows from everything else the octet string carries, so that
// a change to any of it shows.
std::uint8_t Filler(std::uint32_t stream, std::uint64_t sequence, std::uint64_t sendNs, std::size_t index) {
    const std::uint64_t mixed = (sequence * 131 + stream * 17) ^ (sendNs >> (8 * (index % 8)));
    return static_cast<std::uint8_t>(mixed + index * 7);
}

// Skips the header options from `at`; 0 when they run past the end.
std::size_t SkipOptions(const std::uint8_t* octets, std::size_t length, std::size_t at) {
    for (;;) {
        if (at >= length) {
            return 0;
        }
        const std::uint8_t marker = octets[at++];
        if ((marker & 0x20) != 0) {
            if (at + 2 > length) {
                return 0;
            }
            at += 2 + (static_cast<std::size_t>(octets[at]) << 8 | octets[at + 1]);
        }
        if ((marker & 0x80) == 0) {
            return at <= length ? at : 0;
        }
    }
}

// How the octet string of an NPDU of `npduLength` octets is laid out.
struct Carried {
    std::size_t lengthOctets;  // of its length
    std::size_t length;        // of its contents
};

Carried CarriedIn(std::size_t npduLength) {
    const std::size_t shortForm = npduLength - sizeof kNpduHead - 2;
    return shortForm <= kShortLengthLimit ? Carried{1, shortForm} : Carried{3, shortForm - 2};
}

}  // namespace

bool IsLoadNpduLength(std::size_t npduLength) {
    return npduLength >= kMinLoadNpdu && npduLength <= kMaxLoadNpdu &&
           (npduLength - sizeof kNpduHead - 2 <= kShortLengthLimit || CarriedIn(npduLength).length > kShortLengthLimit);
}

std::size_t WriteLoadMessage(std::uint8_t* out, const ScVmac& destination, std::uint32_t stream, std::uint64_t sequence,
                             std::uint64_t sendNs, std::size_t npduLength) {
    out[0] = kScEncapsulatedNpdu;
    out[1] = kScFlagDestination;
    PutU16(out + 2, static_cast<std::uint16_t>(sequence));
    std::memcpy(out + kHeaderLength, destination.data(), destination.size());
    std::uint8_t* npdu = out + kHeaderLength + destination.size();
    std::memcpy(npdu, kNpduHead, sizeof kNpduHead);
    const Carried layout = CarriedIn(npduLength);
    const std::size_t carried = layout.length;
    if (layout.lengthOctets == 1) {
        npdu[sizeof kNpduHead] = static_cast<std::uint8_t>(carried);
    } else {
        npdu[sizeof kNpduHead] = kTwoOctetLength;
        PutU16(npdu + sizeof kNpduHead + 1, static_cast<std::uint16_t>(carried));
    }
    std::uint8_t* data = npdu + sizeof kNpduHead + layout.lengthOctets;
    PutBig(data + kStreamAt, stream, 4);
    PutBig(data + kSequenceAt, sequence, 8);
    PutBig(data + kTimeAt, sendNs, 8);
    for (std::size_t i = kFillerAt; i < carried; ++i) {
        data[i] = Filler(stream, sequence, sendNs, i);
    }
    npdu[npduLength - 1] = kNpduTail;
    return kHeaderLength + destination.size() + npduLength;
}

std::size_t ScHeaderLength(const std::uint8_t* octets, std::size_t length) {
    if (length < kHeaderLength) {
        return 0;
    }
    const std::uint8_t control = octets[1];
    std::size_t at = kHeaderLength;
    at += (control & kScFlagOriginating) != 0 ? 6 : 0;
    at += (control & kScFlagDestination) != 0 ? 6 : 0;
    if (at > length) {
        return 0;
    }
    if ((control & kScFlagDestinationOptions) != 0 && (at = SkipOptions(octets, length, at)) == 0) {
        return 0;
    }
    if ((control & kScFlagDataOptions) != 0 && (at = SkipOptions(octets, length, at)) == 0) {
        return 0;
    }
    return at;
}

ScLoadDelivery CheckLoadMessage(const std::uint8_t* octets, std::size_t length, std::size_t npduLength,
                                ScStreamSender sender, const void* context) {
    ScLoadDelivery delivery;
    const std::size_t header = ScHeaderLength(octets, length);
    if (header == 0 || octets[0] != kScEncapsulatedNpdu || (octets[1] & kScFlagOriginating) == 0 ||
        (octets[1] & kScReservedFlags) != 0 || length - header != npduLength) {
        return delivery;
    }
    const std::uint8_t* npdu = octets + header;
    const Carried layout = CarriedIn(npduLength);
    const std::size_t carried = layout.length;
    const std::uint8_t* stringLength = npdu + sizeof kNpduHead;
    const bool lengthAsWritten = layout.lengthOctets == 1
                                     ? stringLength[0] == carried
                                     : stringLength[0] == kTwoOctetLength && GetBig(stringLength + 1, 2) == carried;
    if (std::memcmp(npdu, kNpduHead, sizeof kNpduHead) != 0 || !lengthAsWritten || npdu[npduLength - 1] != kNpduTail) {
        return delivery;
    }
    const std::uint8_t* data = npdu + sizeof kNpduHead + layout.lengthOctets;
    delivery.stream = static_cast<std::uint32_t>(GetBig(data + kStreamAt, 4));
    delivery.sequence = GetBig(data + kSequenceAt, 8);
    delivery.sendNs = GetBig(data + kTimeAt, 8);
    const ScVmac* expected = sender(context, delivery.stream);
    if (expected == nullptr || std::memcmp(octets + kHeaderLength, expected->data(), expected->size()) != 0) {
        return delivery;
    }
    for (std::size_t i = kFillerAt; i < carried; ++i) {
        if (data[i] != Filler(delivery.stream, delivery.sequence, delivery.sendNs, i)) {
            return delivery;
        }
    }
    delivery.valid = true;
    return delivery;
}

std::size_t WriteControlMessage(std::uint8_t* out, std::uint8_t function, std::uint16_t messageId) {
    out[0] = function;
    out[1] = 0;
    PutU16(out + 2, messageId);
    return kHeaderLength;
}

std::size_t WriteConnectMessage(std::uint8_t* out, std::uint8_t function, std::uint16_t messageId, const ScVmac& vmac,
                                const std::array<std::uint8_t, 16>& uuid) {
    WriteControlMessage(out, function, messageId);
    out[1] = kScFlagDestinationOptions;
    std::uint8_t* at = out + kHeaderLength;
    std::memcpy(at, kHelloOption, sizeof kHelloOption);
    at += sizeof kHelloOption;
    std::memcpy(at, vmac.data(), vmac.size());
    std::memcpy(at + vmac.size(), uuid.data(), uuid.size());
    PutU16(at + vmac.size() + uuid.size(), kMaxBvlcLength);
    PutU16(at + vmac.size() + uuid.size() + 2, kMaxNpduLength);
    return kConnectMessageLength;
}

}  // namespace ZyrBench
