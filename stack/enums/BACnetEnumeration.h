#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

// The named values of an enumeration class, one constant for each row of the
// class's .def table, named by the row's identifier:
// BACnetObjectType::kDevice, BACnetErrorCode::kUnknownObject. The family
// header generates the specialisation for each of its classes from the
// family's table (see BACnetEnumerationConstants.h) before it declares the
// classes; each class inherits its constants through BACnetEnumeration.
//
// A row of a family's table is BACNET_ENUM_VALUE(identifier, value, name): the
// identifier is "k" and the name in CamelCase (a hyphen starts a new word),
// the value is the number on the wire, the name is the standard's text that
// the class renders. A BACNET_ENUM_WITHDRAWN row has the same columns for a
// value the standard has withdrawn: it has a constant, but the class renders
// it as an unknown value. Each table stands between
// BACNET_ENUMERATION_BEGIN(Class) and BACNET_ENUMERATION_END(Class).
template <class Enumeration>
struct BACnetEnumerationConstants;

// Base of every enumeration class: an enumerated primitive that renders its
// value through the class's own value-name map and type name. It adds no
// member, so encoding, decoding and comparison stay the enumerated
// primitive's. `Derived` supplies `kTypeName` and `ValueNames()` through
// BACNET_ENUMERATION_MEMBERS.
template <class Derived>
class BACnetEnumeration : public BACnetCloneable<Derived, BACnetPrimitiveENUM>,
                          public BACnetEnumerationConstants<Derived> {
public:
    using Inherited = BACnetEnumeration;

    BACnetEnumeration() = default;
    explicit BACnetEnumeration(std::uint32_t value) : BACnetCloneable<Derived, BACnetPrimitiveENUM>(value) {}

    const BACnetValueNameMap& GetValueNames() const override { return Derived::ValueNames(); }
    std::string GetName() const override { return std::string(Derived::kTypeName); }
};

// An enumeration that holds only the values below `kLimit`. `SetValue` refuses
// any other value and leaves the object as it was; `Decode` rejects it (reason
// parameter-out-of-range) and leaves the object reset. `Derived` supplies `kDomainName` (the
// name in the log line) and its log scope; the lines are logged under it.
template <class Derived, std::uint32_t kLimit>
class BACnetBoundedEnumeration : public BACnetEnumeration<Derived> {
public:
    using Inherited = BACnetBoundedEnumeration;
    using BACnetEnumeration<Derived>::BACnetEnumeration;

    bool SetValue(std::uint32_t value) override {
        if (value < kLimit) {
            return BACnetPrimitiveENUM::SetValue(value);
        }
        BACNET_LOG_ERROR_AT(BACNET_LOG_SITE_OF(Derived::kLogScope), "%s is out of the defined ENUMERATED domain: %u",
                            Derived::kDomainName, value);
        return false;
    }

    // The enumerated primitive's decoding has already handed the value to
    // SetValue, which logged a refusal; the value still stands until here.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override {
        const std::uint16_t used = BACnetPrimitiveENUM::Decode(buffer, length, errorContainer);
        if (used == 0) {
            return 0;
        }
        const std::uint32_t value = this->GetValue();
        if (value < kLimit) {
            return used;
        }
        BACNET_LOG_ERROR_AT(BACNET_LOG_SITE_OF(Derived::kLogScope), "%s is out of the defined ENUMERATED domain: %u",
                            Derived::kDomainName, value);
        this->Reset();
        RecordReject(errorContainer, BACnetRejectReasonCode::kParameterOutOfRange);
        return 0;
    }
};

// The type name of an enumeration class: its class name without "BACnet".
constexpr std::string_view EnumerationTypeName(std::string_view className) {
    constexpr std::string_view kPrefix = "BACnet";
    return className.starts_with(kPrefix) ? className.substr(kPrefix.size()) : className;
}

}  // namespace ZyrBACnetStack

// The members every enumeration class declares: its constructors and
// assignments, its type name, the builder of its value-name map and the map.
// The family's source file defines the builder and the map from the family's
// .def table (see BACnetEnumerationDefinitions.h).
#define BACNET_ENUMERATION_MEMBERS(Class)                                                 \
public:                                                                                   \
    using Inherited::Inherited;                                                           \
    using BACnetPrimitiveENUM::operator=;                                                 \
    static constexpr std::string_view kTypeName = ::ZyrBACnetStack::EnumerationTypeName(#Class); \
    static BACnetValueNameMap& BuildValueNames(BACnetValueNameMap& map);                  \
    static const BACnetValueNameMap& ValueNames();

// Declares an enumeration class that adds nothing to the family but its names.
#define BACNET_DECLARE_ENUMERATION(Class)                      \
    class Class final : public BACnetEnumeration<Class> {      \
        BACNET_ENUMERATION_MEMBERS(Class)                      \
    }

// Declares an enumeration class that holds only the values below `limit`;
// `domainName` names the value in the refusal's log line.
#define BACNET_DECLARE_BOUNDED_ENUMERATION(Class, limit, domainName)                     \
    class Class final : public BACnetBoundedEnumeration<Class, limit> {                  \
        BACNET_LOG_CLASS(Class)                                                          \
        friend class BACnetBoundedEnumeration<Class, limit>;                             \
        BACNET_ENUMERATION_MEMBERS(Class)                                                \
        static constexpr const char* kDomainName = domainName;                           \
    }
