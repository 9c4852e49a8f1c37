#pragma once

#include <cstdint>

#include "stack/api/BACnetStackConstants.h"

// The BACnet values the certificate callbacks answer with and act on; each
// is the value of its name in the stack's enumeration tables (stack/enums).
namespace ZyrSc::CertBacnet {

// BACnetErrorCode.
inline constexpr std::uint32_t kErrorInvalidFileStartPosition = 11;   // invalidFileStartPosition
inline constexpr std::uint32_t kErrorPasswordFailure = 26;            // passwordFailure
inline constexpr std::uint32_t kErrorValueOutOfRange = 37;            // valueOutOfRange
inline constexpr std::uint32_t kErrorOptionalFunctionalityNotSupported = 45;  // optionalFunctionalityNotSupported
inline constexpr std::uint32_t kErrorInvalidConfigurationData = 46;   // invalidConfigurationData
inline constexpr std::uint32_t kErrorFileFull = 128;                  // fileFull
// What a callback's error code is preset to: no error.
inline constexpr std::uint32_t kErrorNone = ZyrBACnetStack::BACnetStackConstants::kErrorCodeSuccess;

// BACnetObjectType and BACnetPropertyIdentifier.
inline constexpr std::uint16_t kObjectTypeFile = 10;      // file
inline constexpr std::uint32_t kPropertyFileSize = 42;    // fileSize

// BACnetReinitializedStateOfDevice.
inline constexpr std::uint32_t kReinitializeWarmstart = 1;        // warmstart
inline constexpr std::uint32_t kReinitializeActivateChanges = 7;  // activateChanges

// BACnetNetworkPortCommand.
inline constexpr std::uint32_t kCommandDiscardChanges = 1;   // discardChanges
inline constexpr std::uint32_t kCommandGenerateCsrFile = 9;  // generateCsrFile

// The hub's BACnet/SC Network Port and its certificate File objects.
inline constexpr std::uint32_t kScNetworkPort = 2;
inline constexpr std::uint32_t kFileOperational = 1;
inline constexpr std::uint32_t kFileSigningRequest = 2;
inline constexpr std::uint32_t kFileIssuer1 = 3;
inline constexpr std::uint32_t kFileIssuer2 = 4;

}  // namespace ZyrSc::CertBacnet
