// The typed decoding of a property value (DecodeByDatatype), with the
// datatype, the property and the property's profile taken from the input.
//
// Input: five octets, then the octets to decode:
//   0  datatype
//   1  context tag number
//   2  property: a row of the enumeration factory below its row count, the
//      octet itself as a property identifier above
//   3  object type: bit 7 set takes the row's first object type, clear the
//      low seven bits
//   4  profile: bit 0 array, bit 1 list

#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>

namespace {

using ZyrBACnetStack::BACnetAbstractSyntaxType;
using ZyrBACnetStack::BACnetDBPropertyProfile;
using ZyrBACnetStack::BACnetStackErrorContainer;
using ZyrFuzz::Input;
using ZyrFuzz::Octets;

// A property of the enumeration factory, with one object type it is an
// enumeration in.
struct FactoryRow {
    std::uint32_t propertyIdentifier;
    std::uint16_t objectType;
};

constexpr std::uint16_t FirstOf(std::initializer_list<std::uint16_t> types) {
    return *types.begin();
}

constexpr std::uint16_t FirstExcept(std::initializer_list<std::uint16_t> excluded) {
    std::uint16_t type = 0;
    while (std::find(excluded.begin(), excluded.end(), type) != excluded.end()) {
        ++type;
    }
    return type;
}

#define BACNET_OBJECT_TYPES(...) FirstOf({__VA_ARGS__})
#define BACNET_ALL_OBJECT_TYPES 0
#define BACNET_ALL_OBJECT_TYPES_EXCEPT(...) FirstExcept({__VA_ARGS__})
#define BACNET_FACTORY_ROW(property, Class, types) \
    FactoryRow{ZyrBACnetStack::BACnetPropertyIdentifier::property, types},

// The rows, where the identifiers of the object types resolve.
struct FactoryTable : ZyrBACnetStack::BACnetEnumerationConstants<ZyrBACnetStack::BACnetObjectType> {
    static constexpr FactoryRow kRows[] = {
#include "stack/enums/BACnetEnumerationFactory.def"
    };
};
constexpr const auto& kRows = FactoryTable::kRows;

#undef BACNET_FACTORY_ROW
#undef BACNET_ALL_OBJECT_TYPES_EXCEPT
#undef BACNET_ALL_OBJECT_TYPES
#undef BACNET_OBJECT_TYPES

// The one profile row the decoding finds, set for each input.
BACnetDBPropertyProfile::Entry profileRow{};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    BACnetDBPropertyProfile::UseProfileTable(std::span<const BACnetDBPropertyProfile::Entry>(&profileRow, 1));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kHeader = 5;
    if (size < kHeader) {
        return 0;
    }
    const std::uint8_t datatype = data[0];
    const std::uint8_t tagNumber = data[1];
    const bool row = data[2] < std::size(kRows);
    const std::uint32_t propertyIdentifier = row ? kRows[data[2]].propertyIdentifier : data[2];
    const std::uint16_t objectType =
        (data[3] & 0x80) != 0 && row ? kRows[data[2]].objectType : static_cast<std::uint16_t>(data[3] & 0x7F);
    profileRow = {objectType, propertyIdentifier, false, false, datatype, (data[4] & 1) != 0, (data[4] & 2) != 0};
    const Input input(data + kHeader, size - kHeader);

    BACnetAbstractSyntaxType value;
    BACnetStackErrorContainer error;
    const std::uint16_t consumed = value.DecodeByDatatype(input.Data(), input.Length(), &error, tagNumber,
                                                          objectType, propertyIdentifier, datatype);
    FUZZ_EXPECT(error.GetNestingDepth() == 0);
    if (!ZyrFuzz::CheckDecoding(value, consumed, input.Length())) {
        return 0;
    }
    const Octets octets = ZyrFuzz::CheckEncodingWithContext(value, tagNumber);
    const Input encoded(octets.data(), octets.size());
    BACnetAbstractSyntaxType again;
    FUZZ_EXPECT(again.DecodeByDatatype(encoded.Data(), encoded.Length(), nullptr, tagNumber, objectType,
                                       propertyIdentifier, datatype) == encoded.Length());
    ZyrFuzz::ExpectSameValue(value, again);
    FUZZ_EXPECT(ZyrFuzz::CheckEncodingWithContext(again, tagNumber) == octets);
    return 0;
}
