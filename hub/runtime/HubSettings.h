#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "common/HelperLibrary.h"

namespace ZyrSc {

// Fixed values of the program.
inline constexpr const char* kProductName = "Brenvik BACnet SC Hub";
inline constexpr const char* kProductVersion = "1.1.1";
inline constexpr std::uint32_t kVendorIdentifier = 1313;
inline constexpr std::uint32_t kDefaultDeviceInstance = 260001;

// Limits and defaults of the settings.
inline constexpr std::size_t kMaximumDeviceNameBytes = 128;
inline constexpr std::size_t kMaximumDccPasswordBytes = 20;
inline constexpr std::uint16_t kDefaultScPort = 4443;
inline constexpr std::uint16_t kDefaultMaxHubConnections = 4;
inline constexpr std::uint16_t kDefaultRateLimitPerAddress = 10;
inline constexpr std::uint16_t kDefaultRateLimitTotal = 50;
inline constexpr std::uint16_t kDefaultHttpPort = 8080;
inline constexpr const char* kDefaultHttpBind = "127.0.0.1";
inline constexpr const char* kDefaultCertDir = "./certs";
inline constexpr unsigned kDefaultLogMaxSizeMb = 10;
inline constexpr unsigned kMaximumLogMaxSizeMb = 4096;
inline constexpr unsigned kDefaultLogMaxFiles = 5;
inline constexpr unsigned kMaximumLogMaxFiles = 100;

// Every configurable value of the hub, with its default. One process-wide
// instance (Settings()), written by the main thread during start-up; later
// only analogInputValue and reloadRequested change, on the main thread.
struct HubSettings {
    std::string productName = kProductName;
    std::string productVersion = kProductVersion;
    std::string helperLibraryVersion = ZyrCommon::kHelperLibraryVersion;
    std::string vendorName = "Brenvik Automation Systems";
    std::string modelName = kProductName;
    std::uint32_t vendorIdentifier = kVendorIdentifier;

    std::uint32_t deviceInstance = kDefaultDeviceInstance;  // device-id / --deviceID
    std::string deviceName = kProductName;                  // 1 to 128 bytes of UTF-8
    std::uint16_t scNetworkNumber = 0;                      // 0 = not set, else 1..65534

    std::uint16_t scPort = kDefaultScPort;
    std::string certDir = kDefaultCertDir;
    std::string acceptUri;    // derived: wss://0.0.0.0:<scPort>/
    std::string hubUri;       // non-empty switches the hub connector on
    std::string failoverUri;  // used only with hubUri
    std::uint16_t maxHubConnections = kDefaultMaxHubConnections;
    std::uint16_t rateLimitPerAddress = kDefaultRateLimitPerAddress;  // 0 = no limit
    std::uint16_t rateLimitTotal = kDefaultRateLimitTotal;            // 0 = no limit
    bool acceptHubWithoutHello = false;
    bool acceptDeviceWithoutHello = false;

    std::string dccPassword;  // file only; empty = no password needed
    std::string uploadToken;  // file only; empty = certificate upload disabled

    std::uint16_t httpPort = kDefaultHttpPort;
    std::string httpBind = kDefaultHttpBind;
    bool httpTls = false;
    std::string httpTlsCert;  // empty = the hub's operational certificate
    std::string httpTlsKey;   // empty = the hub's private key

    std::string ipAddress;  // IPv4 address or adapter name to advertise
    bool adapterChosen = false;
    std::uint32_t adapterAddress = 0;
    std::uint32_t adapterMask = 0;

    std::string logFile;  // empty = no log file
    unsigned logMaxSizeMb = kDefaultLogMaxSizeMb;
    unsigned logMaxFiles = kDefaultLogMaxFiles;

    bool checkForUpdates = true;
    std::string updateBaseUrl;
    std::string stackVersion;
    std::string crlPath;
    std::string trustedIssuersPath;

    float analogInputValue = 21.5f;
    bool reloadRequested = false;
    std::optional<std::chrono::steady_clock::time_point> startTime;
};

// The process-wide settings.
HubSettings& Settings();

// Whole seconds since startTime on the steady clock; 0 before it is taken.
std::uint64_t UptimeSeconds();

}  // namespace ZyrSc
