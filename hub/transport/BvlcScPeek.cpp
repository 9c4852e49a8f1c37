/*
 * Reads just enough of a BVLC-SC message to find where its header ends, spot local broadcasts and
 * extract a NAK, and formats octets as hex. The control flags in the second octet decide which
 * optional fields follow the fixed four octets, so later offsets are built up from them.
 * PeekBvlcScNak relies on BvlcScHeaderLength to find the payload, and RefusesMissingHello judges
 * the NAK it returns.
 */
#include "hub/transport/BvlcScPeek.h"

#include "hub/certs/CertBacnetValues.h"

namespace ZyrSc {
namespace {

constexpr std::uint8_t kControlOriginatingVmac = 0x08;
constexpr std::uint8_t kControlDestinationVmac = 0x04;
constexpr std::uint8_t kControlDestinationOptions = 0x02;
constexpr std::uint8_t kControlDataOptions = 0x01;
constexpr std::uint8_t kMarkerMoreOptions = 0x80;
constexpr std::size_t kFixedHeaderLength = 4;  // function, control flags, message id
constexpr std::size_t kVmacLength = 6;
constexpr std::uint8_t kLocalBroadcastOctet = 0xFF;  // every octet of the Local Broadcast VMAC
constexpr std::uint8_t kMarkerHasData = 0x20;
// A NAK's payload: the function it answers, the result code, the error
// header marker, the error class and code, then the details.
constexpr std::uint8_t kResultNak = 0x01;
constexpr std::size_t kNakDetailsAt = 7;

// Big-endian: the octets 0x01 0x02 give 258.
std::uint16_t ReadU16(const std::uint8_t* octets) {
    return static_cast<std::uint16_t>(octets[0] << 8 | octets[1]);
}

// Walks one header-option list from `at`; false when it runs past the end.
bool SkipOptions(const std::uint8_t* octets, std::size_t length, std::size_t& at) {
    for (;;) {
        if (at >= length) {
            return false;
        }
        const std::uint8_t marker = octets[at++];
        // Two length octets follow only a marker with the data flag; without it the option is the
        // marker alone.
        if ((marker & kMarkerHasData) != 0) {
            if (at + 1 >= length) {
                return false;
            }
            const std::size_t dataLength = static_cast<std::size_t>(octets[at] << 8 | octets[at + 1]);
            // This may move past the end; the next pass or the final check in BvlcScHeaderLength
            // catches that. Marker 0x20 with length octets 00 03 takes 6 octets in all.
            at += 2 + dataLength;
        }
        if ((marker & kMarkerMoreOptions) == 0) {
            return true;
        }
    }
}

}  // namespace

bool IsBvlcScBroadcast(const std::uint8_t* octets, std::size_t length) {
    if (octets == nullptr || length < kFixedHeaderLength || octets[0] != kBvlcScEncapsulatedNpdu ||
        (octets[1] & kControlDestinationVmac) == 0) {
        return false;
    }
    // The destination VMAC follows the originating one, so it starts at 4 or at 10.
    const std::size_t at = kFixedHeaderLength + ((octets[1] & kControlOriginatingVmac) != 0 ? kVmacLength : 0);
    if (length < at + kVmacLength) {
        return false;
    }
    for (std::size_t i = at; i < at + kVmacLength; ++i) {
        if (octets[i] != kLocalBroadcastOctet) {
            return false;
        }
    }
    return true;
}

std::size_t BvlcScHeaderLength(const std::uint8_t* octets, std::size_t length) {
    if (octets == nullptr || length < 4) {
        return 0;
    }
    const std::uint8_t control = octets[1];
    std::size_t at = 4;
    at += (control & kControlOriginatingVmac) != 0 ? 6 : 0;
    at += (control & kControlDestinationVmac) != 0 ? 6 : 0;
    // Destination options come before data options, and the first walk leaves `at` where the
    // second begins.
    if ((control & kControlDestinationOptions) != 0 && !SkipOptions(octets, length, at)) {
        return 0;
    }
    if ((control & kControlDataOptions) != 0 && !SkipOptions(octets, length, at)) {
        return 0;
    }
    // A header that fills the whole message is accepted. 0 is free to mean failure, since a valid
    // header has at least 4 octets.
    return at > length ? 0 : at;
}

std::optional<BvlcScNak> PeekBvlcScNak(const std::uint8_t* octets, std::size_t length) {
    if (octets == nullptr || length == 0 || octets[0] != kBvlcScResult) {
        return std::nullopt;
    }
    const std::size_t h = BvlcScHeaderLength(octets, length);
    // After a bare 4-octet header the function is at 4, the result code at 5, the marker at 6, the
    // class at 7, the code at 9 and the details from 11. Such a NAK needs 11 octets, and its
    // details may be empty.
    if (h == 0 || length < h + kNakDetailsAt || octets[h + 1] != kResultNak) {
        return std::nullopt;
    }
    BvlcScNak nak;
    nak.function = octets[h];
    nak.errorClass = ReadU16(octets + h + 3);
    nak.errorCode = ReadU16(octets + h + 5);
    // A view into the caller's buffer, so the NAK's details must not be used once those octets are
    // gone.
    nak.details =
        std::string_view(reinterpret_cast<const char*>(octets) + h + kNakDetailsAt, length - h - kNakDetailsAt);
    return nak;
}

bool RefusesMissingHello(const BvlcScNak& nak) {
    // The error code alone doesn't name what was inconsistent, so the details must also contain
    // "Hello", in exactly this case.
    return (nak.function == kBvlcScConnectRequest || nak.function == kBvlcScConnectAccept) &&
           nak.errorCode == CertBacnet::BACnetErrorCode::kInconsistentParameters &&
           nak.details.find("Hello") != std::string_view::npos;
}

std::string HexOctets(const std::uint8_t* octets, std::size_t count, std::string_view separator) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * (2 + separator.size()));
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            text += separator;
        }
        // High half first: 0xA5 gives "a5".
        text += kDigits[octets[i] >> 4];
        text += kDigits[octets[i] & 0x0F];
    }
    return text;
}

std::string FormatUuid(const std::uint8_t* octets) {
    return HexOctets(octets, 4, "") + "-" + HexOctets(octets + 4, 2, "") + "-" + HexOctets(octets + 6, 2, "") + "-" +
           HexOctets(octets + 8, 2, "") + "-" + HexOctets(octets + 10, 6, "");
}

}  // namespace ZyrSc
