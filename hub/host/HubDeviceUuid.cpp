/*
 * Makes, formats, parses and stores the hub's device UUID. A new UUID is random octets with a few
 * bits fixed, and it is stored as one line of text that ParseUuid can read back once the line
 * break is cut off. The functions share no changing state, so the caller holds the UUID and
 * decides when to store it.
 */
#include "hub/host/HubDeviceUuid.h"

#include <openssl/rand.h>

#include <charconv>
#include <climits>
#include <filesystem>
#include <system_error>

#include "hub/certs/CertLayout.h"

namespace ZyrSc {
namespace {

// The octet positions of the UUID's version and variant (RFC 9562), and the
// first octet of the VMAC taken from its tail.
constexpr std::size_t kVersionOctet = 6;
constexpr std::uint8_t kVersionRandom = 0x40;
constexpr std::size_t kVariantOctet = 8;
constexpr std::uint8_t kVariantRfc = 0x80;
constexpr std::size_t kVmacFirstOctet = sizeof(DeviceUuid) - kVmacLength;
// A random VMAC's first octet ends in B'0010': locally administered, unicast.
constexpr std::uint8_t kRandomVmacBits = 0x02;
constexpr std::size_t kTextLength = 36;
// Places in the 36-character text, counted from 0, that hold a dash.
constexpr std::size_t kDashes[] = {8, 13, 18, 23};

bool IsDashPosition(std::size_t position) {
    for (std::size_t dash : kDashes) {
        if (dash == position) {
            return true;
        }
    }
    return false;
}

}  // namespace

const DeviceUuid kBuiltInDeviceUuid = {0xb5, 0xe2, 0xc6, 0xa4, 0x2f, 0x1d, 0x4c, 0x9e,
                                       0x9a, 0x37, 0x12, 0xd4, 0xe8, 0xf0, 0xc6, 0xb1};

// RAND_bytes takes its count as an int, so a larger count is refused before the cast. Only the
// answer 1 is success.
bool CryptoRandomOctets(std::uint8_t* octets, std::size_t count) {
    return count <= INT_MAX && RAND_bytes(octets, static_cast<int>(count)) == 1;
}

std::string FormatUuid(const DeviceUuid& uuid) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(kTextLength);
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        // The length so far is the place of the next character: after four octets it is 8, and a
        // dash comes before the fifth.
        if (IsDashPosition(text.size())) {
            text += '-';
        }
        text += kDigits[uuid[i] >> 4];
        text += kDigits[uuid[i] & 0x0F];
    }
    return text;
}

std::optional<DeviceUuid> ParseUuid(std::string_view text) {
    if (text.size() != kTextLength) {
        return std::nullopt;
    }
    DeviceUuid uuid{};
    std::size_t octet = 0;
    for (std::size_t position = 0; position < text.size();) {
        if (IsDashPosition(position)) {
            if (text[position] != '-') {
                return std::nullopt;
            }
            ++position;
            continue;
        }
        const char* digits = text.data() + position;
        std::uint8_t value = 0;
        const auto [end, error] = std::from_chars(digits, digits + 2, value, 16);
        // Two hexadecimal digits are required: for "a-" the conversion succeeds but stops after
        // one character, and the text is refused.
        if (error != std::errc() || end != digits + 2 || IsDashPosition(position + 1)) {
            return std::nullopt;
        }
        // 36 characters less 4 dashes are 32 digits, so exactly 16 octets are filled.
        uuid[octet++] = value;
        position += 2;
    }
    return uuid;
}

bool MakeDeviceUuid(const RandomOctets& random, DeviceUuid& uuid) {
    if (!random || !random(uuid.data(), uuid.size())) {
        return false;
    }
    // Each mask keeps the random bits around the fixed ones: 0xAB becomes 0x4B here, 0xFF in the
    // variant octet becomes 0xBF, and 0x7D in the first VMAC octet becomes 0x72.
    uuid[kVersionOctet] = static_cast<std::uint8_t>((uuid[kVersionOctet] & 0x0F) | kVersionRandom);
    uuid[kVariantOctet] = static_cast<std::uint8_t>((uuid[kVariantOctet] & 0x3F) | kVariantRfc);
    uuid[kVmacFirstOctet] = static_cast<std::uint8_t>((uuid[kVmacFirstOctet] & 0xF0) | kRandomVmacBits);
    return true;
}

KeptUuidFile KeepDeviceUuid(const std::string& certDir, ZyrPlatform::DurableFiles& files, const DeviceUuid& uuid) {
    KeptUuidFile result;
    std::error_code ignored;
    // With an error code the check does not throw; a folder that cannot be examined counts as
    // missing, and MakeFolders then reports the reason.
    if (!std::filesystem::is_directory(certDir, ignored)) {
        if (!files.MakeFolders(certDir, result.error)) {
            return result;
        }
        result.madeFolder = true;
    }
    result.kept = files.WriteFlushed(CertLayout::JoinPath(certDir, kDeviceUuidFileName), FormatUuid(uuid) + "\n",
                                     ZyrPlatform::FileAccess::Default, result.error);
    return result;
}

}  // namespace ZyrSc
