#include "stack/objects/BACnetStackProgram.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using Property = BACnetPropertyIdentifier;
using State = BACnetProgramState;
using Request = BACnetProgramRequest;

std::vector<std::string> hostCalls;
bool hostTakes = false;

bool ProgramChange(std::uint32_t device, std::uint32_t instance, std::uint8_t request) {
    hostCalls.push_back(std::to_string(device) + " " + std::to_string(instance) + " " + std::to_string(request));
    return hostTakes;
}

bool WriteChange(BACnetStackProgram& program, BACnetObjectBase* written, BACnetStackErrorContainer& error,
                 const BACnetStackCallbackTable* callbacks = nullptr) {
    const BACnetAbstractSyntaxType value(written);
    return program.SetProperty(5, 3, Property::kProgramChange, false, 0, callbacks, &error, &value);
}

std::uint32_t ReadEnum(const BACnetStackProgram& program, std::uint32_t property) {
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType value;
    EXPECT_TRUE(program.GetProperty(property, false, 0, &error, &value));
    const auto* read = dynamic_cast<const BACnetPrimitiveENUM*>(value.GetObjectAtOffset(0));
    return read == nullptr ? 999 : read->GetValue();
}

// The program runs each request itself when the host does not take it.
TEST(BACnetStackProgram, RequestsMoveTheProgramThroughItsStates) {
    struct Case {
        std::uint8_t from;
        std::uint8_t request;
        std::uint8_t to;
    };
    const Case cases[] = {
        {State::kIdle, Request::kLoad, State::kRunning},
        {State::kIdle, Request::kRun, State::kRunning},
        {State::kIdle, Request::kRestart, State::kRunning},
        {State::kIdle, Request::kHalt, State::kIdle},
        {State::kIdle, Request::kUnload, State::kIdle},
        {State::kLoading, Request::kUnload, State::kIdle},
        {State::kLoading, Request::kRun, State::kLoading},
        {State::kRunning, Request::kHalt, State::kHalted},
        {State::kRunning, Request::kUnload, State::kIdle},
        {State::kRunning, Request::kRestart, State::kRunning},
        {State::kWaiting, Request::kHalt, State::kHalted},
        {State::kWaiting, Request::kUnload, State::kIdle},
        {State::kWaiting, Request::kLoad, State::kWaiting},
        {State::kHalted, Request::kRun, State::kRunning},
        {State::kHalted, Request::kLoad, State::kRunning},
        {State::kHalted, Request::kUnload, State::kIdle},
        {State::kHalted, Request::kHalt, State::kHalted},
        {State::kUnloading, Request::kLoad, State::kUnloading},
        {State::kUnloading, Request::kUnload, State::kUnloading},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.request));
        BACnetStackProgram program;
        program.SetProgramState(c.from);
        if (c.from == State::kHalted) {
            program.SetHalt(BACnetProgramError::kProgram, BACnetPrimitiveCharSTRING("division by zero"));
        }
        program.SetOutOfService(c.from == State::kIdle);
        BACnetStackErrorContainer error;
        ASSERT_TRUE(WriteChange(program, new BACnetPrimitiveENUM(c.request), error));
        EXPECT_EQ(ReadEnum(program, Property::kProgramState), c.to);
        // Done either way: the request is no longer pending.
        EXPECT_EQ(ReadEnum(program, Property::kProgramChange), Request::kReady);
        EXPECT_EQ(program.IsOutOfService(), c.to == State::kIdle);
        const bool changed = c.to != c.from;
        EXPECT_EQ(ReadEnum(program, Property::kReasonForHalt),
                  changed || c.from != State::kHalted ? BACnetProgramError::kNormal : BACnetProgramError::kProgram);
        EXPECT_EQ(program.GetDescriptionOfHalt().GetValue(),
                  changed || c.from != State::kHalted ? "" : "division by zero");
    }
}

TEST(BACnetStackProgram, TheHostMayTakeTheRequest) {
    BACnetStackCallbackTable callbacks{};
    callbacks.CallbackProgramChange = ProgramChange;
    hostCalls.clear();
    hostTakes = true;
    BACnetStackProgram program;
    BACnetStackErrorContainer error;
    ASSERT_TRUE(WriteChange(program, new BACnetPrimitiveENUM(Request::kLoad), error, &callbacks));
    EXPECT_EQ(hostCalls, std::vector<std::string>{"5 3 1"});
    // The host carries the request out: it stays pending, the state as it was,
    // and a further request waits for it.
    EXPECT_EQ(ReadEnum(program, Property::kProgramChange), Request::kLoad);
    EXPECT_EQ(ReadEnum(program, Property::kProgramState), State::kIdle);
    EXPECT_FALSE(WriteChange(program, new BACnetPrimitiveENUM(Request::kRun), error, &callbacks));
    EXPECT_EQ(error.GetErrorClass(), 1u);
    EXPECT_EQ(error.GetCode(), 139u);
    EXPECT_EQ(hostCalls.size(), 1u);
    // A host that declines leaves the request to the program.
    hostTakes = false;
    program.SetProgramChange(Request::kReady);
    ASSERT_TRUE(WriteChange(program, new BACnetPrimitiveENUM(Request::kRun), error, &callbacks));
    EXPECT_EQ(ReadEnum(program, Property::kProgramState), State::kRunning);
    EXPECT_EQ(ReadEnum(program, Property::kProgramChange), Request::kReady);
    // Ready asks for nothing, and does not reach the host.
    ASSERT_TRUE(WriteChange(program, new BACnetPrimitiveENUM(Request::kReady), error, &callbacks));
    EXPECT_EQ(hostCalls.size(), 2u);
}

TEST(BACnetStackProgram, RefusedWrites) {
    BACnetStackProgram program;
    BACnetStackErrorContainer error;
    EXPECT_FALSE(WriteChange(program, new BACnetPrimitiveUINT(1), error));
    EXPECT_EQ(error.GetCode(), 9u);
    error.Clear();
    EXPECT_FALSE(WriteChange(program, new BACnetPrimitiveENUM(6), error));
    EXPECT_EQ(error.GetCode(), 37u);
    const BACnetAbstractSyntaxType flag(new BACnetPrimitiveBOOL(false));
    for (const std::uint32_t property : {Property::kDescriptionOfHalt, Property::kOutOfService, Property::kInstanceOf,
                                         Property::kProgramState, Property::kReasonForHalt}) {
        SCOPED_TRACE(property);
        error.Clear();
        EXPECT_FALSE(program.SetProperty(5, 3, property, false, 0, nullptr, &error, &flag));
        EXPECT_EQ(error.GetCode(), 40u);
    }
    // Properties the program does not hold are the database's.
    error.Clear();
    EXPECT_FALSE(program.SetProperty(5, 3, Property::kDescription, false, 0, nullptr, &error, &flag));
    EXPECT_FALSE(error.IsSet());
    BACnetAbstractSyntaxType value;
    EXPECT_FALSE(program.GetProperty(Property::kDescription, false, 0, &error, &value));
    EXPECT_FALSE(error.IsSet());
    EXPECT_EQ(ReadEnum(program, Property::kProgramState), State::kIdle);
    EXPECT_TRUE(program.IsOutOfService());
}

}  // namespace
}  // namespace ZyrBACnetStack
