/*
 * Stands in for the application behind the stack's property callbacks, so that tests can script
 * what a property answers and read back what was asked. The callbacks are plain functions with no
 * context argument, so they reach their host through the pointer `current`, which the constructor
 * sets and the destructor puts back. A get or set callback first notes its call, then looks for a
 * refusal, and only then reads or stores a value under object type, instance, property and array
 * index. Hosts may nest, but must go in the reverse order of their making. Nothing here takes a
 * lock, so callbacks and test code must not run at the same time on different threads.
 */
#include "tests/stack/support/FakePropertyHost.h"

#include "stack/enums/BACnetPropertyIdentifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace ZyrTest {

namespace {

using Host = FakePropertyHost;

// The host that answers the callbacks; null while none lives. It is shared by all threads and not
// owned: each host sets it to itself and later restores the one before.
FakePropertyHost* current = nullptr;

// Builds the part of a call line that names the property, so tests compare against this exact
// spelling: 2, 1, 87 with index 3 gives "2:1 87[3]". Without `useArrayIndex` the brackets are left
// out, whatever `arrayIndex` holds.
std::string Where(std::uint16_t type, std::uint32_t instance, std::uint32_t property, bool useArrayIndex,
                  std::uint32_t arrayIndex) {
    std::string where = std::to_string(type) + ":" + std::to_string(instance) + " " + std::to_string(property);
    if (useArrayIndex) {
        where += '[';
        where += std::to_string(arrayIndex);
        where += ']';
    }
    return where;
}

// Turns the flag and index pair into the single index of a map key. A call without an index must
// land on kWhole, the default index of Hold and Find, so the `arrayIndex` passed with it is
// ignored.
std::uint32_t IndexKey(bool useArrayIndex, std::uint32_t arrayIndex) {
    return useArrayIndex ? arrayIndex : Host::kWhole;
}

// The held value of type T for a get call, or null: the host does not hold
// one (the call answers false) or refuses (the code is set).
template <typename T>
const T* ForGet(const char* name, std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                bool useArrayIndex, std::uint32_t arrayIndex, std::uint32_t* errorCode) {
    Host& host = Host::Current();
    // Noted before the refusal and the lookup, so calls that are refused or find nothing still
    // show up in Calls().
    host.Note(std::string("Get") + name + " " + Where(type, instance, property, useArrayIndex, arrayIndex));
    if (const auto refusal = host.RefusalOf(type, instance, property, IndexKey(useArrayIndex, arrayIndex))) {
        *errorCode = *refusal;
        return nullptr;
    }
    const Host::Value* value = host.Find(type, instance, property, IndexKey(useArrayIndex, arrayIndex));
    // get_if gives null when the value held is of another type, and nothing is converted: a
    // property held as float answers GetReal but makes GetDouble answer false, with the error code
    // left as the caller set it.
    return value == nullptr ? nullptr : std::get_if<T>(value);
}

// A set call: noted with the value as `shown`, refused where the test says
// so, taken (and kept) when the host holds the property.
bool ForSet(const char* name, std::uint16_t type, std::uint32_t instance, std::uint32_t property, bool useArrayIndex,
            std::uint32_t arrayIndex, std::uint8_t priority, std::uint32_t* errorCode, const std::string& shown,
            std::optional<Host::Value> value) {
    Host& host = Host::Current();
    std::string call = std::string("Set") + name + " " + Where(type, instance, property, useArrayIndex, arrayIndex) +
                       " p" + std::to_string(priority);
    // An empty `shown` leaves out the " = " part. SetNull relies on this, and an octet or bit
    // string of length zero is noted the same way.
    if (!shown.empty()) {
        call += " = " + shown;
    }
    host.Note(call);
    if (const auto refusal = host.RefusalOf(type, instance, property, IndexKey(useArrayIndex, arrayIndex))) {
        *errorCode = *refusal;
        return false;
    }
    // Asks for the property at any index, not just the one written. With only slot 3 held, a write
    // to slot 8 is taken and creates that slot; a property with no value at all answers false and
    // leaves the error code alone.
    if (!host.Holds(type, instance, property)) {
        return false;
    }
    // The value is kept in the datatype of the callback that brought it, replacing one of another
    // type. After a SetUInt on a property held as float, GetUInt finds it and GetReal no longer
    // does.
    if (value.has_value()) {
        host.Store(type, instance, property, IndexKey(useArrayIndex, arrayIndex), std::move(*value));
    }
    return true;
}

template <typename T>
std::string Shown(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// --- the get callbacks ---------------------------------------------------

template <typename Held, typename Out>
bool GetScalar(const char* name, std::uint16_t type, std::uint32_t instance, std::uint32_t property, Out* value,
               bool useArrayIndex, std::uint32_t arrayIndex, std::uint32_t* errorCode) {
    const Held* held = ForGet<Held>(name, type, instance, property, useArrayIndex, arrayIndex, errorCode);
    if (held == nullptr) {
        return false;
    }
    // bool, int32_t, float and double are held as themselves. UInt and Enum are wrappers around
    // the same uint32_t, needed so that the variant can tell the two apart, and so have to be
    // unwrapped here.
    if constexpr (std::is_same_v<Held, Out>) {
        *value = *held;
    } else {
        *value = held->value;
    }
    return true;
}

// Outside an indexed Priority_Array this is an ordinary scalar get. For a slot, the same callback
// serves two questions, and only the previous call line tells which one is meant. Like the other
// callbacks, it ignores its unnamed first argument.
bool GetBool(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, bool* value,
             bool useArrayIndex, std::uint32_t arrayIndex, std::uint32_t* errorCode) {
    if (property == ZyrBACnetStack::BACnetPropertyIdentifier::kPriorityArray && useArrayIndex) {
        Host& host = Host::Current();
        // Has to match the text that GetScalar would note, and be compared with the last line
        // before it is noted itself; noted first, it would equal itself and each ask would look
        // like the second. Any other call in between, or ClearCalls(), makes the next ask a first
        // one again.
        const std::string call = "GetBool " + Where(type, instance, property, true, arrayIndex);
        // Asked twice in a row for a BOOLEAN slot: whether it is NULL, then its value.
        const bool secondAsk = !host.Calls().empty() && host.Calls().back() == call;
        host.Note(call);
        if (const auto refusal = host.RefusalOf(type, instance, property, arrayIndex)) {
            *errorCode = *refusal;
            return false;
        }
        const Host::Value* held = host.Find(type, instance, property, arrayIndex);
        // Stays null for an empty slot and for a slot of another datatype, and both then get the
        // "is it NULL" answer however often they are asked. A slot holding true answers false
        // first (not NULL), then true (its value). An empty slot answers true each time.
        const bool* slotValue = held == nullptr ? nullptr : std::get_if<bool>(held);
        *value = secondAsk && slotValue != nullptr ? *slotValue : held == nullptr;
        return true;
    }
    return GetScalar<bool>("Bool", type, instance, property, value, useArrayIndex, arrayIndex, errorCode);
}

bool GetUInt(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, std::uint32_t* value,
             bool useArrayIndex, std::uint32_t arrayIndex, std::uint32_t* errorCode) {
    return GetScalar<Host::UInt>("UInt", type, instance, property, value, useArrayIndex, arrayIndex, errorCode);
}

bool GetInt(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, std::int32_t* value,
            bool useArrayIndex, std::uint32_t arrayIndex, std::uint32_t* errorCode) {
    return GetScalar<std::int32_t>("Int", type, instance, property, value, useArrayIndex, arrayIndex, errorCode);
}

bool GetReal(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, float* value,
             bool useArrayIndex, std::uint32_t arrayIndex, std::uint32_t* errorCode) {
    return GetScalar<float>("Real", type, instance, property, value, useArrayIndex, arrayIndex, errorCode);
}

bool GetDouble(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, double* value,
               bool useArrayIndex, std::uint32_t arrayIndex, std::uint32_t* errorCode) {
    return GetScalar<double>("Double", type, instance, property, value, useArrayIndex, arrayIndex, errorCode);
}

// Looks for the Enum wrapper, so a number held as UInt is not found here, nor an Enum by GetUInt.
// A test has to hold the value in the type the stack will ask for.
bool GetEnum(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, std::uint32_t* value,
             bool useArrayIndex, std::uint32_t arrayIndex, std::uint32_t* errorCode) {
    return GetScalar<Host::Enum>("Enum", type, instance, property, value, useArrayIndex, arrayIndex, errorCode);
}

// A buffer callback whose value the test made report a length of its own.
bool ReportsLength(std::uint16_t type, std::uint32_t instance, std::uint32_t property, bool useArrayIndex,
                   std::uint32_t arrayIndex, std::uint32_t* length) {
    // Goes straight to Find, because ForGet has already noted the call; going through it again
    // would add a second line. The caller's buffer stays untouched, so the length reported can be
    // larger than its capacity.
    const Host::Value* value = Host::Current().Find(type, instance, property, IndexKey(useArrayIndex, arrayIndex));
    const auto* reported = value == nullptr ? nullptr : std::get_if<Host::ReportedLength>(value);
    if (reported != nullptr) {
        *length = reported->length;
    }
    return reported != nullptr;
}

bool GetOctetString(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                    std::uint8_t* octets, std::uint32_t* length, std::uint32_t capacity, bool useArrayIndex,
                    std::uint32_t arrayIndex, std::uint32_t* errorCode) {
    const auto* held = ForGet<Host::Octets>("OctetString", type, instance, property, useArrayIndex, arrayIndex,
                                            errorCode);
    if (held == nullptr) {
        return ReportsLength(type, instance, property, useArrayIndex, arrayIndex, length);
    }
    // Copies no more than the buffer takes and reports the number copied, not the number held: 10
    // octets with a capacity of 4 give 4 octets and a length of 4. To report a length beyond the
    // capacity, a test holds a ReportedLength instead.
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(held->octets.size(), capacity));
    std::copy_n(held->octets.begin(), count, octets);
    *length = count;
    return true;
}

bool GetCharString(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, char* text,
                   std::uint32_t* length, std::uint32_t capacity, std::uint8_t* characterSet, bool useArrayIndex,
                   std::uint32_t arrayIndex, std::uint32_t* errorCode) {
    const auto* held = ForGet<Host::Text>("CharString", type, instance, property, useArrayIndex, arrayIndex,
                                          errorCode);
    if (held == nullptr) {
        return ReportsLength(type, instance, property, useArrayIndex, arrayIndex, length);
    }
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(held->text.size(), capacity));
    // Copies bytes without a terminating zero, so the reader has to go by `*length`. The count is
    // in bytes, whatever the character set.
    std::memcpy(text, held->text.data(), count);
    *length = count;
    *characterSet = held->characterSet;
    return true;
}

bool GetBitString(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, bool* bits,
                  std::uint32_t* bitCount, std::uint32_t capacity, bool useArrayIndex, std::uint32_t arrayIndex,
                  std::uint32_t* errorCode) {
    const auto* held = ForGet<Host::Bits>("BitString", type, instance, property, useArrayIndex, arrayIndex, errorCode);
    if (held == nullptr) {
        return ReportsLength(type, instance, property, useArrayIndex, arrayIndex, bitCount);
    }
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(held->bits.size(), capacity));
    // vector<bool> packs its elements and has no plain bool array to copy from, so each bit is
    // read through the iterator and written as a bool of its own.
    std::copy_n(held->bits.begin(), count, bits);
    *bitCount = count;
    return true;
}

// A lone Date is found by ForGet. A DateTime under the same key is a different type in the
// variant, so it takes a second lookup, whose date half then answers. The call is noted once
// either way.
bool GetDate(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, std::uint8_t* year,
             std::uint8_t* month, std::uint8_t* day, std::uint8_t* weekday, bool useArrayIndex,
             std::uint32_t arrayIndex, std::uint32_t* errorCode) {
    const auto* held = ForGet<Host::Date>("Date", type, instance, property, useArrayIndex, arrayIndex, errorCode);
    if (held == nullptr) {
        const Host::Value* value = Host::Current().Find(type, instance, property, IndexKey(useArrayIndex, arrayIndex));
        const auto* both = value == nullptr ? nullptr : std::get_if<Host::DateTime>(value);
        if (both == nullptr || Host::Current().RefusalOf(type, instance, property, arrayIndex)) {
            return false;
        }
        // Points into the host's own map entry, so no copy is made; it holds good because nothing
        // is stored or forgotten before the fields are read below.
        held = &both->date;
    }
    *year = held->year;
    *month = held->month;
    *day = held->day;
    *weekday = held->weekday;
    return true;
}

// The counterpart of GetDate: a DateTime answers here with its time half, so one Hold serves both
// callbacks.
bool GetTime(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, std::uint8_t* hour,
             std::uint8_t* minute, std::uint8_t* second, std::uint8_t* hundredths, bool useArrayIndex,
             std::uint32_t arrayIndex, std::uint32_t* errorCode) {
    const auto* held = ForGet<Host::Time>("Time", type, instance, property, useArrayIndex, arrayIndex, errorCode);
    if (held == nullptr) {
        const Host::Value* value = Host::Current().Find(type, instance, property, IndexKey(useArrayIndex, arrayIndex));
        const auto* both = value == nullptr ? nullptr : std::get_if<Host::DateTime>(value);
        if (both == nullptr || Host::Current().RefusalOf(type, instance, property, arrayIndex)) {
            return false;
        }
        held = &both->time;
    }
    *hour = held->hour;
    *minute = held->minute;
    *second = held->second;
    *hundredths = held->hundredths;
    return true;
}

bool GetObjectIdentifier(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                         std::uint16_t* valueType, std::uint32_t* valueInstance, bool useArrayIndex,
                         std::uint32_t arrayIndex, std::uint32_t* errorCode) {
    const auto* held = ForGet<Host::ObjectId>("ObjectIdentifier", type, instance, property, useArrayIndex, arrayIndex,
                                              errorCode);
    if (held == nullptr) {
        return false;
    }
    *valueType = held->type;
    *valueInstance = held->instance;
    return true;
}

// The list is held as one value under kWhole, and `elementIndex`, counted from 0, picks from it;
// the index appears only in the call line. There is no error code to fill in, so a refusal shows
// just as false.
bool GetListOfEnumerations(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, bool,
                           std::uint32_t elementIndex, bool, std::uint32_t* value, bool* moreElements) {
    Host& host = Host::Current();
    host.Note("GetListOfEnumerations " + Where(type, instance, property, true, elementIndex));
    if (host.RefusalOf(type, instance, property, Host::kWhole)) {
        return false;
    }
    const Host::Value* held = host.Find(type, instance, property);
    // Gives the index back as the element and promises more each time, so a caller gets out of
    // this only by a limit of its own.
    if (held != nullptr && std::holds_alternative<Host::EndlessList>(*held)) {
        *value = elementIndex;
        *moreElements = true;
        return true;
    }
    const auto* list = held == nullptr ? nullptr : std::get_if<Host::EnumList>(held);
    if (list == nullptr) {
        return false;
    }
    // An index past the end still answers true, with `*value` untouched and no more elements; so
    // does index 0 of an empty list. In a list of three, index 1 reports more (2 < 3) and index 2
    // does not (3 < 3 fails).
    if (elementIndex < list->elements.size()) {
        *value = list->elements[elementIndex];
    }
    *moreElements = elementIndex + 1 < list->elements.size();
    return true;
}

// --- the set callbacks ---------------------------------------------------

bool SetNull(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, bool useArrayIndex,
             std::uint32_t arrayIndex, std::uint8_t priority, std::uint32_t* errorCode) {
    // Passes no value, so the write is noted and accepted or refused like others, but what the
    // host holds stays as it was. A test that needs the slot empty afterwards has to arrange that
    // itself.
    return ForSet("Null", type, instance, property, useArrayIndex, arrayIndex, priority, errorCode, "", std::nullopt);
}

bool SetBool(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, bool value,
             bool useArrayIndex, std::uint32_t arrayIndex, std::uint8_t priority, std::uint32_t* errorCode) {
    return ForSet("Bool", type, instance, property, useArrayIndex, arrayIndex, priority, errorCode,
                  value ? "true" : "false", Host::Value(value));
}

bool SetUInt(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, std::uint32_t value,
             bool useArrayIndex, std::uint32_t arrayIndex, std::uint8_t priority, std::uint32_t* errorCode) {
    return ForSet("UInt", type, instance, property, useArrayIndex, arrayIndex, priority, errorCode, Shown(value),
                  Host::Value(Host::UInt{value}));
}

bool SetInt(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, std::int32_t value,
            bool useArrayIndex, std::uint32_t arrayIndex, std::uint8_t priority, std::uint32_t* errorCode) {
    return ForSet("Int", type, instance, property, useArrayIndex, arrayIndex, priority, errorCode, Shown(value),
                  Host::Value(value));
}

bool SetReal(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, float value,
             bool useArrayIndex, std::uint32_t arrayIndex, std::uint8_t priority, std::uint32_t* errorCode) {
    return ForSet("Real", type, instance, property, useArrayIndex, arrayIndex, priority, errorCode, Shown(value),
                  Host::Value(value));
}

bool SetDouble(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, double value,
               bool useArrayIndex, std::uint32_t arrayIndex, std::uint8_t priority, std::uint32_t* errorCode) {
    return ForSet("Double", type, instance, property, useArrayIndex, arrayIndex, priority, errorCode, Shown(value),
                  Host::Value(value));
}

bool SetEnum(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, std::uint32_t value,
             bool useArrayIndex, std::uint32_t arrayIndex, std::uint8_t priority, std::uint32_t* errorCode) {
    return ForSet("Enum", type, instance, property, useArrayIndex, arrayIndex, priority, errorCode, Shown(value),
                  Host::Value(Host::Enum{value}));
}

bool SetOctetString(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                    const std::uint8_t* octets, std::uint32_t length, bool useArrayIndex, std::uint32_t arrayIndex,
                    std::uint8_t priority, std::uint32_t* errorCode) {
    std::string shown;
    for (std::uint32_t i = 0; i < length; ++i) {
        // Room for two digits and the terminating zero, which is enough for any octet. The octets
        // 0A and FF are shown as "0AFF", without a separator.
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", octets[i]);
        shown += hex;
    }
    return ForSet("OctetString", type, instance, property, useArrayIndex, arrayIndex, priority, errorCode, shown,
                  Host::Value(Host::Octets{std::vector<std::uint8_t>(octets, octets + length)}));
}

bool SetCharString(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                   const char* text, std::uint32_t length, std::uint8_t characterSet, bool useArrayIndex,
                   std::uint32_t arrayIndex, std::uint8_t priority, std::uint32_t* errorCode) {
    // Built from pointer and length, so the text needs no terminating zero and may contain zeros.
    // The quotes added below keep an empty string visible in the call line as = "".
    const std::string written(text, length);
    return ForSet("CharString", type, instance, property, useArrayIndex, arrayIndex, priority, errorCode,
                  "\"" + written + "\"", Host::Value(Host::Text{written, characterSet}));
}

bool SetBitString(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, const bool* bits,
                  std::uint32_t bitCount, bool useArrayIndex, std::uint32_t arrayIndex, std::uint8_t priority,
                  std::uint32_t* errorCode) {
    // The first bit is the leftmost character: true, false, true is shown as "101".
    std::string shown;
    for (std::uint32_t i = 0; i < bitCount; ++i) {
        shown += bits[i] ? '1' : '0';
    }
    return ForSet("BitString", type, instance, property, useArrayIndex, arrayIndex, priority, errorCode, shown,
                  Host::Value(Host::Bits{std::vector<bool>(bits, bits + bitCount)}));
}

bool SetDate(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, std::uint8_t year,
             std::uint8_t month, std::uint8_t day, std::uint8_t weekday, bool useArrayIndex, std::uint32_t arrayIndex,
             std::uint8_t priority, std::uint32_t* errorCode) {
    // A uint8_t would be streamed as a character, so each field is widened to unsigned first. The
    // fields are shown as passed, without padding or conversion: 124, 5, 7, 2 gives "124-5-7/2".
    const std::string shown = Shown(unsigned{year}) + "-" + Shown(unsigned{month}) + "-" + Shown(unsigned{day}) +
                              "/" + Shown(unsigned{weekday});
    // Stored as a lone Date. If a DateTime was held under this key it is replaced whole, and
    // GetTime then finds nothing there.
    return ForSet("Date", type, instance, property, useArrayIndex, arrayIndex, priority, errorCode, shown,
                  Host::Value(Host::Date{year, month, day, weekday}));
}

bool SetTime(std::uint32_t, std::uint16_t type, std::uint32_t instance, std::uint32_t property, std::uint8_t hour,
             std::uint8_t minute, std::uint8_t second, std::uint8_t hundredths, bool useArrayIndex,
             std::uint32_t arrayIndex, std::uint8_t priority, std::uint32_t* errorCode) {
    // Widened for the same reason as in SetDate, and not padded either: 8, 5, 0, 0 gives
    // "8:5:0.0".
    const std::string shown = Shown(unsigned{hour}) + ":" + Shown(unsigned{minute}) + ":" + Shown(unsigned{second}) +
                              "." + Shown(unsigned{hundredths});
    return ForSet("Time", type, instance, property, useArrayIndex, arrayIndex, priority, errorCode, shown,
                  Host::Value(Host::Time{hour, minute, second, hundredths}));
}

}  // namespace

// `previous_` has to be read from `current` in the initializer list, before the body overwrites
// it; otherwise the host would name itself as its predecessor.
FakePropertyHost::FakePropertyHost() : previous_(current) {
    current = this;
    // From here on the table is filled. A get or set callback added above does nothing until it is
    // assigned here as well.
    callbacks_.CallbackGetPropertyBool = GetBool;
    callbacks_.CallbackGetPropertyUInt = GetUInt;
    callbacks_.CallbackGetPropertyInt = GetInt;
    callbacks_.CallbackGetPropertyReal = GetReal;
    callbacks_.CallbackGetPropertyDouble = GetDouble;
    callbacks_.CallbackGetPropertyEnum = GetEnum;
    callbacks_.CallbackGetPropertyOctetString = GetOctetString;
    callbacks_.CallbackGetPropertyCharString = GetCharString;
    callbacks_.CallbackGetPropertyBitString = GetBitString;
    callbacks_.CallbackGetPropertyDate = GetDate;
    callbacks_.CallbackGetPropertyTime = GetTime;
    callbacks_.CallbackGetPropertyObjectIdentifier = GetObjectIdentifier;
    callbacks_.CallbackGetListOfEnumerations = GetListOfEnumerations;
    callbacks_.CallbackSetPropertyNull = SetNull;
    callbacks_.CallbackSetPropertyBool = SetBool;
    callbacks_.CallbackSetPropertyUInt = SetUInt;
    callbacks_.CallbackSetPropertyInt = SetInt;
    callbacks_.CallbackSetPropertyReal = SetReal;
    callbacks_.CallbackSetPropertyDouble = SetDouble;
    callbacks_.CallbackSetPropertyEnum = SetEnum;
    callbacks_.CallbackSetPropertyOctetString = SetOctetString;
    callbacks_.CallbackSetPropertyCharString = SetCharString;
    callbacks_.CallbackSetPropertyBitString = SetBitString;
    callbacks_.CallbackSetPropertyDate = SetDate;
    callbacks_.CallbackSetPropertyTime = SetTime;
}

// Makes the host below current again, or none. Destroying an outer host before an inner one would
// leave `current` on the wrong host, and later on one that is gone.
FakePropertyHost::~FakePropertyHost() {
    current = previous_;
}

FakePropertyHost& FakePropertyHost::Current() {
    if (current == nullptr) {
        // ADD_FAILURE marks the test as failed but does not stop it, and the function must still
        // return a reference, so an empty host stands in: it holds nothing, and the callback can
        // finish by its normal path.
        ADD_FAILURE() << "a property callback ran without a FakePropertyHost";
        static FakePropertyHost fallback;
        return fallback;
    }
    return *current;
}

// Replaces a value already held under the same index and leaves the other indexes alone. Nothing
// is noted, so setting up a test does not show in Calls().
void FakePropertyHost::Hold(std::uint16_t objectType, std::uint32_t instance, std::uint32_t property, Value value,
                            std::uint32_t arrayIndex) {
    Store(objectType, instance, property, arrayIndex, std::move(value));
}

// Covers the whole-property value and all indexes, after which Holds is false and set callbacks
// answer false too. Refusals of the property stay in force.
void FakePropertyHost::Forget(std::uint16_t objectType, std::uint32_t instance, std::uint32_t property) {
    std::erase_if(values_, [&](const auto& entry) {
        return std::get<0>(entry.first) == objectType && std::get<1>(entry.first) == instance &&
               std::get<2>(entry.first) == property;
    });
}

// A second refusal for the same property and index replaces the code of the first. Refusals are
// kept apart from values, so a property can be refused without being held, and they last as long
// as the host.
void FakePropertyHost::Refuse(std::uint16_t objectType, std::uint32_t instance, std::uint32_t property,
                              std::uint32_t errorCode, std::optional<std::uint32_t> arrayIndex) {
    // kWhole - 1 stands for "any index".
    refusals_[{objectType, instance, property, arrayIndex.value_or(kWhole - 1)}] = errorCode;
}

// Matches the exact index only: a value held under kWhole is not found for index 3, nor the
// reverse. The pointer refers into the map, stays valid until that entry is erased, and sees later
// writes to it.
const FakePropertyHost::Value* FakePropertyHost::Find(std::uint16_t objectType, std::uint32_t instance,
                                                      std::uint32_t property, std::uint32_t arrayIndex) const {
    const auto found = values_.find({objectType, instance, property, arrayIndex});
    return found == values_.end() ? nullptr : &found->second;
}

bool FakePropertyHost::Holds(std::uint16_t objectType, std::uint32_t instance, std::uint32_t property) const {
    // The key ends in the array index, which does not matter here, so the entries are scanned
    // instead of looked up.
    return std::any_of(values_.begin(), values_.end(), [&](const auto& entry) {
        return std::get<0>(entry.first) == objectType && std::get<1>(entry.first) == instance &&
               std::get<2>(entry.first) == property;
    });
}

std::optional<std::uint32_t> FakePropertyHost::RefusalOf(std::uint16_t objectType, std::uint32_t instance,
                                                         std::uint32_t property, std::uint32_t arrayIndex) const {
    // The exact index is tried before the "any index" entry, so the narrower refusal wins. With
    // code 1 for any index and code 2 for index 3, a call at [3] gets 2 and one at [4] gets 1.
    for (const std::uint32_t index : {arrayIndex, kWhole - 1}) {
        const auto found = refusals_.find({objectType, instance, property, index});
        if (found != refusals_.end()) {
            return found->second;
        }
    }
    return std::nullopt;
}

std::vector<std::string> FakePropertyHost::CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> matching;
    // rfind with position 0 can match only at the start of the line. The order of the calls is
    // kept, and an empty prefix returns them all. "Get" also picks up the GetListOfEnumerations
    // lines.
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(matching),
                 [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    return matching;
}

}  // namespace ZyrTest
