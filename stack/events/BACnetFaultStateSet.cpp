/*
 * Keeps a bounded list of state numbers with a count of the entries in use, answers membership by
 * a linear search, and reads a state from a holder, trying an unsigned value before an enumerated
 * one.
 */
#include "stack/events/BACnetFaultStateSet.h"

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <algorithm>

namespace ZyrBACnetStack {

bool BACnetFaultStateSet::Assign(const std::uint32_t* states, std::size_t count) {
    if (count > kMaxStates) {
        return false;
    }
    std::copy_n(states, count, states_.begin());
    // Entries past count_ may be stale but are not searched: after {3, 5, 9} and then {4}, the
    // storage begins 4, 5, 9, yet Contains(5) is false.
    count_ = count;
    return true;
}

bool BACnetFaultStateSet::Contains(std::uint32_t state) const {
    return std::find(states_.begin(), states_.begin() + static_cast<std::ptrdiff_t>(count_), state) !=
           states_.begin() + static_cast<std::ptrdiff_t>(count_);
}

bool BACnetFaultStateSet::ReadState(const BACnetAbstractSyntaxType& holder, std::uint32_t& state) {
    BACnetAbstractSyntaxType scratch;
    if (const auto* value = static_cast<const BACnetPrimitiveUINT*>(
            holder.GetOrDecodePrimitiveByDatatype(BACnetStackDatatype::kUnsignedInteger, &scratch))) {
        state = value->GetValue();
        return true;
    }
    if (const auto* value = static_cast<const BACnetPrimitiveENUM*>(
            holder.GetOrDecodePrimitiveByDatatype(BACnetStackDatatype::kEnumerated, &scratch))) {
        state = value->GetValue();
        return true;
    }
    return false;
}

}  // namespace ZyrBACnetStack
