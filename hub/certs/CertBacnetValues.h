#pragma once

#include <cstdint>

#include "stack/api/BACnetStackConstants.h"

// The BACnet values the certificate callbacks (and the hub's other stack
// callbacks) answer with and act on, by the identifiers of the stack's
// enumeration tables: one namespace a table (BACnetErrorCode::kFileFull,
// BACnetNetworkPortCommand::kGenerateCsrFile).
namespace ZyrSc::CertBacnet {

#define BACNET_ENUMERATION_BEGIN(Class) namespace Class {
#define BACNET_ENUM_VALUE(identifier, value, name) inline constexpr std::uint32_t identifier = value;
#define BACNET_ENUM_WITHDRAWN(identifier, value, name) inline constexpr std::uint32_t identifier = value;
#define BACNET_ENUMERATION_END(Class) }
#include "stack/enums/BACnetEngineeringUnits.def"
#include "stack/enums/BACnetErrorEnumerations.def"
#include "stack/enums/BACnetNetworkEnumerations.def"
#include "stack/enums/BACnetObjectType.def"
#include "stack/enums/BACnetPropertyIdentifier.def"
#undef BACNET_ENUMERATION_END
#undef BACNET_ENUM_WITHDRAWN
#undef BACNET_ENUM_VALUE
#undef BACNET_ENUMERATION_BEGIN

// The error codes of the certificate callbacks.
inline constexpr std::uint32_t kErrorInvalidFileStartPosition = BACnetErrorCode::kInvalidFileStartPosition;
inline constexpr std::uint32_t kErrorPasswordFailure = BACnetErrorCode::kPasswordFailure;
inline constexpr std::uint32_t kErrorValueOutOfRange = BACnetErrorCode::kValueOutOfRange;
inline constexpr std::uint32_t kErrorOptionalFunctionalityNotSupported =
    BACnetErrorCode::kOptionalFunctionalityNotSupported;
inline constexpr std::uint32_t kErrorInvalidConfigurationData = BACnetErrorCode::kInvalidConfigurationData;
inline constexpr std::uint32_t kErrorFileFull = BACnetErrorCode::kFileFull;
inline constexpr std::uint32_t kErrorFileAccessDenied = BACnetErrorCode::kFileAccessDenied;
inline constexpr std::uint32_t kErrorWriteAccessDenied = BACnetErrorCode::kWriteAccessDenied;
// What a callback's error code is preset to: no error.
inline constexpr std::uint32_t kErrorNone = ZyrBACnetStack::BACnetStackConstants::kErrorCodeSuccess;

inline constexpr std::uint16_t kObjectTypeFile = static_cast<std::uint16_t>(BACnetObjectType::kFile);
inline constexpr std::uint32_t kPropertyFileSize = BACnetPropertyIdentifier::kFileSize;
inline constexpr std::uint32_t kReinitializeWarmstart = BACnetReinitializedStateOfDevice::kWarmstart;
inline constexpr std::uint32_t kReinitializeActivateChanges = BACnetReinitializedStateOfDevice::kActivateChanges;
inline constexpr std::uint32_t kCommandDiscardChanges = BACnetNetworkPortCommand::kDiscardChanges;
inline constexpr std::uint32_t kCommandGenerateCsrFile = BACnetNetworkPortCommand::kGenerateCsrFile;
inline constexpr std::uint32_t kCommandRestartPort = BACnetNetworkPortCommand::kRestartPort;

// The hub's BACnet/SC Network Port and its certificate File objects.
inline constexpr std::uint32_t kScNetworkPort = 2;
inline constexpr std::uint32_t kFileOperational = 1;
inline constexpr std::uint32_t kFileSigningRequest = 2;
inline constexpr std::uint32_t kFileIssuer1 = 3;
inline constexpr std::uint32_t kFileIssuer2 = 4;

}  // namespace ZyrSc::CertBacnet
