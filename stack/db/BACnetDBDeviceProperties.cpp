// BACnetDBDevice: the property values the device itself answers for the
// application layer's reads and writes.

#include "stack/app/BACnetBusinessLogic.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <new>
#include <string_view>

namespace ZyrBACnetStack {

namespace {

// The Device object's values when the host gives none.
constexpr std::uint32_t kDefaultApduTimeoutMilliseconds = 10000;
constexpr std::uint32_t kDefaultMaxApduLengthAccepted = 1476;
constexpr std::uint32_t kDefaultNumberOfApduRetries = 0;

// The neutral Date: 1 January 1900, a Monday.
constexpr std::uint8_t kDefaultYear = 0;
constexpr std::uint8_t kDefaultMonth = 1;
constexpr std::uint8_t kDefaultDay = 1;
constexpr std::uint8_t kDefaultWeekday = 1;

BACnetObjectBase* NewDefaultDeviceProperty(std::uint32_t propertyIdentifier) {
    using Property = BACnetPropertyIdentifier;
    switch (propertyIdentifier) {
        case Property::kApduTimeout: return new (std::nothrow) BACnetPrimitiveUINT(kDefaultApduTimeoutMilliseconds);
        case Property::kMaxApduLengthAccepted:
            return new (std::nothrow) BACnetPrimitiveUINT(kDefaultMaxApduLengthAccepted);
        case Property::kNumberOfApduRetries: return new (std::nothrow) BACnetPrimitiveUINT(kDefaultNumberOfApduRetries);
        default: return nullptr;
    }
}

// The neutral value of a primitive datatype; null for any other.
BACnetObjectBase* NewDefaultDatatypeValue(std::uint8_t datatype) {
    namespace Datatype = BACnetStackDatatype;
    switch (datatype) {
        case Datatype::kNull: return new (std::nothrow) BACnetPrimitiveNULL();
        case Datatype::kBoolean: return new (std::nothrow) BACnetPrimitiveBOOL(false);
        case Datatype::kUnsignedInteger: return new (std::nothrow) BACnetPrimitiveUINT(0);
        case Datatype::kSignedInteger: return new (std::nothrow) BACnetPrimitiveINT(0);
        case Datatype::kReal: return new (std::nothrow) BACnetPrimitiveREAL(0.0F);
        case Datatype::kDouble: return new (std::nothrow) BACnetPrimitiveDOUBLE(0.0);
        case Datatype::kOctetString: return new (std::nothrow) BACnetPrimitiveOctSTRING(nullptr, 0);
        case Datatype::kCharacterString: return new (std::nothrow) BACnetPrimitiveCharSTRING(std::string_view());
        case Datatype::kBitString: return new (std::nothrow) BACnetPrimitiveBitSTRING(nullptr, 0);
        case Datatype::kEnumerated: return new (std::nothrow) BACnetPrimitiveENUM(0);
        case Datatype::kDate:
            return new (std::nothrow) BACnetPrimitiveDATE(kDefaultYear, kDefaultMonth, kDefaultDay, kDefaultWeekday);
        case Datatype::kTime: return new (std::nothrow) BACnetPrimitiveTIME(0, 0, 0, 0);
        default: return nullptr;
    }
}

}  // namespace

bool BACnetDBDevice::GetGeneratedPropertyValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                               bool useArrayIndex, std::uint32_t arrayIndex,
                                               BACnetStackCallbackTable* callbacks,
                                               BACnetStackErrorContainer* errorContainer,
                                               BACnetAbstractSyntaxType* value) {
    const char* missing = value == nullptr            ? "no place to store the value"
                          : callbacks == nullptr      ? "callback interface does not exist"
                          : errorContainer == nullptr ? "error container does not exist"
                                                      : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    if (propertyIdentifier != BACnetPropertyIdentifier::kPriorityArray) {
        return false;
    }
    if (useArrayIndex && arrayIndex > BACnetBusinessLogic::kPriorityCount) {
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidArrayIndex);
        return false;
    }
    if (!BACnetBusinessLogic::GetPriorityArray(this, objectIdentifier, useArrayIndex, arrayIndex, callbacks, value)) {
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueNotInitialized);
        return false;
    }
    return true;
}

bool BACnetDBDevice::SetGeneratedPropertyValue(std::uint16_t objectType, std::uint32_t objectInstance,
                                               std::uint32_t propertyIdentifier, bool useArrayIndex,
                                               std::uint32_t arrayIndex, std::uint8_t /*priority*/,
                                               const BACnetAbstractSyntaxType* value,
                                               BACnetStackCallbackTable* callbacks,
                                               BACnetStackErrorContainer* errorContainer,
                                               const BACnetValueSource* /*writeSource*/) {
    if (objectType == BACnetObjectType::kNetworkPort) {
        return SetNetworkPortProperty(objectInstance, propertyIdentifier, useArrayIndex, arrayIndex, value, callbacks,
                                      errorContainer);
    }
    return false;
}

bool BACnetDBDevice::GetDefaultPropertyValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                             std::uint8_t datatype, BACnetAbstractSyntaxType* value) const {
    if (value == nullptr) {
        BACNET_LOG_ERROR("abstract syntax type value does not exist");
        return false;
    }
    BACnetObjectBase* fill = nullptr;
    if ((objectIdentifier >> 22) == BACnetObjectType::kDevice) {
        fill = NewDefaultDeviceProperty(propertyIdentifier);
    }
    if (fill == nullptr) {
        fill = NewDefaultDatatypeValue(datatype);
        if (fill == nullptr) {
            BACNET_LOG_ERROR("unable to create a default value for datatype=[%u]", static_cast<unsigned>(datatype));
            return false;
        }
    }
    return value->InsertObjectAndTakeOwnership(fill);
}

}  // namespace ZyrBACnetStack
