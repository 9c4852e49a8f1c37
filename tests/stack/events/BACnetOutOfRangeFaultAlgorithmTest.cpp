/*
 * Drives the out-of-range fault algorithm directly, without a device or a record around it. Limits
 * come in as encoded fault parameters, values go through Run, and the tests compare the returned
 * transition, the stored reliability and the encoded event values. The algorithm keeps its last
 * reliability between runs, so the order of the runs decides the results. Later tests cover
 * refused input, limits that don't fit each other or the value, and limit writes that the host
 * must approve through a callback.
 */
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetOutOfRangeFaultAlgorithm.h"
#include "stack/parameters/BACnetFaultParameter.h"
#include "tests/stack/events/FaultAlgorithmTestValues.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Result = AlarmAlgorithmResult;

constexpr std::uint16_t kAnalogInput = BACnetObjectType::kAnalogInput;

// An algorithm with the normal range 10.0 to 20.0.
std::unique_ptr<BACnetOutOfRangeFaultAlgorithm> RealRange() {
    auto algorithm = std::make_unique<BACnetOutOfRangeFaultAlgorithm>();
    EXPECT_TRUE(
        algorithm->ApplyFaultParameters(FaultParameters("6E 0E 44 41 20 00 00 0F 1E 44 41 A0 00 00 1F 6F")->GetArm()));
    return algorithm;
}

// The limits themselves are normal: 10.0 and 20.0 raise no fault, 9.99 and 20.01 do. Without a
// deadband a fault also ends exactly at the limit, with no margin to cross first.
TEST(BACnetOutOfRangeFaultAlgorithm, ClosedRangeWithoutDeadband) {
    const auto algorithm = RealRange();
    struct Step {
        float value;
        Result result;
        std::uint16_t reliability;
    };
    // The rows share one algorithm and depend on their order. A transition is reported when the
    // reliability changes, not when a value is out of range: 9.99 gives a fault, the following 9.5
    // gives none because the reliability is already under-range.
    const Step steps[] = {
        {15.0F, Result::kNoTransition, BACnetReliability::kNoFaultDetected},
        {9.99F, Result::kToFault, BACnetReliability::kUnderRange},
        {9.5F, Result::kNoTransition, BACnetReliability::kUnderRange},
        {10.0F, Result::kToNormalFromFault, BACnetReliability::kNoFaultDetected},
        {20.0F, Result::kNoTransition, BACnetReliability::kNoFaultDetected},
        {20.01F, Result::kToFault, BACnetReliability::kOverRange},
        // From over the range straight to under it, without a normal step.
        {5.0F, Result::kToFault, BACnetReliability::kUnderRange},
        {25.0F, Result::kToFault, BACnetReliability::kOverRange},
        {20.0F, Result::kToNormalFromFault, BACnetReliability::kNoFaultDetected},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.value);
        const BACnetAbstractSyntaxType value = Holding(new BACnetPrimitiveREAL(step.value));
        EXPECT_EQ(algorithm->Run(&value, kAnalogInput, false, nullptr, nullptr), step.result);
        EXPECT_EQ(algorithm->GetCurrentReliability(), step.reliability);
    }
}

// A run that passes true and a place for the values gets the event values of its transition; the
// other runs in these tests pass false and null.
TEST(BACnetOutOfRangeFaultAlgorithm, EventValuesCarryTheValueAndTheFlags) {
    const auto algorithm = RealRange();
    const BACnetAbstractSyntaxType flags = Bits({true, false, false, true});
    const BACnetAbstractSyntaxType low = Holding(new BACnetPrimitiveREAL(1.0F));
    std::unique_ptr<BACnetFaultAlgorithm::EventValues> values;
    ASSERT_EQ(algorithm->Run(&low, kAnalogInput, true, &values, &flags), Result::kToFault);
    // underRange; in-alarm and out-of-service as the object has them, fault
    // set; Present_Value 1.0.
    EXPECT_EQ(EventValuesHex(values.get()), "09 03 1A 04 D0 2E 09 55 2E 44 3F 80 00 00 2F 2F");

    // The same pointer serves both runs, and the second must leave the values of the return to
    // normal in it, not those of the fault. The flags are null this time, which is accepted.
    const BACnetAbstractSyntaxType normal = Holding(new BACnetPrimitiveREAL(12.0F));
    ASSERT_EQ(algorithm->Run(&normal, kAnalogInput, true, &values, nullptr), Result::kToNormalFromFault);
    EXPECT_EQ(EventValuesHex(values.get()), "09 00 1A 04 00 2E 09 55 2E 44 41 40 00 00 2F 2F");
}

// A run that can't use its input answers kError and leaves the reliability as it was, so a bad
// reading neither raises nor clears a fault.
TEST(BACnetOutOfRangeFaultAlgorithm, RefusedRunsChangeNothing) {
    const auto algorithm = RealRange();
    const BACnetAbstractSyntaxType text = Holding(new BACnetPrimitiveCharSTRING("hot"));
    // 1.0 lies below 10.0 and would be a fault by itself. The kError it gets below therefore comes
    // from the flags, which have two bits instead of four.
    const BACnetAbstractSyntaxType low = Holding(new BACnetPrimitiveREAL(1.0F));
    const BACnetAbstractSyntaxType twoBits = Bits({true, true});
    const BACnetAbstractSyntaxType empty;
    StackLogCapture log;
    EXPECT_EQ(algorithm->Run(nullptr, kAnalogInput, false, nullptr, nullptr), Result::kError);
    EXPECT_EQ(algorithm->Run(&empty, kAnalogInput, false, nullptr, nullptr), Result::kError);
    EXPECT_EQ(algorithm->Run(&text, kAnalogInput, false, nullptr, nullptr), Result::kError);
    EXPECT_EQ(algorithm->Run(&low, kAnalogInput, false, nullptr, &twoBits), Result::kError);
    // Still 0 after four refusals, the last of them with a value that would otherwise have been
    // under-range.
    EXPECT_EQ(algorithm->GetCurrentReliability(), 0);
    EXPECT_TRUE(log.Contains("monitoredValue does not exist"));
    EXPECT_TRUE(log.Contains("monitoredValue is not valid"));
    EXPECT_TRUE(log.Contains("invalid objectType=[analogInput] for FaultOutOfRange algorithm"));
    EXPECT_TRUE(log.Contains("failed to set the monitoredValue"));
    EXPECT_TRUE(log.Contains("failed to set the statusFlags"));
}

// Limits that don't fit are accepted when applied and reported through HasConfigurationError, so a
// caller has to ask for it besides checking the result of ApplyFaultParameters.
TEST(BACnetOutOfRangeFaultAlgorithm, ConfigurationErrors) {
    // Unsigned limits watching a REAL value: an error once the value is seen.
    BACnetOutOfRangeFaultAlgorithm unsignedLimits;
    ASSERT_TRUE(unsignedLimits.ApplyFaultParameters(FaultParameters("6E 0E 21 05 0F 1E 21 09 1F 6F")->GetArm()));
    EXPECT_FALSE(unsignedLimits.HasConfigurationError());
    const BACnetAbstractSyntaxType real = Holding(new BACnetPrimitiveREAL(7.0F));
    // Setting the value succeeds although its type doesn't match the limits; the mismatch shows
    // only in the error state.
    ASSERT_TRUE(unsignedLimits.SetMonitoredValue(&real, kAnalogInput));
    EXPECT_TRUE(unsignedLimits.HasConfigurationError());
    const BACnetAbstractSyntaxType seven = Holding(new BACnetPrimitiveUINT(7));
    // The error is not sticky: a value of the same type as the limits clears it, without applying
    // the parameters again.
    ASSERT_TRUE(unsignedLimits.SetMonitoredValue(&seven, kAnalogInput));
    EXPECT_FALSE(unsignedLimits.HasConfigurationError());

    // The same two limits swapped, so the minimum is above the maximum. This needs no monitored
    // value to be found, unlike the type mismatch above.
    BACnetOutOfRangeFaultAlgorithm inverted;
    ASSERT_TRUE(inverted.ApplyFaultParameters(FaultParameters("6E 0E 21 09 0F 1E 21 05 1F 6F")->GetArm()));
    EXPECT_TRUE(inverted.HasConfigurationError());
}

// A REAL minimum with an unsigned maximum is refused as a whole. Neither limit is kept, so the
// algorithm can't end up judging values with half a range.
TEST(BACnetOutOfRangeFaultAlgorithm, MixedLimitsLeaveItUnconfigured) {
    BACnetOutOfRangeFaultAlgorithm algorithm;
    {
        // Kept in its own block so that this capture ends before the next one begins.
        StackLogCapture log;
        EXPECT_FALSE(
            algorithm.ApplyFaultParameters(FaultParameters("6E 0E 44 41 20 00 00 0F 1E 21 09 1F 6F")->GetArm()));
        EXPECT_TRUE(log.Contains("fault-out-of-range min/max normal values carry different CHOICE arms - refusing"));
    }
    EXPECT_EQ(algorithm.GetLimitsKind(), BACnetOutOfRangeFaultAlgorithm::kUnconfigured);
    BACnetFaultParameter built;
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType value;
    StackLogCapture log;
    // Without limits there is nothing to build or read, and both calls must fail instead of
    // handing out a made-up limit. The unconfigured kind appears as datatype 255 in both log
    // lines.
    EXPECT_FALSE(algorithm.BuildFaultParameters(&built));
    EXPECT_FALSE(algorithm.GetProperty(BACnetPropertyIdentifier::kFaultHighLimit, false, 0, &error, &value));
    EXPECT_TRUE(
        log.Contains("fault-out-of-range normal value has datatype=[255], which the min/max CHOICE cannot carry"));
    EXPECT_TRUE(log.Contains("invalid datatype=[255] for FaultOutOfRange algorithm"));
}

// What the host's REAL set callback answers, and what it was given.
struct LimitHost {
    // The callback table takes a plain function, which can't carry an object with it, so the
    // answers and the recorded arguments are static. They outlast a test, and whoever changes them
    // has to set them again before relying on them.
    static inline bool accept = true;
    static inline std::uint32_t code = BACnetErrorCode::kSuccess;
    static inline float given = 0.0F;
    static inline std::uint8_t priority = 0;

    static bool SetReal(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t, float value, bool, std::uint32_t,
                        std::uint8_t writePriority, std::uint32_t* errorCode) {
        given = value;
        priority = writePriority;
        // With kSuccess as the code, the host refuses without giving a reason and leaves errorCode
        // untouched. That is how the test tells a bare refusal from one with an error of its own.
        if (!accept && code != BACnetErrorCode::kSuccess) {
            *errorCode = code;
        }
        return accept;
    }
};

// A new limit is offered to the host first and takes effect only if the host accepts it. The cases
// run from refusals to one accepted write, so a limit stored too early would not be hidden by an
// earlier success.
TEST(BACnetOutOfRangeFaultAlgorithm, LimitWritesGoThroughTheHost) {
    const auto algorithm = RealRange();
    BACnetStackCallbackTable callbacks;
    const BACnetAbstractSyntaxType twelve = Holding(new BACnetPrimitiveREAL(12.5F));
    const BACnetAbstractSyntaxType wrongType = Holding(new BACnetPrimitiveUINT(12));
    // Each case passes its own error container, so an error left by one write can't be taken for
    // the result of the next.
    const auto write = [&](std::uint32_t property, const BACnetAbstractSyntaxType& value,
                           BACnetStackErrorContainer& error) {
        return algorithm->SetProperty(1, kAnalogInput, 1, property, false, 0, &callbacks, &error, &value);
    };
    {
        // Without the host's callback the write is refused as an Error.
        BACnetStackErrorContainer error;
        StackLogCapture log;
        EXPECT_FALSE(write(BACnetPropertyIdentifier::kFaultLowLimit, twelve, error));
        EXPECT_TRUE(
            log.Contains("missing CallbackSetPropertyReal to validate lowLimit, highLimit, and deadband properties"));
        ExpectRecord(error, BACnetStackErrorContainer::kError, BACnetErrorCode::kWriteAccessDenied);
        EXPECT_EQ(error.GetErrorClass(), BACnetErrorClass::kProperty);
    }
    callbacks.CallbackSetPropertyReal = &LimitHost::SetReal;
    struct Refusal {
        bool accept;
        std::uint32_t hostCode;
        std::uint16_t expected;
    };
    // A refusal without a code becomes kWriteAccessDenied, while a code from the host, here
    // kValueOutOfRange, is passed on unchanged.
    const Refusal refusals[] = {
        {false, BACnetErrorCode::kSuccess, BACnetErrorCode::kWriteAccessDenied},
        {false, BACnetErrorCode::kValueOutOfRange, BACnetErrorCode::kValueOutOfRange},
    };
    for (const Refusal& refusal : refusals) {
        LimitHost::accept = refusal.accept;
        LimitHost::code = refusal.hostCode;
        BACnetStackErrorContainer error;
        EXPECT_FALSE(write(BACnetPropertyIdentifier::kFaultLowLimit, twelve, error));
        ExpectRecord(error, BACnetStackErrorContainer::kError, refusal.expected);
    }
    // The loop ends with the host refusing. Accepting again makes sure that the next refusal is
    // the algorithm's own, for an unsigned value offered to a REAL limit.
    LimitHost::accept = true;
    {
        BACnetStackErrorContainer error;
        EXPECT_FALSE(write(BACnetPropertyIdentifier::kFaultLowLimit, wrongType, error));
        ExpectRecord(error, BACnetStackErrorContainer::kError, BACnetErrorCode::kInvalidDataType);
    }
    {
        // Another property is not the algorithm's: no refusal of its own.
        BACnetStackErrorContainer error;
        // False with no error set means that the property is not handled here, as opposed to
        // refused; a caller has to look at both to tell them apart.
        EXPECT_FALSE(write(BACnetPropertyIdentifier::kDescription, twelve, error));
        EXPECT_FALSE(error.IsSet());
    }
    BACnetStackErrorContainer error;
    ASSERT_TRUE(write(BACnetPropertyIdentifier::kFaultLowLimit, twelve, error));
    EXPECT_EQ(LimitHost::given, 12.5F);
    // The write names no priority, yet the host receives 16, the lowest of the BACnet write
    // priorities.
    EXPECT_EQ(LimitHost::priority, 16);
    BACnetAbstractSyntaxType low;
    ASSERT_TRUE(algorithm->GetProperty(BACnetPropertyIdentifier::kFaultLowLimit, false, 0, &error, &low));
    EXPECT_EQ(EncodeValue(low).hex, "44 41 48 00 00");
    // The new limit judges the next value.
    const BACnetAbstractSyntaxType eleven = Holding(new BACnetPrimitiveREAL(11.0F));
    // 11.0 was normal in the range from 10.0 to 20.0 and is under the new minimum of 12.5, so the
    // accepted limit is also the one that Run uses.
    EXPECT_EQ(algorithm->Run(&eleven, kAnalogInput, false, nullptr, nullptr), Result::kToFault);
}

}  // namespace
}  // namespace ZyrBACnetStack
