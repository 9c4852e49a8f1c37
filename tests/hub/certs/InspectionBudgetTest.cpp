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

// Key derivations are charged in rounds against the upload's and the
// file's share, and refused once either would be passed or the deadline
// has passed; the notice says which share it was.
TEST(InspectionBudgetTest, KeyDerivationsAreChargedPerUploadAndPerFile) {
    ZyrPlatform::FakeClock clock;
    InspectionBudget budget(clock, 2s, 10, 300, 200);
    budget.BeginFile();
    EXPECT_TRUE(budget.Holds(200));
    EXPECT_FALSE(budget.Holds(201)) << "beyond the file's share";
    EXPECT_TRUE(budget.TakeDerivation(150));
    EXPECT_TRUE(budget.TakeDerivation(50));
    EXPECT_FALSE(budget.Holds(1));
    budget.BeginFile();
    EXPECT_TRUE(budget.Holds(100));
    EXPECT_FALSE(budget.Holds(101)) << "beyond what the upload has left";
    EXPECT_EQ(budget.Derivations(), 2u);
    EXPECT_EQ(budget.DerivationRounds(), 200u);
    EXPECT_FALSE(budget.CutShort());
    EXPECT_FALSE(budget.TakeDerivation(101));
    EXPECT_TRUE(budget.CutShort());
    EXPECT_FALSE(budget.TakeDerivation(1)) << "a refusal is final";
    EXPECT_FALSE(budget.Take());
    InspectionItems items;
    budget.AppendNotice(items, "u");
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].checks.size(), 1u);
    EXPECT_EQ(items[0].checks[0].name, "Key derivations");
    EXPECT_EQ(items[0].checks[0].detail,
              "a .pfx file asks for more key derivations than one inspection runs (200 rounds for a file, 300 for an "
              "upload): only the first 0 objects were inspected; the rest was not read");

    // The deadline is checked before each derivation, not only between objects.
    InspectionBudget late(clock, 2s);
    EXPECT_TRUE(late.TakeDerivation(1));
    clock.Advance(2s);
    EXPECT_FALSE(late.TakeDerivation(1));
    EXPECT_EQ(late.Derivations(), 1u);
    items.clear();
    late.AppendNotice(items, "u");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].checks[0].name, "Time");

    // A file refused in advance stops the budget the same way.
    InspectionBudget ahead(clock);
    ahead.RefuseDerivations();
    EXPECT_TRUE(ahead.CutShort());
    EXPECT_FALSE(ahead.Take());
}

}  // namespace
}  // namespace ZyrSc::CertInspect
