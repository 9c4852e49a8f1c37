/*
 * Exercises a calendar's list of dates through its property interface: writing it, reading it
 * back, matching dates against it and removing elements. Each test starts from the same three
 * entries, one for each form an entry can take, written by the fixture through SetProperty. Writes
 * and removals are all or nothing, so the tests compare the encoded list before and after a
 * refusal. The present value is not derived on demand but has to be handed to the object.
 */
#include "stack/objects/BACnetStackCalendar.h"

#include "stack/datatypes/BACnetCalendarEntry.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/DecodedList.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Property = BACnetPropertyIdentifier;

// 25 December of any year, the first Monday of each month, 1 to 7 March 2024.
constexpr const char* kChristmas = "0C FF 0C 19 FF";
constexpr const char* kFirstMonday = "2B FF 01 01";
constexpr const char* kEarlyMarch = "1E A4 7C 03 01 FF A4 7C 03 07 FF 1F";

// Each string is the encoding of one entry in hex, and the list keeps the order given, on which
// the element numbers in the tests rest.
BACnetAbstractSyntaxType Entries(std::initializer_list<const char*> hexes) {
    return DecodedListOf<BACnetCalendarEntry>(hexes);
}

class Calendar : public ::testing::Test {
protected:
    // The framework builds a new fixture for each test, so changes to the list do not leak between
    // tests. EXPECT is used because ASSERT cannot be used in a constructor.
    Calendar() {
        const BACnetAbstractSyntaxType value = Entries({kChristmas, kFirstMonday, kEarlyMarch});
        BACnetStackErrorContainer error;
        EXPECT_TRUE(calendar_.SetProperty(Property::kDateList, false, 0, &error, &value));
    }
    // The encoded text shows both content and order, so one string comparison proves that a list
    // is unchanged.
    std::string DateList() {
        BACnetStackErrorContainer error;
        BACnetAbstractSyntaxType value;
        EXPECT_TRUE(calendar_.GetProperty(Property::kDateList, false, 0, &error, &value));
        EXPECT_TRUE(value.IsValid());
        return EncodeValue(value).hex;
    }

    BACnetStackCalendar calendar_;
};

TEST_F(Calendar, NamesTheDatesOfItsEntries) {
    // The last argument is the weekday counted from 0 for Monday, while a stored entry counts
    // Monday as 1. 25 December 2031 is a Thursday, hence 3.
    EXPECT_TRUE(calendar_.IsDateInDateList(2031, 12, 25, 3));
    EXPECT_TRUE(calendar_.IsDateInDateList(2024, 4, 1, 0));   // first Monday of April
    EXPECT_FALSE(calendar_.IsDateInDateList(2024, 4, 8, 0));  // second Monday
    // The range includes its last day: 7 March matches, 8 March does not.
    EXPECT_TRUE(calendar_.IsDateInDateList(2024, 3, 7, 3));
    EXPECT_FALSE(calendar_.IsDateInDateList(2024, 3, 8, 4));
    EXPECT_FALSE(BACnetStackCalendar().IsDateInDateList(2024, 3, 7, 3));
    EXPECT_FALSE(calendar_.HasPresentValue());
    // Setting false still counts as having a value, so "not yet known" stays distinct from "not in
    // the list".
    calendar_.SetPresentValue(false);
    EXPECT_TRUE(calendar_.HasPresentValue());
}

TEST_F(Calendar, RefusedDateListWritesChangeNothing) {
    const std::string before = DateList();
    struct Case {
        const char* name;
        bool useArrayIndex;
        BACnetAbstractSyntaxType value;
        std::uint16_t code;
        const char* line;
    };
    BACnetAbstractSyntaxType notAnEntry = Entries({kChristmas});
    // The bad element comes second, after a good one, so a write that stored elements as it
    // checked them would be noticed.
    notAnEntry.InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT(3));
    // Element numbers in the log start at 0. A range must have ends that are either unspecified or
    // fully specific, so an end with only the year left open is refused.
    const Case cases[] = {
        {"array index", true, Entries({kChristmas}), BACnetErrorCode::kPropertyIsNotAnArray, nullptr},
        {"an Unsigned", false, notAnEntry, BACnetErrorCode::kInvalidDataType,
         "Date_List element [1] is not a BACnetCalendarEntry"},
        {"range from an odd month", false, Entries({"1E A4 7C 0D 01 FF A4 FF FF FF FF 1F"}),
         BACnetErrorCode::kValueOutOfRange,
         "Date_List element [0] has a DateRange endpoint that is neither unspecified nor a specific date"},
        {"range to any year", false, Entries({kChristmas, "1E A4 7C 03 01 FF A4 FF 03 09 FF 1F"}),
         BACnetErrorCode::kValueOutOfRange,
         "Date_List element [1] has a DateRange endpoint that is neither unspecified nor a specific date"},
        {"week 10", false, Entries({"2B FF 0A 01"}), BACnetErrorCode::kValueOutOfRange,
         "Date_List element [0] has a malformed BACnetWeekNDay"},
    };
    for (const Case& c : cases) {
        BACnetStackErrorContainer error;
        StackLogCapture log;
        EXPECT_FALSE(calendar_.SetProperty(Property::kDateList, c.useArrayIndex, 0, &error, &c.value)) << c.name;
        ExpectRecord(error, BACnetStackErrorContainer::kError, c.code);
        EXPECT_EQ(error.GetErrorClass(), BACnetErrorClass::kProperty) << c.name;
        if (c.line != nullptr) {
            EXPECT_TRUE(log.Contains(c.line)) << log.Text();
        }
    }
    EXPECT_EQ(DateList(), before);
    // Dates are taken as they come, and an empty list empties it.
    const BACnetAbstractSyntaxType odd = Entries({"0C FF 0D 21 FF"});
    BACnetStackErrorContainer error;
    // A month of 13 passes here in a single date, though the same month was refused as the end of
    // a range.
    EXPECT_TRUE(calendar_.SetProperty(Property::kDateList, false, 0, &error, &odd));
    const BACnetAbstractSyntaxType none;
    EXPECT_TRUE(calendar_.SetProperty(Property::kDateList, false, 0, &error, &none));
    EXPECT_EQ(DateList(), "");
}

TEST_F(Calendar, RemovesMatchedEntriesOrNothing) {
    // Two elements equal to the one stored Christmas: the second has no match.
    const BACnetAbstractSyntaxType twice = Entries({kChristmas, kChristmas});
    BACnetStackErrorContainer error;
    StackLogCapture log;
    // Each stored entry can match only one requested element. The first Christmas uses up the
    // stored one, so the second fails the whole request.
    EXPECT_FALSE(calendar_.RemoveProperty(Property::kDateList, &twice, &error));
    ExpectRecord(error, BACnetStackErrorContainer::kError, BACnetErrorCode::kListElementNotFound);
    EXPECT_EQ(error.GetErrorClass(), BACnetErrorClass::kServices);
    // The failed element is reported to the requester counted from 1, so it is 2 here, while the
    // log below calls the same element [1].
    EXPECT_EQ(error.GetFirstFailedElementNumber(), 2u);
    EXPECT_TRUE(log.Contains("RemoveListElement: requested element [1] is not in the Date_List")) << log.Text();
    // Christmas is still in the list although it had matched, so nothing is removed until all
    // elements are found.
    EXPECT_EQ(DateList(), std::string("0C FF 0C 19 FF 2B FF 01 01 ").append(kEarlyMarch));

    const BACnetAbstractSyntaxType nothing;
    // Asking to remove nothing succeeds and changes nothing.
    EXPECT_TRUE(calendar_.RemoveProperty(Property::kDateList, &nothing, &error));
    const BACnetAbstractSyntaxType christmas = Entries({kChristmas});
    EXPECT_TRUE(calendar_.RemoveProperty(Property::kDateList, &christmas, &error));
    // The remaining entries keep their order.
    EXPECT_EQ(DateList(), std::string(kFirstMonday).append(" ").append(kEarlyMarch));
    EXPECT_FALSE(calendar_.RemoveProperty(Property::kDateList, nullptr, &error));
    ExpectRecord(error, BACnetStackErrorContainer::kError, BACnetErrorCode::kInvalidDataType);
}

}  // namespace
}  // namespace ZyrBACnetStack
