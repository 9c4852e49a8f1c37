#pragma once

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <cstddef>
#include <cstdint>

namespace ZyrBACnetStack {

// What the extended arms share (extended of BACnetEventParameter and of
// BACnetNotificationParameters, fault-extended of BACnetFaultParameter): the
// vendor [0], an Unsigned16 (Decode refuses more with reject reason 6), the
// vendor's number of its algorithm [1] and the ordered list of the
// algorithm's parameters [2], each an `Entry`. The arm is valid when both
// numbers are and every parameter is. `Derived` names the fields in
// `kFields` and its parameters in its log lines (`kWhat`).
template <class Derived, class Base, class Entry>
class BACnetExtendedParameters
    : public BACnetParameterArm<Derived, Base, BACnetPrimitiveUINT, BACnetPrimitiveUINT, BACnetSequenceOf<Entry>> {
    using Arm = BACnetParameterArm<Derived, Base, BACnetPrimitiveUINT, BACnetPrimitiveUINT, BACnetSequenceOf<Entry>>;
    friend Arm;

public:
    static constexpr std::uint32_t kMaxVendorId = 0xFFFF;

    BACNET_PARAMETER_FIELD(VendorId, 0)
    BACNET_PARAMETER_FIELD(Parameters, 2)

    // Appends `parameter` and takes it over, then the arm is valid when its
    // fields are. Null is refused, and so is a parameter that is not valid
    // (it is deleted).
    bool InsertParameterAndTakeControl(Entry* parameter) {
        return this->template InsertIntoList<2>(parameter, BACNET_LOG_SITE_OF(Derived::kLogScope),
                                                Derived::kNoParameterText, Derived::kInvalidParameterText);
    }
    std::size_t GetParameterCount() const { return this->template Field<2>().GetNumberOfElements(); }
    // Still owned by the arm; null when `index` is not below the count.
    const Entry* GetParameter(std::size_t index) const { return this->template Field<2>().GetElementAtOffset(index); }

protected:
    // Sets the vendor, refused (logged, false) above 65535.
    bool SetVendorIdField(std::uint32_t vendorId) {
        if (vendorId > kMaxVendorId) {
            BACNET_LOG_ERROR_AT(BACNET_LOG_SITE_OF(Derived::kLogScope), "vendorId=[%u] exceeds Unsigned16",
                                static_cast<unsigned>(vendorId));
            return false;
        }
        this->template MutableField<0>().SetValue(vendorId);
        this->UpdateValidity();
        return true;
    }
    bool SetTypeField(std::uint32_t type) {
        this->template MutableField<1>().SetValue(type);
        this->UpdateValidity();
        return true;
    }

private:
    bool AcceptDecoded(BACnetMemberDecoder& decoder) {
        const std::uint32_t vendorId = this->template Field<0>().GetValue();
        if (vendorId <= kMaxVendorId) {
            return true;
        }
        BACNET_LOG_ERROR_AT(decoder.Site(), "Decoded vendorId=[%u] exceeds Unsigned16",
                            static_cast<unsigned>(vendorId));
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kParameterOutOfRange);
        return false;
    }
};

}  // namespace ZyrBACnetStack
