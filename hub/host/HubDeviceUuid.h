#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "hub/host/HubDevice.h"
#include "platform/DurableFiles.h"

namespace ZyrSc {

// The hub's BACnet/SC device UUID is its own: made at random on the first
// start and kept in a file in the certificate folder, so that every
// installation has a different one (a hub replaces a peer that connects with
// the UUID of one already connected).
inline constexpr const char* kDeviceUuidFileName = "device-uuid.txt";

// Given to the stack only where no UUID of the hub's own could be made: it
// is the same in every installation, so BACnet/SC stays off with it.
extern const DeviceUuid kBuiltInDeviceUuid;

// Fills `count` octets with random ones; false when it cannot.
using RandomOctets = std::function<bool(std::uint8_t* octets, std::size_t count)>;
// Random octets from the TLS library's generator.
bool CryptoRandomOctets(std::uint8_t* octets, std::size_t count);

// "8-4-4-4-12" lower-case hexadecimal digits.
std::string FormatUuid(const DeviceUuid& uuid);
// That form, in either case; nothing for any other text.
std::optional<DeviceUuid> ParseUuid(std::string_view text);

// A new random UUID (version 4) whose VMAC, its last octets, is a random
// local unicast one; false when no random octets could be had.
bool MakeDeviceUuid(const RandomOctets& random, DeviceUuid& uuid);

// What keeping a UUID in the certificate folder did.
struct KeptUuidFile {
    bool kept = false;
    bool madeFolder = false;  // the folder was missing and has been made
    std::string error;        // why it was not kept
};

// Writes `uuid` into the folder's file, the folder made first (for its owner
// alone) when it is missing: the hub may start before its certificates are
// there. Writes no log line, so that it may run on any thread.
KeptUuidFile KeepDeviceUuid(const std::string& certDir, ZyrPlatform::DurableFiles& files, const DeviceUuid& uuid);

}  // namespace ZyrSc
