/*
 * Adds the BACnet/IP mode to the common network port. A property read is answered here for the
 * mode and passed to the base class for everything else, so the two classes together form one
 * lookup chain.
 */
#include "stack/sc/BACnetStackNetworkPortIpv4.h"

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <new>

namespace ZyrBACnetStack {

BACnetStackNetworkPortIpv4::BACnetStackNetworkPortIpv4(std::uint8_t protocolLevel, std::uint8_t bacnetIpMode,
                                                       std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                                       std::uint32_t referencePort)
    : BACnetStackNetworkPortBase(BACnetNetworkType::kIpv4, protocolLevel, networkNumber, networkNumberQuality,
                                 referencePort) {
    // The base constructor has finished by now. The mode is stored even if the base refused one of
    // its settings, as a constructor that logs and returns does not stop the derived one.
    if (!SetBacnetIpMode(bacnetIpMode)) {
        BACNET_LOG_ERROR("failed to set bacnetIpMode");
    }
}

bool BACnetStackNetworkPortIpv4::GetNetworkPortProperty(std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                        std::uint32_t arrayIndex,
                                                        BACnetStackErrorContainer* errorContainer,
                                                        BACnetAbstractSyntaxType* value) const {
    if (value == nullptr) {
        BACNET_LOG_ERROR("AbstractSyntaxType to store the value does not exist");
        return false;
    }
    // The value is built anew for each read from the stored mode; allocation does not throw, so a
    // lack of memory yields a null pointer here instead of an exception.
    if (propertyIdentifier == BACnetPropertyIdentifier::kBacnetIpMode) {
        return value->InsertEncodedObjectAndCleanUpMemory(new (std::nothrow) BACnetPrimitiveENUM(bacnetIpMode_));
    }
    // The error container is handed on, so the base can report on properties that this class does
    // not handle.
    return BACnetStackNetworkPortBase::GetNetworkPortProperty(propertyIdentifier, useArrayIndex, arrayIndex,
                                                              errorContainer, value);
}

void BACnetStackNetworkPortIpv4::Reset() {
    // The mode is private to this class, so the base reset cannot reach it.
    bacnetIpMode_ = BACnetIPMode::kNormal;
    BACnetStackNetworkPortBase::Reset();
}

bool BACnetStackNetworkPortIpv4::SetBacnetIpMode(std::uint8_t mode) {
    // The bbmd mode is the highest, so 3 is refused and the earlier mode stays.
    if (mode > BACnetIPMode::kBbmd) {
        BACNET_LOG_ERROR("invalide bacnetIpMode value");
        return false;
    }
    bacnetIpMode_ = mode;
    return true;
}

}  // namespace ZyrBACnetStack
