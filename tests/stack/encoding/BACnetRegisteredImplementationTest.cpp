#include "stack/encoding/BACnetRegisteredImplementation.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

struct Answering {
    virtual ~Answering() = default;
    virtual int Answer() const = 0;
};

struct Fixed final : Answering {
    explicit Fixed(int answer) : value(answer) {}
    int Answer() const override { return value; }
    int value;
};

// The slot answers with its fallback until the first implementation comes;
// that one stays: a null and any other are refused, the same again is taken.
TEST(RegisteredImplementation, TheFirstImplementationStaysAndOnlyItMayRegisterAgain) {
    const Fixed fallback(0);
    const Fixed first(1);
    const Fixed second(2);
    BACnetRegisteredImplementation<Answering> slot(fallback);
    EXPECT_EQ(slot.Get().Answer(), 0);

    struct Step {
        const Answering* offered;
        bool taken;
        int answer;
    };
    const Step steps[] = {
        {nullptr, false, 0}, {&first, true, 1}, {&second, false, 1}, {nullptr, false, 1}, {&first, true, 1}};
    for (const Step& step : steps) {
        EXPECT_EQ(slot.Register(step.offered), step.taken);
        EXPECT_EQ(slot.Get().Answer(), step.answer);
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
