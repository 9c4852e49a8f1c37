#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common/HelperLibrary.h"
#include "hub/log/LogFileWriter.h"
#include "stack/api/BACnetStackConstants.h"

namespace ZyrSc {

// Fixed values of the program.
inline constexpr const char* kProductName = "Brenvik BACnet SC Hub";
// The program's file name (without ".exe" on Windows, which runs it so too).
inline constexpr const char* kProgramName = "bacnet-sc-hub";
inline constexpr const char* kProductVersion = "1.1.1";
inline constexpr std::uint32_t kVendorIdentifier = 1313;
inline constexpr std::uint32_t kDefaultDeviceInstance = 260001;
// The maker's addresses, which the Device object's Description, the pages
// and the feedback answers name.
inline constexpr const char* kSupportAddress = "support@brenvik.com";
inline constexpr const char* kSalesAddress = "sales@brenvik.com";

// Limits and defaults of the settings.
inline constexpr std::size_t kMaximumDeviceNameBytes = 128;
inline constexpr std::size_t kMaximumDccPasswordBytes = 20;
inline constexpr std::uint16_t kDefaultScPort = 4443;
inline constexpr std::uint16_t kDefaultMaxHubConnections = 4;
inline constexpr std::uint16_t kDefaultMaxConnectionsPerCertificate = 0;  // no limit
inline constexpr std::uint16_t kDefaultRateLimitPerAddress = 10;
inline constexpr std::uint16_t kDefaultRateLimitTotal = 50;
inline constexpr std::uint32_t kMaximumIoThreads = 8;
inline constexpr std::uint16_t kDefaultHttpPort = 8080;
inline constexpr const char* kDefaultHttpBind = "127.0.0.1";
inline constexpr const char* kDefaultCertDir = "./certs";
inline constexpr unsigned kDefaultLogMaxSizeMb = 10;
inline constexpr unsigned kMaximumLogMaxSizeMb = 4096;
inline constexpr unsigned kDefaultLogMaxFiles = 5;
inline constexpr unsigned kMaximumLogMaxFiles = LogFileWriter::kMostFilesEverKept;
inline constexpr std::uint32_t kDefaultCovMultipleMaxReferences =
    ZyrBACnetStack::BACnetStackConstants::kDefaultCOVMultipleReferenceLimit;
// A bound on what the subscriptions of peers hold in memory, each reference
// with its last value and a few changes waiting to be sent.
inline constexpr std::uint32_t kMaximumCovMultipleMaxReferences = 100000;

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

    // The values of the options, one member for each setting row of
    // hub/runtime/HubOptions.def.
#define ZYR_HUB_SETTING(Id, CommandLine, FileKey, Kind, Check, Type, Field, Minimum, Maximum, Member, Default, Value, \
                        Group, Layout, Help)                                                                          \
    Type Member = Default;
#include "hub/runtime/HubOptions.def"

    std::string acceptUri;  // derived: wss://0.0.0.0:<scPort>/
    // Derived: how a one-shot certificate command is started for this hub
    // (CertificateCommand), as the set-up guide shows it.
    std::string certificateCommand;
    bool adapterChosen = false;
    // The advertised adapter's address and mask, first octet in the top byte.
    std::uint32_t adapterAddress = 0;
    std::uint32_t adapterMask = 0;

    std::string updateBaseUrl;
    std::string stackVersion;
    std::string crlPath;
    std::string trustedIssuersPath;
    // Derived: the web server's share of the open-file limit (ReserveOpenFiles); 0: its most.
    std::size_t httpMaxConnections = 0;

    float analogInputValue = 21.5f;
    bool reloadRequested = false;
    std::optional<std::chrono::steady_clock::time_point> startTime;
};

// The process-wide settings.
HubSettings& Settings();

// Whole seconds since startTime on the steady clock; 0 before it is taken.
std::uint64_t UptimeSeconds();

}  // namespace ZyrSc
