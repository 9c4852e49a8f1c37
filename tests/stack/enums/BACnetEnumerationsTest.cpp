/*
 * Checks the enumeration classes and their value-to-name maps, mostly by walking tables instead of
 * writing one test per class. The table files are expanded here with local macros, once into a
 * list of classes and once into a list of rows, and the tests loop over those lists through
 * function pointers. Names, map sizes and fingerprints pin down the table contents, while the
 * encode, decode, clone and assignment tests pin down how objects behave. Four classes refuse
 * out-of-range values and have a test of their own; the general test skips them by name. The log
 * capture and the error container show what a refusal reports.
 */
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"
#include "stack/enums/BACnetAccessControlEnumerations.h"
#include "stack/enums/BACnetAuthenticationEnumerations.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetDoorShedStructureEnumerations.h"
#include "stack/enums/BACnetEngineeringUnits.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetLifeSafetyEnumerations.h"
#include "stack/enums/BACnetLiftEscalatorEnumerations.h"
#include "stack/enums/BACnetLightingColorTimerEnumerations.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/enums/BACnetServiceNames.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::Hex;
using ZyrTest::Octets;
using ZyrTest::StackLogCapture;

// Every enumeration class, gathered from the family tables.
struct EnumerationClass {
    const char* className;
    // Compared with the dynamic type of a clone, which shows that Clone keeps the derived class
    // and does not return a plain base object.
    std::type_index type;
    // A new object of the class holding `value`.
    std::unique_ptr<BACnetPrimitiveENUM> (*make)(std::uint32_t value);
    // The static accessor of the class. Its address result is compared with what the virtual
    // GetValueNames returns.
    const BACnetValueNameMap& (*valueNames)();
};

// A constructor has no address, so this wrapper gives the constructors one common function pointer
// type. It passes the value to the constructor, which does no range check even in the
// range-checked classes.
template <class Enumeration>
std::unique_ptr<BACnetPrimitiveENUM> Make(std::uint32_t value) {
    return std::make_unique<Enumeration>(value);
}

inline const std::vector<EnumerationClass>& AllEnumerationClasses() {
// For this list the opening macro of a class yields one entry and the row macros yield nothing, so
// the included table shrinks to its class names. `#Class` turns the name into the string that the
// tests compare and print.
#define BACNET_ENUMERATION_BEGIN(Class) {#Class, typeid(Class), &Make<Class>, &Class::ValueNames},
#define BACNET_ENUM_VALUE(identifier, value, name)
#define BACNET_ENUM_WITHDRAWN(identifier, value, name)
#define BACNET_ENUMERATION_END(Class)
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid between tests. The macros must be defined before the include below and undefined after
    // it, because AllTableRows gives the same names other meanings.
    static const std::vector<EnumerationClass> classes = {
#include "tests/stack/enums/EnumerationTables.inc"
    };
#undef BACNET_ENUMERATION_END
#undef BACNET_ENUM_WITHDRAWN
#undef BACNET_ENUM_VALUE
#undef BACNET_ENUMERATION_BEGIN
    return classes;
}

// One row of a table: identifier, value and name.
struct TableRow {
    const char* identifier;
    // Used just to tell which row failed; the identifier is checked against the name.
    std::uint32_t value;
    const char* name;
};

// Every row of the enumeration tables, of the reject and abort reasons and of
// the service choices.
inline const std::vector<TableRow>& AllTableRows() {
// The reverse of AllEnumerationClasses: the class and map brackets yield nothing and the row
// macros yield the entries.
#define BACNET_ENUMERATION_BEGIN(Class)
#define BACNET_ENUM_VALUE(identifier, value, name) {#identifier, value, name},
// Withdrawn rows are listed like the others, because their constants must follow the naming rule
// too although the maps hold no name for them.
#define BACNET_ENUM_WITHDRAWN(identifier, value, name) {#identifier, value, name},
#define BACNET_ENUMERATION_END(Class)
#define BACNET_NAME_MAP_BEGIN(Constants, Names)
#define BACNET_NAME_MAP_END(Constants, Names)
    // The three includes land inside one initialiser list, so their rows form a single sequence.
    // Any macro they use must therefore expand to nothing or to a row ending in a comma.
    static const std::vector<TableRow> rows = {
#include "tests/stack/enums/EnumerationTables.inc"
#include "stack/encoding/BACnetStackReasonCodes.def"
#include "stack/enums/BACnetServiceNames.def"
    };
#undef BACNET_NAME_MAP_END
#undef BACNET_NAME_MAP_BEGIN
#undef BACNET_ENUMERATION_END
#undef BACNET_ENUM_WITHDRAWN
#undef BACNET_ENUM_VALUE
#undef BACNET_ENUMERATION_BEGIN
    return rows;
}


// Splits captured log text so that tests can count reports. A final newline adds no extra entry:
// "a\nb\n" gives two lines, and empty text gives none. An empty line in the middle does count.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Narrows the length to the 16-bit type passed to the decoders. The octet strings in these tests
// have at most five octets, so nothing is cut off.
std::uint16_t Size(const Octets& octets) {
    return static_cast<std::uint16_t>(octets.size());
}

// Read by a constructor during static initialisation, before the maps' own
// start-up initialisers may have run.
struct ReadAtStaticInitialisation {
    // The three reads happen in the order in which the members are declared. They cover a class
    // map, a map without a class, and a lookup through an object.
    ReadAtStaticInitialisation()
        : objectTypes(BACnetObjectType::ValueNames().size()),
          rejectReasons(RejectReasonNames().size()),
          text(BACnetEngineeringUnits(95).GetValueText()) {}
    std::size_t objectTypes;
    std::size_t rejectReasons;
    std::string text;
};
// Must stay at namespace scope: the order of dynamic initialisation between translation units is
// not fixed, and a local object in the test would be built after start-up and prove nothing.
const ReadAtStaticInitialisation kReadEarly;

// Looks at what was stored during start-up, not at the maps as they are now. The counts match
// those in MapSizes, so a map that was still empty or half filled at the early read shows up here.
TEST(BACnetEnumerations, MapsAreCompleteForStaticConstructors) {
    EXPECT_EQ(kReadEarly.objectTypes, 64u);
    EXPECT_EQ(kReadEarly.rejectReasons, 11u);
    EXPECT_EQ(kReadEarly.text, "noUnits");
}

// Runs the same checks on the whole list, so a class added to the tables is covered without new
// code; only the count of 78 has to be raised.
TEST(BACnetEnumerations, EveryClassFollowsTheFamily) {
    const auto& classes = AllEnumerationClasses();
    EXPECT_EQ(classes.size(), 78u);
    // Collects map addresses, not contents. Two classes sharing one map would leave fewer entries
    // than there are classes.
    std::set<const BACnetValueNameMap*> maps;
    for (const EnumerationClass& c : classes) {
        SCOPED_TRACE(c.className);
        const std::unique_ptr<BACnetPrimitiveENUM> value = c.make(2);
        // Set before cloning, so that the comparison further down shows the context tag is copied
        // along with the value.
        value->SetContextTag(3);
        // GetName leaves out the "BACnet" prefix that the class name carries.
        EXPECT_EQ("BACnet" + value->GetName(), c.className);
        EXPECT_EQ(value->GetDatatype(), 9);
        // Compares addresses: the virtual accessor and the static one must hand out the very same
        // map, not an equal copy.
        EXPECT_EQ(&value->GetValueNames(), &c.valueNames());
        EXPECT_FALSE(c.valueNames().empty());
        // Holds for a class without a name for 2 as well, since both sides then give the fallback
        // text.
        EXPECT_EQ(value->GetValueText(), BACnetPrimitiveENUM::EnumValueToString(2, c.valueNames()));
        maps.insert(&c.valueNames());

        // Clone returns a raw pointer that the caller owns; the unique_ptr takes it over.
        const std::unique_ptr<BACnetObjectBase> clone(value->Clone());
        ASSERT_NE(clone, nullptr);
        // typeid on a reference to a polymorphic object gives its dynamic type, which is what has
        // to match the entry.
        const BACnetObjectBase& cloned = *clone;
        EXPECT_EQ(std::type_index(typeid(cloned)), c.type);
        EXPECT_TRUE(clone->IsValid());
        EXPECT_EQ(clone->GetContextTag(), 3);
        EXPECT_TRUE(clone->IsEqual(value.get()));
        EXPECT_EQ(clone->GetName(), value->GetName());

        // A default object waits for a value.
        const std::unique_ptr<BACnetPrimitiveENUM> empty = c.make(0);
        // Reset clears the validity of an object that was built with a value, yet the application
        // tag number stays 9.
        empty->Reset();
        EXPECT_FALSE(empty->IsValid());
        EXPECT_EQ(empty->GetTag().GetTagNumber(), 9);
    }
    EXPECT_EQ(maps.size(), classes.size());  // one map per class, even for equal names
}

TEST(BACnetEnumerations, ClassesWithoutARangeCheckHoldAnyValue) {
    // These are the classes tested in RangeCheckedClasses. A class that gains a range check has to
    // be added here, or its SetValue(300) fails below, and it needs a row in that test.
    const std::set<std::string> bounded = {"BACnetDoorValue", "BACnetDoorSecuredStatus", "BACnetAccessPassbackMode",
                                           "BACnetLockStatus"};
    // 0x94 holds tag number 9 in its high four bits and length 4 in its low three. The four octets
    // after it are the largest 32-bit value, 4294967295.
    const Octets octets = {0x94, 0xFF, 0xFF, 0xFF, 0xFF};
    for (const EnumerationClass& c : AllEnumerationClasses()) {
        if (bounded.count(c.className) != 0) {
            continue;
        }
        SCOPED_TRACE(c.className);
        const std::unique_ptr<BACnetPrimitiveENUM> value = c.make(0);
        // 300 does not fit in one octet, so an 8-bit limit would show here.
        EXPECT_TRUE(value->SetValue(300));
        BACnetStackErrorContainer error;
        // Five octets are consumed: one for the tag and four for the value. ASSERT is used because
        // the following checks mean nothing after a failed decode.
        ASSERT_EQ(value->Decode(octets.data(), Size(octets), &error), 5);
        EXPECT_TRUE(value->IsValid());
        EXPECT_EQ(value->GetValueText(), "Unknown Enumeration Value (4294967295)");
        std::array<std::uint8_t, 8> out{};
        // Encoding has to give back the octets that were decoded, so a value without a name
        // survives the round trip unchanged.
        ASSERT_EQ(value->Encode(out.data(), 8, &error), 5);
        EXPECT_EQ(Hex(out.data(), 5), Hex(octets));
    }
}

// A name starts with a lower-case letter and holds letters and digits only; "pH" passes. Withdrawn
// values are not seen here, because the maps have no entry for them.
TEST(BACnetEnumerations, NamesFollowTheNamingRule) {
    for (const EnumerationClass& c : AllEnumerationClasses()) {
        for (const auto& [value, name] : c.valueNames()) {
            SCOPED_TRACE(std::string(c.className) + " " + std::to_string(value) + " " + name);
            // The one exception is matched by class and value, so a hyphen in any other name still
            // fails.
            if (std::string(c.className) == "BACnetNetworkType" && value == 11) {
                EXPECT_EQ(name, "secure-connect");  // keeps the standard's hyphen
                continue;
            }
            // Calling front() on an empty string is undefined, so the test has to stop here and
            // not just record a failure.
            ASSERT_FALSE(name.empty());
            // The cast matters because the character functions are undefined for negative
            // arguments, and plain char may be signed.
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(name.front())));
            for (const char ch : name) {
                EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch)));
            }
        }
    }
}

// The sizes count named values, not the span of numbers. Object types run from 0 to 64, which is
// 65 numbers, but 38 has no name, leaving 64. Error codes run to 229 and lack 33, leaving 229.
TEST(BACnetEnumerations, MapSizes) {
    EXPECT_EQ(BACnetPropertyIdentifier::ValueNames().size(), 512u);
    EXPECT_EQ(BACnetEngineeringUnits::ValueNames().size(), 427u);
    EXPECT_EQ(BACnetObjectType::ValueNames().size(), 64u);
    EXPECT_EQ(BACnetErrorCode::ValueNames().size(), 229u);
    EXPECT_EQ(BACnetErrorClass::ValueNames().size(), 8u);
    EXPECT_EQ(RejectReasonNames().size(), 11u);
    EXPECT_EQ(AbortReasonNames().size(), 13u);
    EXPECT_EQ(BACnetSCConnectionState::ValueNames(),
              (BACnetValueNameMap{
                  {0, "notConnected"}, {1, "connected"}, {2, "disconnectedWithErrors"}, {3, "failedToConnect"}}));

    // The builders fill the map they are given and hand it back.
    BACnetValueNameMap names;
    // Compares addresses, to show that the builder returns its argument and not another map.
    EXPECT_EQ(&BACnetLightingTransition::BuildValueNames(names), &names);
    // The two transition classes have equal names but separate maps, as EveryClassFollowsTheFamily
    // demands, so changing one table means changing the other.
    EXPECT_EQ(names, BACnetColorTransition::ValueNames());
    BACnetValueNameMap reasons;
    EXPECT_EQ(AbortReasonNames(reasons), AbortReasonNames());
}

// FNV-1a over the text of a table: its name, then one line per pair.
std::uint64_t Fingerprint(std::uint64_t hash, const std::string& table, const BACnetValueNameMap& names) {
    std::string text = table + "\n";
    for (const auto& [value, name] : names) {
        text += std::to_string(value) + " " + name + "\n";
    }
    for (const char ch : text) {
        // Unsigned arithmetic wraps at 64 bits, which the hash relies on. Without the cast, a
        // negative char would be sign-extended and flip the upper bits too.
        hash = (hash ^ static_cast<unsigned char>(ch)) * 0x100000001b3u;
    }
    return hash;
}

TEST(BACnetEnumerations, TablesKeepTheirPairs) {
    // The fingerprint of every map, taken from the tables before their rows
    // carried identifiers: a changed, lost or added pair changes it.
    std::uint64_t hash = 0xcbf29ce484222325u;
    // Counted beside the hash to help read a failure: a wrong hash with the right count points to
    // a changed or moved pair, not to a lost or added one.
    std::size_t pairs = 0;
    for (const EnumerationClass& c : AllEnumerationClasses()) {
        hash = Fingerprint(hash, c.className, c.valueNames());
        pairs += c.valueNames().size();
    }
    // The reason maps belong to no class, so they are added by hand under fixed labels. These
    // labels and the order of the calls are part of the expected hash.
    hash = Fingerprint(hash, "RejectReasonNames", RejectReasonNames());
    hash = Fingerprint(hash, "AbortReasonNames", AbortReasonNames());
    pairs += RejectReasonNames().size() + AbortReasonNames().size();
    EXPECT_EQ(pairs, 1886u);
    EXPECT_EQ(hash, 0xf223dc821c7afcc2u);

    // Starts again from the initial value, so a change in the service names leaves the first
    // fingerprint alone and the failing check tells which group changed.
    hash = Fingerprint(0xcbf29ce484222325u, "ConfirmedServiceNames", ConfirmedServiceNames());
    hash = Fingerprint(hash, "UnconfirmedServiceNames", UnconfirmedServiceNames());
    EXPECT_EQ(ConfirmedServiceNames().size() + UnconfirmedServiceNames().size(), 47u);
    EXPECT_EQ(hash, 0xef9385d774b10596u);
}

TEST(BACnetEnumerations, IdentifiersFollowTheNames) {
    const auto& rows = AllTableRows();
    // 1886 and 47 are the pairs counted in TablesKeepTheirPairs. The maps behind those counts
    // leave withdrawn values out, so the rows come to 1947.
    EXPECT_EQ(rows.size(), 1886u + 11u + 47u + 3u);  // with the withdrawn values
    for (const TableRow& row : rows) {
        // Builds the identifier from the name: a leading "k", then the name with the first letter
        // of each word in upper case and hyphens dropped. "secure-connect" gives "kSecureConnect"
        // and "pH" gives "kPH".
        std::string expected = "k";
        bool wordStart = true;
        for (const char ch : std::string(row.name)) {
            if (ch == '-') {
                // The hyphen itself is not copied; it only makes the next character upper case.
                wordStart = true;
                continue;
            }
            expected += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
            wordStart = false;
        }
        // One side is a std::string, so the texts are compared and not the pointers.
        EXPECT_EQ(row.identifier, expected) << row.value;
    }
    // A withdrawn value keeps its constant, though its class has no name for it.
    EXPECT_EQ(BACnetObjectType::kNetworkSecurity, 38u);
    EXPECT_EQ(BACnetConfirmedServiceChoice::kReadPropertyConditional, 13u);
    EXPECT_EQ(BACnetNetworkType::kSecureConnect, 11u);
}

// Reads the name through a temporary object of the class. Its signature matches RejectText and
// AbortText, so all three fit the function pointer in the table of NamesOfValues.
template <class Enumeration>
std::string Text(std::uint32_t value) {
    return Enumeration(value).GetValueText();
}

// Reject reasons have a map but no enumeration class here, so the lookup goes straight to the
// static function that takes the map.
std::string RejectText(std::uint32_t value) {
    return BACnetPrimitiveENUM::EnumValueToString(value, RejectReasonNames());
}

std::string AbortText(std::uint32_t value) {
    return BACnetPrimitiveENUM::EnumValueToString(value, AbortReasonNames());
}

// The rows pick edges and gaps: a last named value and the one after it, such as 7 and 8 of
// BACnetErrorClass, or a hole such as 11 of BACnetReliability. Some names recur under different
// numbers, like "up" as 3 in BACnetLiftCarDirection and 2 in BACnetEscalatorMode, which would
// expose a lookup in the wrong map.
TEST(BACnetEnumerations, NamesOfValues) {
    struct Case {
        std::string (*text)(std::uint32_t);
        std::uint32_t value;
        const char* name;  // nullptr: a value without a name
    } cases[] = {
        {&Text<BACnetProtocolLevel>, 3, "nonBacnetApplication"},
        {&Text<BACnetProtocolLevel>, 7, nullptr},
        {&Text<BACnetErrorClass>, 7, "communication"},
        {&Text<BACnetErrorClass>, 8, nullptr},
        {&Text<BACnetErrorCode>, 14, "invalidTimestamp"},
        {&Text<BACnetErrorCode>, 33, nullptr},
        {&Text<BACnetErrorCode>, 148, "notABacnetScHub"},
        {&Text<BACnetErrorCode>, 229, "invalidToken"},
        {&Text<BACnetErrorCode>, 230, nullptr},
        {&RejectText, 10, "invalidDataEncoding"},
        {&RejectText, 11, nullptr},
        {&AbortText, 11, "apduTooLong"},
        {&AbortText, 12, "inconsistentAttributes"},
        {&AbortText, 13, nullptr},
        {&Text<BACnetNetworkType>, 8, nullptr},
        {&Text<BACnetNetworkType>, 11, "secure-connect"},
        {&Text<BACnetNetworkPortCommand>, 1, "discardChanges"},
        {&Text<BACnetNetworkPortCommand>, 9, "generateCsrFile"},
        {&Text<BACnetNetworkPortCommand>, 11, nullptr},
        {&Text<BACnetReinitializedStateOfDevice>, 7, "activateChanges"},
        {&Text<BACnetEnableDisable>, 3, nullptr},
        {&Text<BACnetSCHubConnectorState>, 2, "connectedToFailover"},
        {&Text<BACnetSCConnectionState>, 4, nullptr},
        {&Text<BACnetObjectType>, 0, "analogInput"},
        {&Text<BACnetObjectType>, 38, nullptr},
        {&Text<BACnetObjectType>, 39, "bitstringValue"},
        {&Text<BACnetObjectType>, 64, "colorTemperature"},
        {&Text<BACnetObjectType>, 65, nullptr},
        {&Text<BACnetPropertyIdentifier>, 18, nullptr},
        {&Text<BACnetPropertyIdentifier>, 85, "presentValue"},
        {&Text<BACnetPropertyIdentifier>, 511, "issuerCertificateFiles"},
        {&Text<BACnetPropertyIdentifier>, 600, nullptr},
        {&Text<BACnetPropertyIdentifier>, 4194304, "maxBvlcLengthAccepted"},
        {&Text<BACnetPropertyIdentifier>, 4194318, "scHubConnectorState"},
        {&Text<BACnetPropertyIdentifier>, 4194349, "maxProxiedIAmsPerSecond"},
        {&Text<BACnetPropertyIdentifier>, 4194350, nullptr},
        {&Text<BACnetEngineeringUnits>, 62, "degreesCelsius"},
        {&Text<BACnetEngineeringUnits>, 95, "noUnits"},
        {&Text<BACnetEngineeringUnits>, 234, "pH"},
        {&Text<BACnetEngineeringUnits>, 254, "millionStandardCubicFeetPerMinute"},
        {&Text<BACnetEngineeringUnits>, 255, nullptr},
        {&Text<BACnetEngineeringUnits>, 47807, nullptr},
        {&Text<BACnetEngineeringUnits>, 47808, "standardCubicFeetPerDay"},
        {&Text<BACnetEngineeringUnits>, 47813, nullptr},
        {&Text<BACnetEngineeringUnits>, 47957, nullptr},
        {&Text<BACnetEngineeringUnits>, 47981, "picoseconds"},
        {&Text<BACnetEngineeringUnits>, 47982, nullptr},
        {&Text<BACnetEventState>, 2, "offnormal"},
        {&Text<BACnetEventState>, 6, nullptr},
        {&Text<BACnetEventType>, 12, nullptr},
        {&Text<BACnetEventType>, 20, "none"},
        {&Text<BACnetNotifyType>, 2, "ackNotification"},
        {&Text<BACnetReliability>, 10, "configurationError"},
        {&Text<BACnetReliability>, 11, nullptr},
        {&Text<BACnetReliability>, 12, "communicationFailure"},
        {&Text<BACnetSegmentation>, 0, "segmentedBoth"},
        {&Text<BACnetBackupState>, 3, "performingABackup"},
        {&Text<BACnetRestartReason>, 8, "activateChanges"},
        {&Text<BACnetRestartReason>, 9, nullptr},
        {&Text<BACnetFaultType>, 8, nullptr},
        {&Text<BACnetLoggingType>, 1, "cov"},
        {&Text<BACnetLifeSafetyState>, 27, "oeoPhase1Recall"},
        {&Text<BACnetLifeSafetyState>, 34, "testOeoUnaffected"},
        {&Text<BACnetLifeSafetyState>, 35, nullptr},
        {&Text<BACnetLifeSafetyMode>, 14, "default"},
        {&Text<BACnetDoorStatus>, 9, "limitedOpened"},
        {&Text<BACnetDoorStatus>, 10, nullptr},
        {&Text<BACnetLightingInProgress>, 5, "trimActive"},
        {&Text<BACnetColorOperationInProgress>, 5, nullptr},
        {&Text<BACnetColorOperation>, 2, "fadeToCct"},
        {&Text<BACnetBinaryLightingPV>, 6, "toggle"},
        {&Text<BACnetAccessEvent>, 16, "noEntryAfterGranted"},
        {&Text<BACnetAccessEvent>, 127, nullptr},
        {&Text<BACnetAccessEvent>, 128, "deniedDenyAll"},
        {&Text<BACnetAccessEvent>, 164, "deniedOther"},
        {&Text<BACnetAuthorizationMode>, 0, "authorize"},
        {&Text<BACnetAuthorizationMode>, 5, "none"},
        {&Text<BACnetAuthenticationFactorType>, 10, "wiegand37Facility"},
        {&Text<BACnetAuthenticationFactorType>, 25, nullptr},
        {&Text<BACnetAccessAuthenticationFactorDisable>, 1, "disabled"},
        {&Text<BACnetAuthenticationStatus>, 2, "disabled"},
        {&Text<BACnetLiftCarDirection>, 3, "up"},
        {&Text<BACnetEscalatorMode>, 2, "up"},
        {&Text<BACnetEscalatorOperationDirection>, 1, "stopped"},
        {&Text<BACnetLiftFault>, 0, "controllerFault"},
        {&Text<BACnetLiftFault>, 11, "controllerSupplyFault"},
        {&Text<BACnetEscalatorFault>, 6, "controllerSupplyFault"},
        {&Text<BACnetLiftCarMode>, 14, nullptr},
    };
    // A null name is turned into the fallback text, so 33 of BACnetErrorCode expects "Unknown
    // Enumeration Value (33)".
    for (const auto& c : cases) {
        const std::string expected =
            c.name != nullptr ? c.name : "Unknown Enumeration Value (" + std::to_string(c.value) + ")";
        EXPECT_EQ(c.text(c.value), expected) << c.value;
    }
}

TEST(BACnetEnumerations, ContextTaggedValueDecodesIntoItsClass) {
    // 0x09 is context tag 0 with length 1, and the value 7 follows. A context tag does not carry
    // the datatype, so it is the object decoded into that makes this an enumeration.
    const Octets octets = {0x09, 0x07};
    BACnetReinitializedStateOfDevice state;
    BACnetStackErrorContainer error;
    EXPECT_EQ(state.DecodeWithContext(octets.data(), Size(octets), &error, 0, false), 2);
    EXPECT_EQ(state.GetValueText(), "activateChanges");
}

// Takes each class through SetValue, Decode, a context-tagged field, assignment and construction,
// since a refusal leaves different traces in each. The blocks share one object, so the state left
// by one is where the next begins.
TEST(BACnetEnumerations, RangeCheckedClasses) {
    struct Case {
        const char* className;
        std::unique_ptr<BACnetPrimitiveENUM> (*make)(std::uint32_t);
        // Accepted values run from 0 to limit - 1, so BACnetDoorValue takes 0 to 3.
        std::uint32_t limit;  // the first value refused
        const char* domain;
        const char* lastName;  // the name of limit - 1
    } cases[] = {
        {"BACnetDoorValue", &Make<BACnetDoorValue>, 4, "doorValue", "extendedPulseUnlock"},
        {"BACnetDoorSecuredStatus", &Make<BACnetDoorSecuredStatus>, 3, "doorSecuredStatus", "unknown"},
        {"BACnetAccessPassbackMode", &Make<BACnetAccessPassbackMode>, 3, "accessPassbackMode", "softPassback"},
        {"BACnetLockStatus", &Make<BACnetLockStatus>, 5, "lockStatus", "unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        const std::string method = std::string("ZyrBACnetStack::") + c.className + "::";
        // Builds the expected message, for example "doorValue is out of the defined ENUMERATED
        // domain: 4".
        const auto refusal = [&](std::uint32_t value) {
            return std::string(c.domain) + " is out of the defined ENUMERATED domain: " + std::to_string(value);
        };

        // SetValue refuses and keeps what was there.
        const std::unique_ptr<BACnetPrimitiveENUM> value = c.make(1);
        {
            // Each step has its own capture in its own scope, so the line counts below belong to
            // that step alone.
            StackLogCapture log;
            EXPECT_TRUE(value->SetValue(c.limit - 1));
            EXPECT_EQ(log.Text(), "");
        }
        EXPECT_EQ(value->GetValueText(), c.lastName);
        // 256 has a low octet of 0, which is in range. Refusing it shows that the full value is
        // compared before any narrowing to 8 bits.
        for (const std::uint32_t refused : {c.limit, 256u}) {
            StackLogCapture log;
            EXPECT_FALSE(value->SetValue(refused));
            const auto lines = Lines(log.Text());
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(method + "SetValue()"), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(refusal(refused)), std::string::npos) << lines[0];
            // The last accepted value is still there and still valid, in contrast to a refused
            // Decode below.
            EXPECT_EQ(value->GetValue(), c.limit - 1);
            EXPECT_TRUE(value->IsValid());
        }

        // Decode takes the highest value and rejects the next: two lines, SetValue's first.
        const Octets highest = {0x91, static_cast<std::uint8_t>(c.limit - 1)};
        BACnetStackErrorContainer error;
        EXPECT_EQ(value->Decode(highest.data(), Size(highest), &error), 2);
        EXPECT_FALSE(error.IsSet());
        // The same two values in encoded form: the limit in one octet under 0x91, and 256 in two
        // octets under 0x92.
        for (const Octets& octets : {Octets{0x91, static_cast<std::uint8_t>(c.limit)}, Octets{0x92, 0x01, 0x00}}) {
            SCOPED_TRACE(Hex(octets));
            BACnetStackErrorContainer refusedError;
            StackLogCapture log;
            EXPECT_EQ(value->Decode(octets.data(), Size(octets), &refusedError), 0);
            const auto lines = Lines(log.Text());
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_NE(lines[0].find(method + "SetValue()"), std::string::npos) << lines[0];
            EXPECT_NE(lines[1].find(method + "Decode()"), std::string::npos) << lines[1];
            EXPECT_EQ(refusedError.GetKind(), BACnetStackErrorContainer::kReject);
            EXPECT_EQ(refusedError.GetCode(), 6);  // parameter-out-of-range
            // Unlike SetValue, a refused Decode does not keep the earlier value: the object ends
            // up invalid and holds 0.
            EXPECT_FALSE(value->IsValid());
            EXPECT_EQ(value->GetValue(), 0u);
        }

        // What the enumerated primitive refuses is its report alone.
        {
            // 0x21 is application tag 2 with length 1, not the enumerated tag 9. The wrong tag is
            // refused before the range matters, so there is one log line and code 4 instead of 6.
            const Octets unsignedTag = {0x21, 0x01};
            BACnetStackErrorContainer refusedError;
            StackLogCapture log;
            EXPECT_EQ(value->Decode(unsignedTag.data(), Size(unsignedTag), &refusedError), 0);
            EXPECT_EQ(Lines(log.Text()).size(), 1u);
            EXPECT_TRUE(log.Contains("Invalid application tag"));
            EXPECT_EQ(refusedError.GetCode(), 4);
        }

        // In a context-tagged field the primitive base adds its own line; the reject stays.
        {
            // 0x29 is context tag 2 with length 1, matching the 2 passed to DecodeWithContext. The
            // value is again the first one refused.
            const Octets field = {0x29, static_cast<std::uint8_t>(c.limit)};
            BACnetStackErrorContainer refusedError;
            StackLogCapture log;
            EXPECT_EQ(value->DecodeWithContext(field.data(), Size(field), &refusedError, 2, false), 0);
            const auto lines = Lines(log.Text());
            // The two lines of a refused Decode come first, and the line of the primitive base is
            // the third.
            ASSERT_EQ(lines.size(), 3u);
            EXPECT_NE(lines[2].find("Could not decode the primitive"), std::string::npos) << lines[2];
            EXPECT_EQ(refusedError.GetKind(), BACnetStackErrorContainer::kReject);
            EXPECT_EQ(refusedError.GetCode(), 6);
        }

        // Assignment goes through SetValue; construction and cloning do not check.
        {
            // The target starts out valid with 0. The value 9 assigned to it lies above the
            // highest limit, 5, so all four classes refuse it. Assignment then leaves the object
            // invalid, whereas a direct SetValue keeps the old state.
            const std::unique_ptr<BACnetPrimitiveENUM> target = c.make(0);
            StackLogCapture log;
            *target = BACnetPrimitiveENUM(9);
            EXPECT_EQ(Lines(log.Text()).size(), 1u);
            EXPECT_FALSE(target->IsValid());
        }
        // An object can therefore be valid while holding a value its own SetValue would refuse,
        // and a clone carries that value on. Code that needs the range cannot rely on IsValid
        // alone.
        const std::unique_ptr<BACnetPrimitiveENUM> outOfRange = c.make(9);
        const std::unique_ptr<BACnetObjectBase> clone(outOfRange->Clone());
        EXPECT_TRUE(clone->IsValid());
        EXPECT_TRUE(clone->IsEqual(outOfRange.get()));
    }
}

// This static check stands apart from the objects: BACnetProtocolLevel is not one of the
// range-checked classes, and its SetValue accepts 300. Levels 0 to 3 pass silently; 4 and 255, the
// largest 8-bit value, each log one line.
TEST(BACnetProtocolLevel, IsEnumValid) {
    for (const std::uint8_t level : std::array<std::uint8_t, 4>{0, 1, 2, 3}) {
        StackLogCapture log;
        EXPECT_TRUE(BACnetProtocolLevel::IsEnumValid(level));
        EXPECT_EQ(log.Text(), "");
    }
    for (const std::uint8_t level : std::array<std::uint8_t, 2>{4, 255}) {
        StackLogCapture log;
        EXPECT_FALSE(BACnetProtocolLevel::IsEnumValid(level));
        EXPECT_EQ(Lines(log.Text()).size(), 1u);
        // to_string promotes the 8-bit level to int, so the text holds its number and not a
        // character.
        EXPECT_TRUE(log.Contains("invalid enum value for protocol level =[" + std::to_string(level) + "]"))
            << log.Text();
    }
}

// The range is 128 to 1023 with both ends included. 65 and 127 lie past the named types but below
// the range, so having no name does not make a type proprietary.
TEST(BACnetObjectType, ProprietaryRange) {
    const std::pair<std::uint16_t, bool> cases[] = {{0, false},   {64, false},   {65, false},   {127, false},
                                                    {128, true},  {1023, true},  {1024, false}, {65535, false}};
    for (const auto& [type, proprietary] : cases) {
        EXPECT_EQ(BACnetObjectType::IsProprietaryObjectType(type), proprietary) << type;
    }
}

// The range is 512 to 4194303 with both ends included. Named properties begin again at 4194304, so
// a bare "above 511" test would be wrong.
TEST(BACnetPropertyIdentifier, ProprietaryRange) {
    const std::pair<std::uint32_t, bool> cases[] = {
        {0, false}, {511, false}, {512, true}, {4194303, true}, {4194304, false}, {4294967295u, false}};
    for (const auto& [property, proprietary] : cases) {
        EXPECT_EQ(BACnetPropertyIdentifier::IsProprietaryPropertyIdentifier(property), proprietary) << property;
    }
}

// The samples test members beside non-members, such as 342 and 343 or 389 and 390, and the count
// below covers the rest of the named properties.
TEST(BACnetPropertyIdentifier, IntrinsicReportingSet) {
    const std::pair<std::uint32_t, bool> cases[] = {{0, true},    {342, true},  {343, false}, {85, false},
                                                    {103, true},  {388, true},  {389, true},  {390, false},
                                                    {600, false}, {4194307, false}};
    for (const auto& [property, member] : cases) {
        EXPECT_EQ(BACnetPropertyIdentifier::IsIntrinsicReportingProperty(property), member) << property;
    }
    // Counts members among the named properties, which catches one added to or dropped from the
    // set outside the samples. A member without a name would not be counted.
    int members = 0;
    for (const auto& [property, name] : BACnetPropertyIdentifier::ValueNames()) {
        members += BACnetPropertyIdentifier::IsIntrinsicReportingProperty(property) ? 1 : 0;
    }
    EXPECT_EQ(members, 33);
}

}  // namespace
}  // namespace ZyrBACnetStack
