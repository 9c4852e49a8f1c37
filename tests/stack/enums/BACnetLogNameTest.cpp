#include "stack/enums/BACnetLogName.h"

#include <gtest/gtest.h>

#include <string>

namespace ZyrBACnetStack {
namespace {

// Each table's name where it has one; the number where it has none: a
// withdrawn value, a proprietary one, one past the table.
TEST(BACnetLogName, TheNameOrTheNumber) {
    const struct {
        const char* what;
        BACnetLogName name;
        const char* text;
    } cases[] = {
        {"confirmed service", BACnetLogName::ConfirmedService(15), "writeProperty"},
        {"withdrawn confirmed service", BACnetLogName::ConfirmedService(13), "13"},
        {"unconfirmed service", BACnetLogName::UnconfirmedService(8), "whoIs"},
        {"unconfirmed service past the table", BACnetLogName::UnconfirmedService(255), "255"},
        {"object type", BACnetLogName::ObjectType(2), "analogValue"},
        {"proprietary object type", BACnetLogName::ObjectType(128), "128"},
        {"property", BACnetLogName::Property(85), "presentValue"},
        {"largest property identifier", BACnetLogName::Property(4294967295U), "4294967295"},
        {"error class", BACnetLogName::ErrorClass(2), "property"},
        {"error code", BACnetLogName::ErrorCode(31), "unknownObject"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(c.name.Text()), c.text) << c.what;
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
