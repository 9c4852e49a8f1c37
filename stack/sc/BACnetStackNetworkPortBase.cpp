/*
 * Keeps the settings common to all network ports and guards the link between the network number
 * and its quality. A network number of 0 forces the quality to unknown, and a known quality is
 * refused while the number is 0, so callers must set the number first and the quality second. The
 * constructor follows that same order through the setters.
 */
#include "stack/sc/BACnetStackNetworkPortBase.h"

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

namespace {

constexpr std::uint16_t kBroadcastNetwork = 0xFFFF;
constexpr std::uint8_t kLastProprietaryReserved = 63;

}  // namespace

BACnetStackNetworkPortBase::BACnetStackNetworkPortBase(std::uint8_t networkType, std::uint8_t protocolLevel,
                                                       std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                                       std::uint32_t referencePort) {
    if (!SetNetworkType(networkType)) {
        BACNET_LOG_ERROR("failed to set network type");
        return;
    }
    protocolLevel_ = protocolLevel;
    referencePort_ = referencePort;
    if (!SetNetworkNumber(networkNumber)) {
        BACNET_LOG_ERROR("failed to set network number");
        return;
    }
    // With number 0 the quality is already unknown, so the argument is skipped rather than refused
    // with a log entry.
    if (networkNumber != 0 && !SetNetworkNumberQuality(networkNumberQuality)) {
        BACNET_LOG_ERROR("failed to set network number quality");
    }
}

// Assigns only the base part of a derived port; derived classes override this to restore their own
// fields.
void BACnetStackNetworkPortBase::Reset() {
    *this = BACnetStackNetworkPortBase();
}

bool BACnetStackNetworkPortBase::SetNetworkType(std::uint8_t networkType) {
    if (networkType > kLastNetworkType) {
        // Both ranges are refused and only the text differs: 40 is logged as reserved, 100 as
        // proprietary.
        BACNET_LOG_ERROR("%s",
                         networkType <= kLastProprietaryReserved
                             ? "values between 12 and 63 are reserved for use by Ashrae"
                             : "values between 64 and 255 are for vendor proprietary");
        return false;
    }
    networkType_ = networkType;
    return true;
}

bool BACnetStackNetworkPortBase::SetNetworkNumber(std::uint16_t networkNumber) {
    if (networkNumber == kBroadcastNetwork) {
        BACNET_LOG_ERROR("invalid networkNumber, cannot be the broadcast value 65535");
        return false;
    }
    networkNumber_ = networkNumber;
    // A later non-zero number does not bring the quality back: after configured 5, then 0, then 7,
    // it stays unknown until set again.
    if (networkNumber == 0) {
        networkNumberQuality_ = BACnetNetworkNumberQuality::kUnknown;
    }
    return true;
}

bool BACnetStackNetworkPortBase::SetNetworkNumberQuality(std::uint8_t networkNumberQuality) {
    if (networkNumberQuality > BACnetNetworkNumberQuality::kConfigured) {
        BACNET_LOG_ERROR("invalid networkNumberQuality");
        return false;
    }
    // Checked against the stored number, so the result depends on SetNetworkNumber having run
    // before.
    if (networkNumberQuality != BACnetNetworkNumberQuality::kUnknown && networkNumber_ == 0) {
        BACNET_LOG_ERROR("networkNumberQuality cannot be non-unknown while networkNumber is 0");
        return false;
    }
    networkNumberQuality_ = networkNumberQuality;
    return true;
}

}  // namespace ZyrBACnetStack
