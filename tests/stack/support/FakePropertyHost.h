#pragma once

#include "stack/api/BACnetStackCallbackTable.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace ZyrTest {

// A host behind the stack's property callbacks, for the tests of the read
// and write paths. It holds values by (object type, instance, property,
// array index or none), answers the get callbacks from them, takes what the
// set callbacks write into them, refuses where a test says so, and keeps a
// line per callback call:
//   "GetReal 2:1 85", "GetBool 2:1 87[3]",
//   "SetReal 2:1 85 p8 = 21.5", "SetNull 1:1 85 p8", "SetUInt 19:1 110[0] p16 = 3".
// A property the host holds no value of (at any index) is not the host's:
// its get and set callbacks answer false and leave the error code at 84.
//
// Priority_Array is asked slot by slot: "is slot i NULL" through the Bool
// callback (true when the host holds no value at index i) and the value
// through the callback of its datatype; the Bool callback asked a second
// time in a row for a slot that holds a BOOLEAN gives that value.
//
// The callbacks are plain functions, so one host is current at a time: the
// last one made, until it goes.
class FakePropertyHost {
public:
    struct UInt {
        std::uint32_t value;
    };
    struct Enum {
        std::uint32_t value;
    };
    struct Date {
        std::uint8_t year, month, day, weekday;
    };
    struct Time {
        std::uint8_t hour, minute, second, hundredths;
    };
    // Answers both the Date and the Time callback.
    struct DateTime {
        Date date;
        Time time;
    };
    struct ObjectId {
        std::uint16_t type;
        std::uint32_t instance;
    };
    struct Octets {
        std::vector<std::uint8_t> octets;
    };
    struct Text {
        std::string text;
        std::uint8_t characterSet = 0;
    };
    struct Bits {
        std::vector<bool> bits;
    };
    // A list of Enumerated values, one element per call.
    struct EnumList {
        std::vector<std::uint32_t> elements;
    };
    // A buffer callback that fills nothing and reports this length.
    struct ReportedLength {
        std::uint32_t length;
    };
    // A list callback that always reports more elements.
    struct EndlessList {};
    using Value = std::variant<bool, UInt, std::int32_t, float, double, Octets, Text, Bits, Enum, Date, Time, DateTime,
                               ObjectId, EnumList, ReportedLength, EndlessList>;

    static constexpr std::uint32_t kWhole = 0xFFFFFFFF;

    FakePropertyHost();
    ~FakePropertyHost();
    FakePropertyHost(const FakePropertyHost&) = delete;
    FakePropertyHost& operator=(const FakePropertyHost&) = delete;

    // Every get and set callback of the property values; a test may empty slots.
    ZyrBACnetStack::BACnetStackCallbackTable& Callbacks() { return callbacks_; }

    void Hold(std::uint16_t objectType, std::uint32_t instance, std::uint32_t property, Value value,
              std::uint32_t arrayIndex = kWhole);
    // Drops every value of the property.
    void Forget(std::uint16_t objectType, std::uint32_t instance, std::uint32_t property);
    // Calls for the property (at `arrayIndex`, or at any index) answer false
    // with `errorCode`.
    void Refuse(std::uint16_t objectType, std::uint32_t instance, std::uint32_t property, std::uint32_t errorCode,
                std::optional<std::uint32_t> arrayIndex = std::nullopt);
    const Value* Find(std::uint16_t objectType, std::uint32_t instance, std::uint32_t property,
                      std::uint32_t arrayIndex = kWhole) const;

    const std::vector<std::string>& Calls() const { return calls_; }
    // The calls that start with `prefix` ("Set", "GetReal").
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
    void ClearCalls() { calls_.clear(); }

    static FakePropertyHost& Current();

    using Key = std::tuple<std::uint16_t, std::uint32_t, std::uint32_t, std::uint32_t>;
    // For the callbacks: the note of a call, whether the property is the
    // host's, and the refusal of a call.
    void Note(std::string call) { calls_.push_back(std::move(call)); }
    bool Holds(std::uint16_t objectType, std::uint32_t instance, std::uint32_t property) const;
    std::optional<std::uint32_t> RefusalOf(std::uint16_t objectType, std::uint32_t instance, std::uint32_t property,
                                           std::uint32_t arrayIndex) const;
    void Store(std::uint16_t objectType, std::uint32_t instance, std::uint32_t property, std::uint32_t arrayIndex,
               Value value) {
        values_[{objectType, instance, property, arrayIndex}] = std::move(value);
    }

private:
    ZyrBACnetStack::BACnetStackCallbackTable callbacks_;
    std::map<Key, Value> values_;
    std::map<Key, std::uint32_t> refusals_;
    std::vector<std::string> calls_;
    FakePropertyHost* previous_;
};

}  // namespace ZyrTest
