/*
 * Gives tests a single BACnet device whose property reads and writes run through the stack's
 * business logic against a fake host. A bed swaps the process-wide property profile table for its
 * own on construction and puts the former one back on destruction, so it has to outlive the calls
 * that depend on those profiles. Read and Write both return an Outcome with the result, the error
 * record and the captured log; Write first turns hex text into a typed value with Parse, while
 * Read turns the value it got back into hex. The Record helpers at the end state which error or
 * abort an Outcome should carry.
 */
#pragma once

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <cstdint>
#include <span>
#include <string>

namespace ZyrTest {

// A device of the stack with a few objects, the property profiles they need
// in place of the built-in ones, and a fake host behind the callbacks: what
// the tests of the application layer's property access read and write.
//
// Objects: Analog Input, Analog Output, Analog Value 1 and 2, Binary Value,
// Multi-state Value, Trend Log and Life Safety Point 1, Channel 1, and the
// Device object (instance kDevice).
class PropertyTestBed {
public:
    using Entry = ZyrBACnetStack::BACnetDBPropertyProfile::Entry;
    using ObjectType = ZyrBACnetStack::BACnetObjectType;
    using Property = ZyrBACnetStack::BACnetPropertyIdentifier;

    static constexpr std::uint32_t kDevice = 17;

    // A reduced copy of the standard profiles: the flags and datatypes of
    // the properties the tests use.
    static constexpr Entry kProfiles[] = {
        // objectType, property, required, writable, datatype, array, list
        {ObjectType::kAnalogInput, Property::kObjectName, true, true, 7, false, false},
        {ObjectType::kAnalogInput, Property::kPresentValue, true, false, 4, false, false},
        {ObjectType::kAnalogInput, Property::kOutOfService, true, true, 1, false, false},
        {ObjectType::kAnalogInput, Property::kEventState, true, false, 9, false, false},
        {ObjectType::kAnalogInput, Property::kReliability, false, false, 9, false, false},
        {ObjectType::kAnalogInput, Property::kStatusFlags, true, false, 8, false, false},
        {ObjectType::kAnalogOutput, Property::kObjectName, true, true, 7, false, false},
        {ObjectType::kAnalogOutput, Property::kPresentValue, true, true, 4, false, false},
        {ObjectType::kAnalogOutput, Property::kPriorityArray, true, false, 115, true, false},
        {ObjectType::kAnalogOutput, Property::kRelinquishDefault, true, true, 4, false, false},
        {ObjectType::kAnalogValue, Property::kObjectName, true, true, 7, false, false},
        {ObjectType::kAnalogValue, Property::kObjectIdentifier, true, true, 12, false, false},
        {ObjectType::kAnalogValue, Property::kPresentValue, true, true, 4, false, false},
        {ObjectType::kAnalogValue, Property::kDescription, false, true, 7, false, false},
        {ObjectType::kAnalogValue, Property::kEventState, true, false, 9, false, false},
        {ObjectType::kAnalogValue, Property::kOutOfService, true, true, 1, false, false},
        {ObjectType::kAnalogValue, Property::kStatusFlags, true, false, 8, false, false},
        {ObjectType::kAnalogValue, Property::kPriorityArray, false, false, 115, true, false},
        {ObjectType::kAnalogValue, Property::kRelinquishDefault, false, true, 4, false, false},
        {ObjectType::kAnalogValue, Property::kValueSource, false, false, 63, false, false},
        {ObjectType::kAnalogValue, Property::kEventMessageTexts, false, true, 7, true, false},
        {ObjectType::kAnalogValue, Property::kEventTimeStamps, false, false, 17, true, false},
        {ObjectType::kAnalogValue, Property::kEventEnable, false, false, 8, false, false},
        {ObjectType::kBinaryValue, Property::kPresentValue, true, true, 9, false, false},
        {ObjectType::kBinaryValue, Property::kChangeOfStateTime, false, false, 27, false, false},
        {ObjectType::kMultiStateValue, Property::kPresentValue, true, true, 2, false, false},
        {ObjectType::kMultiStateValue, Property::kNumberOfStates, true, true, 2, false, false},
        {ObjectType::kMultiStateValue, Property::kStateText, false, true, 7, true, false},
        {ObjectType::kMultiStateValue, Property::kAlarmValues, false, true, 2, false, true},
        {ObjectType::kTrendLog, Property::kLogBuffer, true, false, 73, false, true},
        {ObjectType::kEscalator, Property::kFaultSignals, false, true, 9, false, true},
        {ObjectType::kChannel, Property::kPresentValue, true, true, 96, false, false},
        {ObjectType::kDevice, Property::kObjectName, true, true, 7, false, false},
        {ObjectType::kDevice, Property::kMaxApduLengthAccepted, true, false, 2, false, false},
        {ObjectType::kDevice, Property::kLocalDate, true, true, 10, false, false},
        {ObjectType::kDevice, Property::kLocalTime, true, true, 11, false, false},
        {ObjectType::kDevice, Property::kLastRestoreTime, false, false, 27, false, false},
    };

    // The profile table is switched in the first member initializer, so it is already in force
    // while device_ is built and the objects are added. kProfiles is static, so the table stays
    // readable for as long as it is installed.
    PropertyTestBed()
        : previous_(ZyrBACnetStack::BACnetDBPropertyProfile::UseProfileTable(kProfiles)),
          device_(kDevice, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()) {
        // The first entry spells out the pair type and the other braced entries take theirs from
        // it. At least one entry has to name the type, or the loop no longer compiles.
        for (const auto& [type, instance] : {std::pair<std::uint16_t, std::uint32_t>{ObjectType::kAnalogInput, 1},
                                             {ObjectType::kAnalogOutput, 1},
                                             {ObjectType::kAnalogValue, 1},
                                             {ObjectType::kAnalogValue, 2},
                                             {ObjectType::kBinaryValue, 1},
                                             {ObjectType::kMultiStateValue, 1},
                                             {ObjectType::kTrendLog, 1},
                                             {ObjectType::kEscalator, 1},
                                             {ObjectType::kChannel, 1}}) {
            device_.AddObject(Id(type, instance));
        }
    }
    // Beds that overlap must be destroyed in reverse order of construction. If the older one went
    // first, the younger would then reinstall the table it had found, the older bed's kProfiles,
    // and leave it there for later tests.
    ~PropertyTestBed() { ZyrBACnetStack::BACnetDBPropertyProfile::UseProfileTable(previous_); }
    // A copy would restore the table a second time, and the first of the two to be destroyed would
    // take the profiles away from the other.
    PropertyTestBed(const PropertyTestBed&) = delete;
    PropertyTestBed& operator=(const PropertyTestBed&) = delete;

    // Packs type and instance into the 32-bit BACnet form, type in the upper 10 bits and instance
    // in the lower 22: Analog Value (type 2), instance 2 gives 0x00800002.
    static std::uint32_t Id(std::uint16_t type, std::uint32_t instance) {
        return ZyrBACnetStack::BACnetDBDevice::MakeObjectIdentifier(type, instance);
    }

    // These hand out the bed's own members, so a test can change the device or the host between
    // two calls; the references and the pointer end with the bed.
    ZyrBACnetStack::BACnetDBDevice& Device() { return device_; }
    FakePropertyHost& Host() { return host_; }
    ZyrBACnetStack::BACnetStackCallbackTable* Callbacks() { return &host_.Callbacks(); }

    // What one read or write gave: the answer, the record, the value as
    // encoded octets (hex) and the log.
    struct Outcome {
        // Stays false when Write gives up before reaching the stack.
        bool ok = false;
        ZyrBACnetStack::BACnetStackErrorContainer error;
        // Filled by a successful Read only; empty after a refused read and after every Write.
        std::string hex;
        std::string log;
    };

    Outcome Read(std::uint16_t type, std::uint32_t instance, std::uint32_t property, bool useArrayIndex = false,
                 std::uint32_t arrayIndex = 0) {
        Outcome outcome;
        ZyrBACnetStack::BACnetAbstractSyntaxType value;
        // Only the stack call runs under the capture; the value is encoded afterwards, so nothing
        // that logs gets into outcome.log.
        outcome.log = CaptureStackLog([&] {
            outcome.ok = ZyrBACnetStack::BACnetBusinessLogic::GetProperty(&device_, type, instance, property,
                                                                          useArrayIndex, arrayIndex, Callbacks(),
                                                                          &outcome.error, &value, nullptr);
        });
        if (outcome.ok) {
            outcome.hex = EncodeValue(value).hex;
        }
        return outcome;
    }

    // Writes `value` (the encoded values, decoded by the property's profile).
    Outcome Write(std::uint16_t type, std::uint32_t instance, std::uint32_t property, const std::string& hex,
                  std::uint8_t priority = 16, bool useArrayIndex = false, std::uint32_t arrayIndex = 0) {
        Outcome outcome;
        ZyrBACnetStack::BACnetAbstractSyntaxType value;
        // Parsing happens inside the capture too, so anything it logs shows up in outcome.log
        // along with the messages of the write.
        outcome.log = CaptureStackLog([&] {
            if (!Parse(type, property, useArrayIndex, arrayIndex, hex, value)) {
                ADD_FAILURE() << "the value to write does not decode: " << hex;
                // Leaves the lambda only. Write still returns an Outcome with ok false and no
                // error record, but the test has already been marked as failed, so this can't pass
                // for a refusal by the stack.
                return;
            }
            outcome.ok = ZyrBACnetStack::BACnetBusinessLogic::SetProperty(
                &device_, type, instance, property, useArrayIndex, arrayIndex, priority, &value, Callbacks(),
                &outcome.error, false, nullptr, nullptr);
        });
        // The default priority of 16 is the lowest in BACnet, so a test of command priorities has
        // to pass its own.
        return outcome;
    }

    // The property value in `hex` as the WriteProperty decoders give it:
    // typed by the profile, with a NULL or a tagged Present_Value by its tag.
    static bool Parse(std::uint16_t type, std::uint32_t property, bool useArrayIndex, std::uint32_t arrayIndex,
                      const std::string& hex, ZyrBACnetStack::BACnetAbstractSyntaxType& value) {
        const Octets inner = FromHex(hex);
        // 0x3E and 0x3F are the opening and closing tags of context tag 3. "44 42 C8 00 00", the
        // Real 100.0, becomes the seven octets 3E 44 42 C8 00 00 3F.
        Octets wrapped = {0x3E};  // the value in [3], as in a WriteProperty request
        wrapped.insert(wrapped.end(), inner.begin(), inner.end());
        wrapped.push_back(0x3F);
        std::uint8_t datatype = 0;
        // The value's own octets take part in choosing the datatype, which is how a NULL can be
        // accepted where the profile names another type.
        if (!inner.empty() &&
            !ZyrBACnetStack::BACnetBusinessLogic::GetPropertyValueDatatype(
                inner.data(), static_cast<std::uint16_t>(inner.size()), type, property, useArrayIndex, arrayIndex,
                &datatype)) {
            return false;
        }
        // With no octets there is no tag to look at, so the property alone decides. This is the
        // case of writing an empty list, where wrapped is just 3E 3F.
        if (inner.empty()) {
            datatype = ZyrBACnetStack::BACnetBusinessLogic::GetDatatype(type, property, useArrayIndex, arrayIndex);
        }
        // Local to the parse: the caller learns only that decoding failed, and Outcome::error
        // keeps to what SetProperty records.
        ZyrBACnetStack::BACnetStackErrorContainer error;
        // The whole wrapper must be consumed, all seven octets in the example above, so surplus
        // octets after a good value fail the parse. The 3 has to match the tag number in 0x3E and
        // 0x3F.
        return value.DecodeByDatatype(wrapped.data(), static_cast<std::uint16_t>(wrapped.size()), &error, 3, type,
                                      property, datatype) == wrapped.size() &&
               value.IsValid();
    }

private:
    // Must stay declared ahead of device_: members are initialized in declaration order, and this
    // initializer is what installs the profiles.
    std::span<const Entry> previous_;
    ZyrBACnetStack::BACnetDBDevice device_;
    FakePropertyHost host_;
};

// The record of a refusal, or none.
struct Record {
    int kind;
    // Compared for errors only; 0 in the other records.
    int errorClass;
    // The error code or the abort reason, depending on kind.
    int code;
};
inline constexpr Record kNone = {kNoRecord, 0, 0};

inline void ExpectRecordOf(const ZyrBACnetStack::BACnetStackErrorContainer& error, const Record& record) {
    ExpectRecord(error, record.kind, record.code);
    // An abort or an absent record has no error class, so the 0 held there is a filler and is not
    // compared.
    if (record.kind == ZyrBACnetStack::BACnetStackErrorContainer::kError) {
        EXPECT_EQ(error.GetErrorClass(), record.errorClass);
    }
}

inline constexpr Record ErrorOf(int errorClass, int code) {
    return {ZyrBACnetStack::BACnetStackErrorContainer::kError, errorClass, code};
}
// AbortOf(4) gives {kAbort, 0, 4}, with the reason in the place where ErrorOf puts its code.
inline constexpr Record AbortOf(int reason) {
    return {ZyrBACnetStack::BACnetStackErrorContainer::kAbort, 0, reason};
}

}  // namespace ZyrTest
