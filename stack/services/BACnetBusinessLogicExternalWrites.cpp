// BACnetBusinessLogic: writes to properties of other devices, addressed
// through the device address binding table and kept there until the target
// device is bound.

#include "stack/app/BACnetClientPeer.h"
#include "stack/datatypes/BACnetAddress.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/db/DABTable.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetWritePropertyRequest.h"
#include "stack/services/BACnetBusinessLogic.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

// Whether `value`, truncated, is a number of type T.
template <typename T>
bool TruncatesInto(double value) {
    if (!std::isfinite(value)) {
        return false;
    }
    const double truncated = std::trunc(value);
    return truncated >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
           truncated <= static_cast<double>(std::numeric_limits<T>::max());
}

// Whether a datatype of an external write can stand for `number`: NULL,
// BOOLEAN and Double always; Unsigned, Enumerated and Signed when the
// truncated number is in their range; REAL when it fits a float.
bool IsWritableNumber(std::uint8_t datatype, double number) {
    switch (datatype) {
        case BACnetStackDatatype::kNull:
        case BACnetStackDatatype::kBoolean:
        case BACnetStackDatatype::kDouble:
            return true;
        case BACnetStackDatatype::kUnsignedInteger:
        case BACnetStackDatatype::kEnumerated:
            return TruncatesInto<std::uint32_t>(number);
        case BACnetStackDatatype::kSignedInteger:
            return TruncatesInto<std::int32_t>(number);
        case BACnetStackDatatype::kReal:
            return !std::isfinite(number) ||
                   std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max());
        default:
            return false;
    }
}

// The value of a writable number in its datatype; null when memory runs out.
BACnetObjectBase* ValueFromNumber(std::uint8_t datatype, double number) {
    switch (datatype) {
        case BACnetStackDatatype::kNull:
            return new (std::nothrow) BACnetPrimitiveNULL();
        case BACnetStackDatatype::kBoolean:
            return new (std::nothrow) BACnetPrimitiveBOOL(number != 0.0);
        case BACnetStackDatatype::kUnsignedInteger:
            return new (std::nothrow) BACnetPrimitiveUINT(static_cast<std::uint32_t>(number));
        case BACnetStackDatatype::kSignedInteger:
            return new (std::nothrow) BACnetPrimitiveINT(static_cast<std::int32_t>(number));
        case BACnetStackDatatype::kReal:
            return new (std::nothrow) BACnetPrimitiveREAL(static_cast<float>(number));
        case BACnetStackDatatype::kEnumerated:
            return new (std::nothrow) BACnetPrimitiveENUM(static_cast<std::uint32_t>(number));
        default:
            return new (std::nothrow) BACnetPrimitiveDOUBLE(number);
    }
}

}  // namespace

bool BACnetBusinessLogic::SendExternalWriteProperty(BACnetDeviceStackInterface* stackInterface, BACnetDBDevice* device,
                                                    std::uint32_t targetDeviceInstance, std::uint32_t objectIdentifier,
                                                    std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                    std::uint32_t arrayIndex, std::uint8_t priority,
                                                    std::uint8_t datatype, double value, bool keepPending) {
    if (stackInterface == nullptr || device == nullptr) {
        BACNET_LOG_ERROR("SendExternalWriteProperty: interface=[%p] device=[%p] NULL",
                         static_cast<const void*>(stackInterface), static_cast<const void*>(device));
        return false;
    }
    DABTable& table = device->GetAddressBindingTable();
    BACnetAddress address;
    const std::uint8_t* connectionString = nullptr;
    std::uint8_t connectionStringLength = 0;
    std::uint32_t networkPortInstance = 0;
    if (!table.Lookup(targetDeviceInstance, &address, nullptr, &connectionString, &connectionStringLength,
                      &networkPortInstance)) {
        DABTable::PendingWrite write;
        write.deviceInstance = targetDeviceInstance;
        write.objectIdentifier = objectIdentifier;
        write.propertyIdentifier = propertyIdentifier;
        write.useArrayIndex = useArrayIndex;
        write.arrayIndex = arrayIndex;
        write.priority = priority;
        write.datatype = datatype;
        write.value = value;
        if (keepPending && table.RememberPendingWrite(write)) {
            BACNET_LOG_FYI(
                "SendExternalWriteProperty: device instance=[%u] not resolved in DAB - the write is kept "
                "until it binds",
                targetDeviceInstance);
        } else {
            BACNET_LOG_FYI(
                "SendExternalWriteProperty: device instance=[%u] not resolved in DAB - skipping the "
                "external write",
                targetDeviceInstance);
        }
        return false;
    }
    if (connectionString == nullptr || connectionStringLength == 0) {
        BACNET_LOG_ERROR(
            "SendExternalWriteProperty: DAB resolved instance=[%u] but the entry has an empty connection "
            "string",
            targetDeviceInstance);
        return false;
    }
    if (!IsWritableNumber(datatype, value)) {
        BACNET_LOG_ERROR("SendExternalWriteProperty: unsupported datatype=[%u] or negative-unsigned value",
                         unsigned{datatype});
        return false;
    }
    BACnetObjectBase* number = ValueFromNumber(datatype, value);
    if (number == nullptr) {
        BACNET_LOG_ERROR("SendExternalWriteProperty: failed to allocate BACnetWritePropertyRequest");
        return false;
    }
    const BACnetAbstractSyntaxType written(number);
    const BACnetObjectIdentifier object(objectIdentifier);
    std::unique_ptr<BACnetWritePropertyRequest> request(new (std::nothrow) BACnetWritePropertyRequest(
        object.GetObjectType(), object.GetObjectInstance(), propertyIdentifier, &written, useArrayIndex, arrayIndex,
        true, priority));
    if (request == nullptr) {
        BACNET_LOG_ERROR("SendExternalWriteProperty: failed to allocate BACnetWritePropertyRequest");
        return false;
    }
    if (!request->IsValid()) {
        return false;
    }
    const BACnetClientPeer peer{connectionString,           connectionStringLength,  networkPortInstance,
                                address.GetNetworkNumber(), address.GetMacAddress(), address.GetMacAddressLength()};
    BACnetConfirmedServiceRequest* handed = request.release();
    const bool sent = stackInterface->SendConfirmedRequest(nullptr, &handed, peer, false, 0);
    // Still this call's unless the request took it.
    delete handed;
    return sent;
}

std::uint32_t BACnetBusinessLogic::SendPendingExternalWrites(BACnetDeviceStackInterface* stackInterface,
                                                             BACnetDBDevice* device, std::uint32_t deviceInstance) {
    if (stackInterface == nullptr || device == nullptr) {
        return 0;
    }
    std::uint32_t sent = 0;
    for (const DABTable::PendingWrite& write : device->GetAddressBindingTable().TakePendingWrites(deviceInstance)) {
        if (SendExternalWriteProperty(stackInterface, device, write.deviceInstance, write.objectIdentifier,
                                      write.propertyIdentifier, write.useArrayIndex, write.arrayIndex, write.priority,
                                      write.datatype, write.value, true)) {
            ++sent;
        }
    }
    return sent;
}

}  // namespace ZyrBACnetStack
