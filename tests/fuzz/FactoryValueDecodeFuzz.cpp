// Every value class the object factory builds (the primitives and each
// registered class: the BACnet/SC value classes among them), and the value
// classes outside it that peers' octets reach (BACnetAddress, Error,
// PropertyReference, PropertyValue, ReadResult, RecipientProcess,
// CovReference, CovSubscriptionSpecification, the log datums and log data
// inside log records, ReadRange-ACK, PropertyStates, the entries of an
// authentication policy, the notification parameters of event
// notifications), each read on its own
// (Decode) or as a context-tagged field (DecodeWithContext). A second value
// read from the octets after the first must equal it exactly when both
// write the same octets.
//
// Input: the datatype octet, a form octet (its low nibble: 0..14 the
// context tag number, 15 no context tag), then the octets to decode.

#include "stack/datatypes/BACnetAddress.h"
#include "stack/datatypes/BACnetAuthenticationPolicyElement.h"
#include "stack/datatypes/BACnetCovReference.h"
#include "stack/datatypes/BACnetCovSubscriptionSpecification.h"
#include "stack/datatypes/BACnetError.h"
#include "stack/datatypes/BACnetEventLogDatum.h"
#include "stack/datatypes/BACnetLogData.h"
#include "stack/datatypes/BACnetLogDatum.h"
#include "stack/datatypes/BACnetPropertyReference.h"
#include "stack/datatypes/BACnetPropertyStates.h"
#include "stack/datatypes/BACnetPropertyValue.h"
#include "stack/datatypes/BACnetReadResult.h"
#include "stack/datatypes/BACnetRecipientProcess.h"
#include "stack/datatypes/BACnetSingleLogData.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectFactoryRegistry.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/parameters/BACnetNotificationParameters.h"
#include "stack/parameters/BACnetReadRangeACK.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace {

using namespace ZyrBACnetStack;
using ZyrFuzz::Input;
using ZyrFuzz::Octets;
using ZyrFuzz::Owned;

constexpr std::uint8_t kNoContext = 15;

// A new value of `datatype`, null for a datatype without a class.
Owned Make(std::uint8_t datatype) {
    switch (datatype) {
        case BACnetStackDatatype::kAddress:
            return Owned(new (std::nothrow) BACnetAddress());
        case BACnetStackDatatype::kError:
            return Owned(new (std::nothrow) BACnetError());
        case BACnetStackDatatype::kPropertyReference:
            return Owned(new (std::nothrow) BACnetPropertyReference());
        case BACnetStackDatatype::kPropertyValue:
            return Owned(new (std::nothrow) BACnetPropertyValue());
        case BACnetStackDatatype::kReadResult:
            return Owned(new (std::nothrow) BACnetReadResult());
        case BACnetStackDatatype::kRecipientProcess:
            return Owned(new (std::nothrow) BACnetRecipientProcess());
        case BACnetStackDatatype::kCovReference:
            return Owned(new (std::nothrow) BACnetCovReference());
        case BACnetStackDatatype::kCovSubscriptionSpecification:
            return Owned(new (std::nothrow) BACnetCovSubscriptionSpecification());
        case BACnetStackDatatype::kLogDatum:
            return Owned(new (std::nothrow) BACnetLogDatum());
        case BACnetStackDatatype::kReadRangeACK:
            return Owned(new (std::nothrow) BACnetReadRangeACK());
        case BACnetStackDatatype::kSingleLogData:
            return Owned(new (std::nothrow) BACnetSingleLogData());
        case BACnetStackDatatype::kLogData:
            return Owned(new (std::nothrow) BACnetLogData());
        case BACnetStackDatatype::kEventLogDatum:
            return Owned(new (std::nothrow) BACnetEventLogDatum());
        case BACnetStackDatatype::kPropertyStates:
            return Owned(new (std::nothrow) BACnetPropertyStates());
        case BACnetStackDatatype::kAuthenticationPolicyElement:
            return Owned(new (std::nothrow) BACnetAuthenticationPolicyElement());
        case BACnetStackDatatype::kNotificationParameters:
            return Owned(new (std::nothrow) BACnetNotificationParameters());
        default:
            break;
    }
    if (datatype >= BACnetStackDatatype::kPrimitiveCount && BACnetObjectFactoryRegistry::Find(datatype) == nullptr) {
        return nullptr;
    }
    return Owned(BACnetAbstractSyntaxType::ObjectFactory(datatype));
}

struct Form {
    std::uint8_t datatype;
    std::uint8_t tagNumber;  // kNoContext: none

    std::uint16_t Decode(BACnetObjectBase& value, const Input& input, std::size_t offset) const {
        const std::uint8_t* octets = input.Data() + offset;
        const auto length = static_cast<std::uint16_t>(input.Length() - offset);
        BACnetStackErrorContainer error;
        return tagNumber == kNoContext ? value.Decode(octets, length, &error)
                                       : value.DecodeWithContext(octets, length, &error, tagNumber, false);
    }
    Octets Encode(const BACnetObjectBase& value) const {
        if (datatype < BACnetStackDatatype::kPrimitiveCount) {
            return ZyrFuzz::CheckOwnTagEncoding(value);
        }
        return tagNumber == kNoContext ? ZyrFuzz::CheckPlainEncoding(value)
                                       : ZyrFuzz::CheckEncodingWithContext(value, tagNumber);
    }
};

// Decodes one value at `offset`; `consumed` is what it took. Returns its
// encoding, checked to decode to an equal value that encodes the same; no
// octets when nothing decoded or the value cannot be written back.
Octets FuzzValue(const Form& form, const Input& input, std::size_t offset, Owned& value, std::uint16_t& consumed) {
    value = Make(form.datatype);
    consumed = 0;
    if (value == nullptr || offset >= input.Length()) {
        return {};
    }
    consumed = form.Decode(*value, input, offset);
    // A property value whose priority lies outside 1..16 is taken, so that
    // a list of them can go on, but is not valid.
    if (consumed != 0 && !value->IsValid() && form.datatype == BACnetStackDatatype::kPropertyValue) {
        return {};
    }
    if (!ZyrFuzz::CheckDecoding(*value, consumed, static_cast<std::uint16_t>(input.Length() - offset))) {
        return {};
    }
    const Octets octets = form.Encode(*value);
    FUZZ_EXPECT(!octets.empty());
    const Input encoded(octets.data(), octets.size());
    const Owned again = Make(form.datatype);
    FUZZ_EXPECT(form.Decode(*again, encoded, 0) == encoded.Length());
    ZyrFuzz::ExpectSameValue(*value, *again);
    FUZZ_EXPECT(form.Encode(*again) == octets);
    return octets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const Form form{data[0], static_cast<std::uint8_t>(data[1] & 0x0F)};
    const Input input(data + 2, size - 2);
    Owned first;
    std::uint16_t consumed = 0;
    const Octets firstOctets = FuzzValue(form, input, 0, first, consumed);
    if (firstOctets.empty()) {
        return 0;
    }
    Owned second;
    std::uint16_t secondConsumed = 0;
    const Octets secondOctets = FuzzValue(form, input, consumed, second, secondConsumed);
    // A value's own context tag is the field it stands in, not part of it.
    if (secondOctets.empty() || first->GetContextTag() != second->GetContextTag() || !ZyrFuzz::EqualsWhatIsWrittenTheSame(*first) ||
        !ZyrFuzz::EqualsWhatIsWrittenTheSame(*second)) {
        return 0;
    }
    // Equal values are those that are written the same.
    const bool same = firstOctets == secondOctets;
    FUZZ_EXPECT(first->IsEqual(second.get()) == same);
    FUZZ_EXPECT(second->IsEqual(first.get()) == same);
    return 0;
}
