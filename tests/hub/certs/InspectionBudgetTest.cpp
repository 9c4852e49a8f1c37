#include "hub/certs/InspectionBudget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/fake/FakeClock.h"

namespace ZyrSc::CertInspect {
namespace {

using namespace std::chrono_literals;

TEST(InspectionBudgetTest, RefusesOnceObjectsOrTimeAreSpentAndSaysSoOnce) {
    struct Case {
        const char* name;
        std::chrono::nanoseconds advance;  // after the second object
        std::string check;
        std::string detail;
    } cases[] = {
        {"objects", 0ns, "Objects",
         "only the first 3 objects were inspected (the limit for one upload); the rest was not read"},
        {"time", 2s, "Time",
         "the inspection stopped after 2000 ms: only the first 2 objects were inspected; the rest "
         "was not read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZyrPlatform::FakeClock clock;
        InspectionBudget budget(clock, 2s, 3);
        InspectionItems items;
        budget.AppendNotice(items, "u");
        EXPECT_TRUE(items.empty()) << "nothing to report before a refusal";

        EXPECT_TRUE(budget.Take());
        EXPECT_TRUE(budget.Take());
        clock.Advance(c.advance);
        const bool third = budget.Take();
        EXPECT_EQ(third, c.advance == 0ns);
        EXPECT_FALSE(budget.Take());
        clock.Advance(-c.advance);
        EXPECT_FALSE(budget.Take()) << "a refusal is final";
        EXPECT_TRUE(budget.CutShort());

        budget.AppendNotice(items, "u");
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].kind, "unknown");
        EXPECT_EQ(items[0].label, "u");
        ASSERT_EQ(items[0].checks.size(), 1u);
        EXPECT_EQ(items[0].checks[0].name, c.check);
        EXPECT_EQ(items[0].checks[0].status, "warn");
        EXPECT_EQ(items[0].checks[0].detail, c.detail);
    }
}

}  // namespace
}  // namespace ZyrSc::CertInspect
