/*
 * Checks the encoding, decoding and rendering of an error that is followed by the number of the
 * first list element that failed. A small subclass fixes the service choice so that the shared
 * codec checks can build the error by type alone. BACnetCreateObjectError is rendered beside it to
 * hold both to the same element names.
 */
#include "stack/parameters/BACnetChangeListError.h"

#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetCreateObjectError.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RenderedElements.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::kAbort;
using ZyrTest::kNoRecord;

// The error of AddListElement, made as the codec checks make their values.
class AddListElementError : public BACnetChangeListError {
public:
    AddListElementError() : BACnetChangeListError(BACnetConfirmedServiceChoice::kAddListElement) {}
    AddListElementError(std::uint32_t errorClass, std::uint32_t errorCode, std::uint32_t element)
        : BACnetChangeListError(BACnetConfirmedServiceChoice::kAddListElement, errorClass, errorCode, element) {}
};

TEST(BACnetChangeListError, CarriesTheFirstFailedElementAfterTheError) {
    // The error sits between the opening and closing tags of context 0, and the element number
    // follows under context 1. Code 37 is 25 in hex. Element 300 needs two octets, 01 2C, so its
    // tag octet changes from 19 to 1A.
    ZyrTest::ExpectRoundTrip<AddListElementError>(AddListElementError(2, 37, 3), "0E 91 02 91 25 0F 19 03");
    ZyrTest::ExpectRoundTrip<AddListElementError>(AddListElementError(2, 37, 300), "0E 91 02 91 25 0F 1A 01 2C");
    ZyrTest::ExpectDecodes<AddListElementError>({
        {"the error without its [0] wrapping", "91 02 91 25 19 03", 0, "Failed to decode error ", 4},
        {"[0] left open", "0E 91 02 91 25 19 03", 0, "Failed to decode error ", 4},
        {"no first failed element", "0E 91 02 91 25 0F", 0, "Missing required parameter", 5},
        {"another tag after the error", "0E 91 02 91 25 0F 29 03", 0, "Invalid Tag Number", 4},
    });

    // Nothing has been set in this one, so encoding must refuse it even with room for all 8
    // octets.
    const AddListElementError notValid;
    const AddListElementError error(2, 37, 3);
    ZyrTest::ExpectEncodeRefusals({
        {"not valid", &notValid, true, 8, {kAbort, 0, "Invalid BACnetError object"}},
        {"seven octets of room", &error, true, 7, {kAbort, 4, nullptr}},
    });
}

// Both errors of the change-list form render their element number.
TEST(BACnetChangeListError, RendersTheErrorThenTheFirstFailedElement) {
    const AddListElementError changeList(2, 37, 3);
    const BACnetCreateObjectError createObject(2, 37, 4);
    EXPECT_EQ(changeList.GetName(), "ChangeListError");
    EXPECT_EQ(createObject.GetName(), "CreateObjectError");
    const std::vector<std::string> names = {"error", "FirstFailedElementNumber"};
    EXPECT_EQ(ZyrTest::ElementNames(changeList), names);
    EXPECT_EQ(ZyrTest::ElementNames(createObject), names);
    // The newline pins the whole number, so that 30 would not pass for 3.
    EXPECT_TRUE(ZyrTest::Contains(ZyrTest::RenderedElements(changeList), "FirstFailedElementNumber=3\n"));
    EXPECT_TRUE(ZyrTest::Contains(ZyrTest::RenderedElements(createObject), "FirstFailedElementNumber=4\n"));
}

}  // namespace
}  // namespace ZyrBACnetStack
