#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "hub/host/HubDevice.h"
#include "hub/log/LogSink.h"
#include "platform/DurableFiles.h"

namespace ZyrSc {

// The hub's BACnet/SC device UUID is its own: made at random on the first
// start and kept in a file in the certificate folder, so that every
// installation has a different one (a hub replaces a peer that connects with
// the UUID of one already connected).
inline constexpr const char* kDeviceUuidFileName = "device-uuid.txt";

// The UUID used only while none can be kept in the certificate folder; it
// is the same in every installation.
extern const DeviceUuid kBuiltInDeviceUuid;

// Fills `count` octets with random ones; false when it cannot.
using RandomOctets = std::function<bool(std::uint8_t* octets, std::size_t count)>;
// Random octets from the TLS library's generator.
bool CryptoRandomOctets(std::uint8_t* octets, std::size_t count);

// "8-4-4-4-12" lower-case hexadecimal digits.
std::string FormatUuid(const DeviceUuid& uuid);
// That form, in either case; nothing for any other text.
std::optional<DeviceUuid> ParseUuid(std::string_view text);

// The UUID kept in the folder's file. Without one (or with a file that holds
// none) a new random UUID is made and written there, the folder made first
// when it is missing (the hub may start before its certificates are there);
// the VMAC taken from its last octets is a random local unicast one. When
// none can be made or written, the built-in UUID, with a warning.
DeviceUuid LoadDeviceUuid(const std::string& certDir, ZyrPlatform::DurableFiles& files, const RandomOctets& random,
                          LogSink& log);

}  // namespace ZyrSc
