/*
 * Holds the properties common to network ports and serves them as BACnet property reads and
 * writes. The setters keep the fields consistent with each other: a physical protocol level goes
 * only with the reference port 4194303, and a network number of 0 only with the quality unknown.
 * Property writes are unpacked to a number and passed through those same setters. A pending
 * network number is kept beside the active one until ApplyPendingNetworkNumber takes it over or it
 * is cleared, and reads show the pending one meanwhile.
 */
#include "stack/network/BACnetStackNetworkPortBase.h"

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint16_t kBroadcastNetwork = 0xFFFF;
// Only selects the log text in SetNetworkType; types on both sides of it are refused.
constexpr std::uint8_t kLastProprietaryReserved = 63;

// The Unsigned or ENUMERATED value a write carries, or none.
bool ExtractUnsigned(const BACnetAbstractSyntaxType& value, std::uint8_t datatype, std::uint32_t& out) {
    // Gives the decoder a place for a value it has to decode first. The number is copied out
    // before this object goes out of scope.
    BACnetAbstractSyntaxType scratch;
    const BACnetObjectBase* object = value.GetOrDecodePrimitiveByDatatype(datatype, &scratch);
    if (object == nullptr) {
        return false;
    }
    // Any datatype other than Unsigned is read as an enumeration, so callers may pass just these
    // two. The table in SetNetworkPortProperty keeps to that.
    if (datatype == BACnetStackDatatype::kUnsignedInteger) {
        out = static_cast<const BACnetPrimitiveUINT*>(object)->GetValue();
    } else {
        out = static_cast<const BACnetPrimitiveENUM*>(object)->GetValue();
    }
    return true;
}

}  // namespace

// The first setter that refuses its value ends the construction, and the setters after it are not
// run. A constructor has no result, so the log is the only sign of this. The network number has to
// come before its quality, because a quality other than unknown is refused while the number is 0.
BACnetStackNetworkPortBase::BACnetStackNetworkPortBase(std::uint8_t networkType, std::uint8_t protocolLevel,
                                                       std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                                       std::uint32_t referencePort) {
    if (!SetNetworkType(networkType)) {
        BACNET_LOG_ERROR("failed to set network type");
        return;
    }
    if (!SetProtocolLevel(protocolLevel)) {
        BACNET_LOG_ERROR("failed to set protocol level");
        return;
    }
    if (!SetReferencePort(referencePort)) {
        BACNET_LOG_ERROR("failed to set reference port");
        return;
    }
    if (!SetNetworkNumber(networkNumber)) {
        BACNET_LOG_ERROR("failed to set network number");
        return;
    }
    // With the number 0 the quality passed in is ignored instead of being reported as an error, as
    // SetNetworkNumber has already made it unknown.
    if (networkNumber != 0 && !SetNetworkNumberQuality(networkNumberQuality)) {
        BACNET_LOG_ERROR("failed to set network number quality");
    }
}

void BACnetStackNetworkPortBase::Reset() {
    ResetBase();
}

void BACnetStackNetworkPortBase::ResetBase() {
    networkType_ = 0;
    protocolLevel_ = 0;
    // While this is false, SetReferencePort does not apply the rule for physical ports, so the
    // level 0 written above does not count as a choice.
    protocolLevelSet_ = false;
    referencePort_ = kReferencePortNotSet;
    networkNumber_ = 0;
    networkNumberQuality_ = BACnetNetworkNumberQuality::kUnknown;
    routingTable_.clear();
    pendingNetworkNumberPresent_ = false;
    pendingNetworkNumber_ = 0;
}

bool BACnetStackNetworkPortBase::SetNetworkType(std::uint8_t networkType) {
    // Type 20 logs the text on reserved values and type 100 the one on proprietary values, but
    // both are refused and the current type stays.
    if (networkType > kLastNetworkType) {
        BACNET_LOG_ERROR("%s", networkType <= kLastProprietaryReserved
                                   ? "values between 12 and 63 are reserved for use by Ashrae"
                                   : "values between 64 and 255 are for vendor proprietary");
        return false;
    }
    networkType_ = networkType;
    return true;
}

bool BACnetStackNetworkPortBase::SetProtocolLevel(std::uint8_t protocolLevel) {
    if (protocolLevel > BACnetProtocolLevel::kNonBacnetApplication) {
        BACNET_LOG_ERROR("invalid protocolLevel value");
        return false;
    }
    // The rule is checked here and in SetReferencePort, so it holds whichever of the two is set
    // first. A reference port not yet set does not conflict. To make a port physical that refers
    // to another one, set the reference port to 4194303 first.
    if (protocolLevel == BACnetProtocolLevel::kPhysical && referencePort_ != kReferencePortNotSet &&
        referencePort_ != kNoReferencePort) {
        BACNET_LOG_ERROR("protocolLevel=physical requires referencePort=4194303, but referencePort is already set to "
                         "a different value");
        return false;
    }
    protocolLevel_ = protocolLevel;
    protocolLevelSet_ = true;
    return true;
}

bool BACnetStackNetworkPortBase::SetReferencePort(std::uint32_t referencePort) {
    // The flag is tested as well as the level, since the level has a value even before anyone has
    // set it.
    if (protocolLevelSet_ && protocolLevel_ == BACnetProtocolLevel::kPhysical && referencePort != kNoReferencePort) {
        BACNET_LOG_ERROR("protocolLevel=physical requires referencePort=4194303");
        return false;
    }
    referencePort_ = referencePort;
    return true;
}

bool BACnetStackNetworkPortBase::SetNetworkNumber(std::uint16_t networkNumber) {
    if (networkNumber == kBroadcastNetwork) {
        BACNET_LOG_ERROR("invalid networkNumber, cannot be the broadcast value 65535");
        return false;
    }
    networkNumber_ = networkNumber;
    // Going to 0 also drops the quality, which keeps the pair valid. Going to another number
    // leaves the quality as it is, so a caller that learns or configures a number sets the quality
    // afterwards.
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
    // The counterpart of the reset in SetNetworkNumber: together they prevent a known quality for
    // an unknown number.
    if (networkNumberQuality != BACnetNetworkNumberQuality::kUnknown && networkNumber_ == 0) {
        BACNET_LOG_ERROR("networkNumberQuality cannot be non-unknown while networkNumber is 0");
        return false;
    }
    networkNumberQuality_ = networkNumberQuality;
    return true;
}

// Leaves the active number and its quality alone. 0 is accepted and counts as a pending change,
// which is why a separate flag records the presence. A second call replaces the first value.
bool BACnetStackNetworkPortBase::SetPendingNetworkNumber(std::uint16_t networkNumber) {
    if (networkNumber == kBroadcastNetwork) {
        BACNET_LOG_ERROR("invalid pending networkNumber, cannot be the broadcast value 65535");
        return false;
    }
    pendingNetworkNumber_ = networkNumber;
    pendingNetworkNumberPresent_ = true;
    return true;
}

// False means that nothing was pending, not that a value was refused. The range needs no test
// here, as SetPendingNetworkNumber has already turned 65535 away.
bool BACnetStackNetworkPortBase::ApplyPendingNetworkNumber() {
    if (!pendingNetworkNumberPresent_) {
        return false;
    }
    networkNumber_ = pendingNetworkNumber_;
    // A pending 5 becomes number 5 with the quality configured; a pending 0 becomes number 0 with
    // the quality unknown.
    networkNumberQuality_ =
        networkNumber_ != 0 ? BACnetNetworkNumberQuality::kConfigured : BACnetNetworkNumberQuality::kUnknown;
    // Comes last because it wipes the value that was just read.
    ClearPendingNetworkNumber();
    return true;
}

void BACnetStackNetworkPortBase::ClearPendingNetworkNumber() {
    pendingNetworkNumberPresent_ = false;
    pendingNetworkNumber_ = 0;
}

bool BACnetStackNetworkPortBase::SetRoutingTable(const std::vector<BACnetRouterEntry>& entries) {
    // Handing in the port's own table changes nothing.
    if (&entries != &routingTable_) {
        routingTable_ = entries;
    }
    return true;
}

// The container is optional; without one the failure shows only in the caller's result and the
// log.
void BACnetStackNetworkPortBase::RecordOutOfMemory(BACnetStackErrorContainer* errorContainer) {
    if (errorContainer != nullptr) {
        errorContainer->SetError(BACnetErrorClass::kResources, BACnetErrorCode::kOutOfMemory);
    }
}

// Takes the result of a non-throwing new directly, so a null object is an expected input and
// reported as out of memory. On a failed insertion the object is not deleted here; it is left to
// the insert call to dispose of.
bool BACnetStackNetworkPortBase::AppendEncoded(BACnetAbstractSyntaxType* value, BACnetObjectBase* object,
                                               BACnetStackErrorContainer* errorContainer, BACnetLogSite site,
                                               const char* name, const char* suffix) {
    if (object != nullptr && value->InsertEncodedObjectAndCleanUpMemory(object)) {
        return true;
    }
    BACNET_LOG_ERROR_AT(site, "Out of memory building %s%s", name, suffix);
    RecordOutOfMemory(errorContainer);
    return false;
}

bool BACnetStackNetworkPortBase::AppendOwned(BACnetAbstractSyntaxType* value, BACnetObjectBase* object,
                                             BACnetStackErrorContainer* errorContainer, BACnetLogSite site,
                                             const char* name, const char* suffix) {
    if (object != nullptr && value->InsertObjectAndTakeOwnership(object)) {
        return true;
    }
    // The list has not taken the object over on this path, so it is freed here. Deleting null has
    // no effect, which covers a failed allocation too.
    delete object;
    BACNET_LOG_ERROR_AT(site, "Out of memory building %s%s", name, suffix);
    RecordOutOfMemory(errorContainer);
    return false;
}

bool BACnetStackNetworkPortBase::GetNetworkPortProperty(std::uint32_t propertyIdentifier, bool /*useArrayIndex*/,
                                                        std::uint32_t /*arrayIndex*/,
                                                        BACnetStackErrorContainer* errorContainer,
                                                        BACnetAbstractSyntaxType* value) const {
    if (value == nullptr) {
        BACNET_LOG_ERROR("AbstractSyntaxType to store the value does not exist");
        return false;
    }
    // Taken here and handed to the helper, so its messages name this method as their place.
    const BACnetLogSite site = BACNET_LOG_SITE;
    switch (propertyIdentifier) {
        // Only a pending network number counts as a pending change in this class.
        case BACnetPropertyIdentifier::kChangesPending:
            return AppendEncoded(value, new (std::nothrow) BACnetPrimitiveBOOL(pendingNetworkNumberPresent_),
                                 errorContainer, site, "changesPending");
        // No command is stored here, so the answer is always idle.
        case BACnetPropertyIdentifier::kCommand:
            return AppendEncoded(value, new (std::nothrow) BACnetPrimitiveENUM(BACnetNetworkPortCommand::kIdle),
                                 errorContainer, site, "command");
        case BACnetPropertyIdentifier::kNetworkNumber:
            // A reader sees its change before it is applied: with 5 active and 7 pending this
            // gives 7 and changesPending is true. GetNetworkPortProperty still gives the quality
            // that belongs to the active number.
            return AppendEncoded(value,
                                 new (std::nothrow) BACnetPrimitiveUINT(pendingNetworkNumberPresent_
                                                                            ? pendingNetworkNumber_
                                                                            : networkNumber_),
                                 errorContainer, site, "networkNumber");
        case BACnetPropertyIdentifier::kNetworkNumberQuality:
            return AppendEncoded(value, new (std::nothrow) BACnetPrimitiveENUM(networkNumberQuality_), errorContainer,
                                 site, "networkNumberQuality");
        case BACnetPropertyIdentifier::kNetworkType:
            return AppendEncoded(value, new (std::nothrow) BACnetPrimitiveENUM(networkType_), errorContainer, site,
                                 "networkType");
        case BACnetPropertyIdentifier::kProtocolLevel:
            return AppendEncoded(value, new (std::nothrow) BACnetPrimitiveENUM(protocolLevel_), errorContainer, site,
                                 "protocolLevel");
        case BACnetPropertyIdentifier::kReferencePort:
            return AppendEncoded(value, new (std::nothrow) BACnetPrimitiveUINT(referencePort_), errorContainer, site,
                                 "referencePort");
        case BACnetPropertyIdentifier::kRoutingTable:
            for (const BACnetRouterEntry& entry : routingTable_) {
                // The value takes ownership of what it is given, so each entry is cloned and the
                // table keeps its own.
                auto* copy = new (std::nothrow) BACnetRouterEntry(entry);
                if (copy == nullptr || !value->InsertObjectAndTakeOwnership(copy)) {
                    delete copy;
                    BACNET_LOG_ERROR("failed to clone/insert a routingTable entry");
                    return false;
                }
            }
            // An empty table inserts nothing, so the value is marked valid explicitly; an empty
            // list is a proper answer and not a failure.
            value->SetValid(true);
            return true;
        // Nothing is logged for an unknown property, so the caller can tell it only by the false
        // result.
        default: return false;
    }
}

bool BACnetStackNetworkPortBase::SetNetworkPortProperty(std::uint32_t propertyIdentifier, bool /*useArrayIndex*/,
                                                        std::uint32_t /*arrayIndex*/,
                                                        const BACnetAbstractSyntaxType* value) {
    if (value == nullptr) {
        BACNET_LOG_ERROR("value does not exist");
        return false;
    }
    if (!value->IsValid()) {
        BACNET_LOG_ERROR("value is not valid");
        return false;
    }
    struct Write {
        std::uint32_t property;
        std::uint8_t datatype;
        const char* name;
    };
    // The table is the list of writable properties and of the datatype each must arrive in. A
    // property that is readable but not listed, such as the routing table, is refused below. A new
    // entry also needs its own case in the last switch, or it would be written to the reference
    // port.
    static constexpr Write kWrites[] = {
        {BACnetPropertyIdentifier::kNetworkNumber, BACnetStackDatatype::kUnsignedInteger, "networkNumber"},
        {BACnetPropertyIdentifier::kNetworkNumberQuality, BACnetStackDatatype::kEnumerated, "networkNumberQuality"},
        {BACnetPropertyIdentifier::kNetworkType, BACnetStackDatatype::kEnumerated, "networkType"},
        {BACnetPropertyIdentifier::kProtocolLevel, BACnetStackDatatype::kEnumerated, "protocolLevel"},
        {BACnetPropertyIdentifier::kReferencePort, BACnetStackDatatype::kUnsignedInteger, "referencePort"},
    };
    const Write* write = nullptr;
    for (const Write& candidate : kWrites) {
        if (candidate.property == propertyIdentifier) {
            write = &candidate;
        }
    }
    if (write == nullptr) {
        return false;
    }
    std::uint32_t number = 0;
    if (!ExtractUnsigned(*value, write->datatype, number)) {
        BACNET_LOG_ERROR("failed to extract the %s from the AbstractSyntaxType value", write->name);
        return false;
    }
    // A number wider than its field goes to the setter as a value it
    // refuses, never cut down to another number.
    const auto narrow = [number](std::uint32_t limit) { return number <= limit; };
    // Network number 65541 cut to 16 bits would be stored as 5. It is replaced by 65535 instead,
    // which SetNetworkNumber refuses. The one-octet fields use 255 in the same way.
    switch (propertyIdentifier) {
        case BACnetPropertyIdentifier::kNetworkNumber:
            // Changes the active number at once, without going through the pending one.
            return narrow(0xFFFF) ? SetNetworkNumber(static_cast<std::uint16_t>(number))
                                  : SetNetworkNumber(kBroadcastNetwork);
        case BACnetPropertyIdentifier::kNetworkNumberQuality:
            return SetNetworkNumberQuality(narrow(0xFF) ? static_cast<std::uint8_t>(number) : 0xFF);
        case BACnetPropertyIdentifier::kNetworkType:
            return SetNetworkType(narrow(0xFF) ? static_cast<std::uint8_t>(number) : 0xFF);
        case BACnetPropertyIdentifier::kProtocolLevel:
            return SetProtocolLevel(narrow(0xFF) ? static_cast<std::uint8_t>(number) : 0xFF);
        // Only the reference port gets here, as the table has filtered out the rest. Its field
        // takes all 32 bits, so no narrowing is needed.
        default: return SetReferencePort(number);
    }
}

}  // namespace ZyrBACnetStack
