/*
 * Compares the constants of CertBacnet with the stack's own enumeration tables, so that a number
 * that differs from its table shows up as a wrong name. The .def files are included inside a
 * function, with macros that turn the rows of one chosen table into map entries, and the test then
 * looks up each constant in the table named beside it.
 */
#include "hub/certs/CertBacnetValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace ZyrTest {
namespace {

// The names of one enumeration table of the stack, by value; the rows may
// carry an identifier or not.
std::map<std::uint32_t, std::string> NamesOf(const std::string& table);

// The stringised class name becomes the current table, so the rows that follow are kept only while
// it equals the name asked for; the END macro clears it again.
#define BACNET_ENUMERATION_BEGIN(Class) current = #Class;
#define BACNET_ENUMERATION_END(Class) current.clear();
#define BACNET_ENUM_NAME(Value, Name) \
    if (current == table) names[Value] = Name;
#define BACNET_ENUM_VALUE(Id, Value, Name) BACNET_ENUM_NAME(Value, Name)

std::map<std::uint32_t, std::string> NamesOf(const std::string& table) {
    // The macros above refer to names, current and table by name, so these must exist under those
    // names where the .def files are included.
    std::map<std::uint32_t, std::string> names;
    std::string current;
#include "stack/enums/BACnetDeviceEnumerations.def"
#include "stack/enums/BACnetErrorEnumerations.def"
#include "stack/enums/BACnetNetworkEnumerations.def"
#include "stack/enums/BACnetObjectType.def"
#include "stack/enums/BACnetPropertyIdentifier.def"
    return names;
}

TEST(CertBacnetValuesTest, ValuesAreThoseOfTheStacksTables) {
    using namespace ZyrSc::CertBacnet;
    struct Case {
        const char* table;
        std::uint32_t value;
        const char* name;
    } cases[] = {
        {"BACnetErrorCode", kErrorInvalidFileStartPosition, "invalidFileStartPosition"},
        {"BACnetErrorCode", kErrorPasswordFailure, "passwordFailure"},
        {"BACnetErrorCode", kErrorValueOutOfRange, "valueOutOfRange"},
        {"BACnetErrorCode", kErrorOptionalFunctionalityNotSupported, "optionalFunctionalityNotSupported"},
        {"BACnetErrorCode", kErrorInvalidConfigurationData, "invalidConfigurationData"},
        {"BACnetErrorCode", kErrorFileFull, "fileFull"},
        {"BACnetErrorCode", kErrorNone, "success"},
        {"BACnetObjectType", kObjectTypeFile, "file"},
        {"BACnetPropertyIdentifier", kPropertyFileSize, "fileSize"},
        {"BACnetReinitializedStateOfDevice", kReinitializeWarmstart, "warmstart"},
        {"BACnetReinitializedStateOfDevice", kReinitializeActivateChanges, "activateChanges"},
        {"BACnetNetworkPortCommand", kCommandDiscardChanges, "discardChanges"},
        {"BACnetNetworkPortCommand", kCommandGenerateCsrFile, "generateCsrFile"},
    };
    for (const auto& c : cases) {
        // operator[] gives an empty string for a value the table lacks, so a missing row fails the
        // comparison instead of throwing.
        EXPECT_EQ(NamesOf(c.table)[c.value], c.name) << c.table << " " << c.value;
    }
}

}  // namespace
}  // namespace ZyrTest
