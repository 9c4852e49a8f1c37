/*
 * Maps a parameter family and a choice number to a function that builds the matching arm. The rows
 * come from a .def file expanded through three macros, one for each family, and both public
 * functions go through the same linear lookup, so they agree on which numbers exist. The table is
 * constant and holds no objects; each build request allocates a new arm.
 */
#include "stack/parameters/BACnetParameterArmTable.h"

#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/parameters/BACnetEventParameterAccessEvent.h"
#include "stack/parameters/BACnetEventParameterBase.h"
#include "stack/parameters/BACnetEventParameterBufferReady.h"
#include "stack/parameters/BACnetEventParameterChangeOfBitstring.h"
#include "stack/parameters/BACnetEventParameterChangeOfCharacterstring.h"
#include "stack/parameters/BACnetEventParameterChangeOfDiscreteValue.h"
#include "stack/parameters/BACnetEventParameterChangeOfLifeSafety.h"
#include "stack/parameters/BACnetEventParameterChangeOfState.h"
#include "stack/parameters/BACnetEventParameterChangeOfStatusFlags.h"
#include "stack/parameters/BACnetEventParameterChangeOfTimer.h"
#include "stack/parameters/BACnetEventParameterChangeOfValue.h"
#include "stack/parameters/BACnetEventParameterCommandFailure.h"
#include "stack/parameters/BACnetEventParameterDoubleOutOfRange.h"
#include "stack/parameters/BACnetEventParameterExtended.h"
#include "stack/parameters/BACnetEventParameterFloatingLimit.h"
#include "stack/parameters/BACnetEventParameterNone.h"
#include "stack/parameters/BACnetEventParameterOutOfRange.h"
#include "stack/parameters/BACnetEventParameterSignedOutOfRange.h"
#include "stack/parameters/BACnetEventParameterUnsignedOutOfRange.h"
#include "stack/parameters/BACnetEventParameterUnsignedRange.h"
#include "stack/parameters/BACnetFaultParameterBase.h"
#include "stack/parameters/BACnetFaultParameterFaultCharacterstring.h"
#include "stack/parameters/BACnetFaultParameterFaultExtended.h"
#include "stack/parameters/BACnetFaultParameterFaultLifeSafety.h"
#include "stack/parameters/BACnetFaultParameterFaultListed.h"
#include "stack/parameters/BACnetFaultParameterFaultOutOfRange.h"
#include "stack/parameters/BACnetFaultParameterFaultState.h"
#include "stack/parameters/BACnetFaultParameterFaultStatusFlags.h"
#include "stack/parameters/BACnetFaultParameterNone.h"
#include "stack/parameters/BACnetNotificationParametersAccessEvent.h"
#include "stack/parameters/BACnetNotificationParametersBase.h"
#include "stack/parameters/BACnetNotificationParametersBufferReady.h"
#include "stack/parameters/BACnetNotificationParametersChangeOfBitstring.h"
#include "stack/parameters/BACnetNotificationParametersChangeOfCharacterstring.h"
#include "stack/parameters/BACnetNotificationParametersChangeOfDiscreteValue.h"
#include "stack/parameters/BACnetNotificationParametersChangeOfLifeSafety.h"
#include "stack/parameters/BACnetNotificationParametersChangeOfReliability.h"
#include "stack/parameters/BACnetNotificationParametersChangeOfState.h"
#include "stack/parameters/BACnetNotificationParametersChangeOfStatusFlags.h"
#include "stack/parameters/BACnetNotificationParametersChangeOfTimer.h"
#include "stack/parameters/BACnetNotificationParametersChangeOfValue.h"
#include "stack/parameters/BACnetNotificationParametersCommandFailure.h"
#include "stack/parameters/BACnetNotificationParametersDoubleOutOfRange.h"
#include "stack/parameters/BACnetNotificationParametersExtended.h"
#include "stack/parameters/BACnetNotificationParametersFloatingLimit.h"
#include "stack/parameters/BACnetNotificationParametersOutOfRange.h"
#include "stack/parameters/BACnetNotificationParametersSignedOutOfRange.h"
#include "stack/parameters/BACnetNotificationParametersUnsignedOutOfRange.h"
#include "stack/parameters/BACnetNotificationParametersUnsignedRange.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

using Family = BACnetParameterArmTable::Family;

// Family and number together form the key. Event and notification arms both take their numbers
// from BACnetEventType, so a number alone could name an arm in either family.
struct ArmRow {
    Family family;
    // Compared with an 8-bit number in FindArm, so a row above 255 could never be found.
    std::uint32_t number;
    // A plain function pointer, which gives arms of unrelated types one common signature and lets
    // the table be built at compile time.
    BACnetObjectBase* (*make)();
};

// The arm `Arm` as an object of its family's arm base.
template <class Arm, class Base>
BACnetObjectBase* MakeArm() {
    // Going through Base makes the compiler reject a row whose arm does not belong to its family.
    // When the allocation fails, the null pointer stays null through both conversions.
    return static_cast<Base*>(new (std::nothrow) Arm());
}

// Each macro turns one entry of the .def file into a row, adding the family and the maker for that
// family's base. The macros must be defined before the include, and are undefined afterwards so
// they do not leak into later code. An arm named in the .def file needs its header included above,
// because its maker constructs the complete type.
constexpr ArmRow kArms[] = {
#define BACNET_EVENT_PARAMETER_ARM(type, Arm) \
    {Family::kEvent, BACnetEventType::type, &MakeArm<Arm, BACnetEventParameterBase>},
#define BACNET_NOTIFICATION_PARAMETERS_ARM(type, Arm) \
    {Family::kNotification, BACnetEventType::type, &MakeArm<Arm, BACnetNotificationParametersBase>},
#define BACNET_FAULT_PARAMETER_ARM(type, Arm) \
    {Family::kFault, BACnetFaultType::type, &MakeArm<Arm, BACnetFaultParameterBase>},
#include "stack/parameters/BACnetParameterArms.def"
#undef BACNET_EVENT_PARAMETER_ARM
#undef BACNET_NOTIFICATION_PARAMETERS_ARM
#undef BACNET_FAULT_PARAMETER_ARM
};

const ArmRow* FindArm(Family family, std::uint8_t number) {
    for (const ArmRow& row : kArms) {
        // Both parts must match, and the first matching row wins, so a second row with the same
        // family and number would never be reached.
        if (row.family == family && row.number == number) {
            return &row;
        }
    }
    // Not an error here: both callers turn null into their own result, false or a null arm.
    return nullptr;
}

}  // namespace

bool BACnetParameterArmTable::HasArm(Family family, std::uint8_t number) {
    // Allocates nothing, so a caller can ask this first and then read a null from MakeArm as lack
    // of memory rather than an unknown number.
    return FindArm(family, number) != nullptr;
}

BACnetObjectBase* BACnetParameterArmTable::MakeArm(Family family, std::uint8_t number) {
    const ArmRow* row = FindArm(family, number);
    // The row is tested before its function is called, so an unknown number gives null without any
    // allocation.
    return row != nullptr ? row->make() : nullptr;
}

}  // namespace ZyrBACnetStack
