/*
 * Keeps an object type and an instance number packed in one 32-bit value, which is also what goes
 * over the network. SetValue checks and packs the two parts, Decode stores the received word
 * directly, and the text methods split it again. Names for object types come from a function
 * registered once for the whole program and shared by all identifiers.
 */
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"

#include "stack/encoding/BACnetBigEndian.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

// Constant-initialised, so it is empty before the registration runs, whatever
// the order in which the program's globals are constructed.
constinit BACnetPrimitiveObjectIdentifier::ObjectTypeNames objectTypeNames = nullptr;

}  // namespace

// Null is refused and leaves the earlier function in place; another function replaces it. The
// pointer has no lock, so it has to be set before other threads ask for texts.
bool BACnetPrimitiveObjectIdentifier::UseObjectTypeNames(ObjectTypeNames names) {
    if (names == nullptr) {
        return false;
    }
    objectTypeNames = names;
    return true;
}

BACnetPrimitiveObjectIdentifier::BACnetPrimitiveObjectIdentifier() {
    BACnetPrimitiveObjectIdentifier::Reset();
}

BACnetPrimitiveObjectIdentifier::BACnetPrimitiveObjectIdentifier(std::uint16_t objectType, std::uint32_t instance)
    : BACnetPrimitiveObjectIdentifier() {
    SetValue(objectType, instance);
}

bool BACnetPrimitiveObjectIdentifier::SetValue(std::uint16_t objectType, std::uint32_t instance) {
    if (objectType > BACnetObjectIdentifier::kMaxObjectType || instance > BACnetObjectIdentifier::kMaxInstance) {
        // A refused pair also clears the previous value and tag, so no old identifier remains
        // behind a false result.
        Reset();
        return false;
    }
    // The type sits above the 22 instance bits: type 8 with instance 1234 gives 0x020004D2.
    rawValue_ = MakeRawValue(objectType, instance);
    tag_.SetLengthValueType(kContentLength);
    SetValid(true);
    return true;
}

std::uint16_t BACnetPrimitiveObjectIdentifier::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                      BACnetStackErrorContainer* errorContainer) {
    // A length other than four is refused without a log line of its own.
    static constexpr NumericForm kForm = {BACNET_LOG_SITE,
                                          "Can not extract Property length ", kContentLength, kContentLength,
                                          false};
    const std::uint16_t header = DecodeNumericHeader(buffer, length, errorContainer, kForm);
    if (header == 0) {
        return 0;
    }
    rawValue_ = static_cast<std::uint32_t>(ReadBigEndian(buffer + header, kContentLength));
    // The tag already holds length four, because the form above admits no other, so it is not set
    // again. Any 32-bit pattern splits into a 10-bit type and a 22-bit instance, which leaves no
    // range to check.
    SetValid(true);
    return static_cast<std::uint16_t>(header + kContentLength);
}

std::uint16_t BACnetPrimitiveObjectIdentifier::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                      BACnetStackErrorContainer* errorContainer) const {
    return EncodeNumeric(buffer, capacity, errorContainer, BACNET_LOG_SITE,
                         "Invalid primitive object identifier object", rawValue_);
}

void BACnetPrimitiveObjectIdentifier::Reset() {
    BACnetPrimitiveBase::Reset();
    // Follows the base reset for the same reason as in the other primitives: the datatype's number
    // must be what remains.
    tag_.SetTagNumber(BACnetStackDatatype::kObjectIdentifier);
    rawValue_ = 0;
}

bool BACnetPrimitiveObjectIdentifier::IsEqual(const BACnetObjectBase* other) const {
    // The cast of a null pointer gives null, so the test below covers a missing object as well as
    // one of another class, before other is dereferenced.
    const auto* identifier = dynamic_cast<const BACnetPrimitiveObjectIdentifier*>(other);
    return identifier != nullptr && other->GetDatatype() == GetDatatype() && identifier->rawValue_ == rawValue_;
}

std::string BACnetPrimitiveObjectIdentifier::GetValueText() const {
    static const BACnetValueNameMap kNoNames;
    // Until a function is registered the empty map is used, and type 8 with instance 1234 reads
    // "Unknown Enumeration Value (8), 1234".
    const BACnetValueNameMap& names = objectTypeNames != nullptr ? objectTypeNames() : kNoNames;
    return BACnetPrimitiveENUM::EnumValueToString(GetObjectType(), names) + ", " + UIntToString(GetObjectInstance());
}

bool BACnetPrimitiveObjectIdentifier::GetAttributes(RenderableAttributes& attributes) const {
    BACnetPrimitiveBase::GetAttributes(attributes);
    const std::string type = UIntToString(GetObjectType());
    const std::string instance = UIntToString(GetObjectInstance());
    attributes["objectType"] = type;
    attributes["objectInstance"] = instance;
    // Numbers without a blank, as in "8,1234", so this form does not depend on the registered
    // names.
    attributes["value"] = type + "," + instance;
    return true;
}

}  // namespace ZyrBACnetStack
