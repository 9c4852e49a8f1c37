#pragma once

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetChangeListError.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// CreateObject-Error (ANSI/ASHRAE 135 clause 21): the ChangeList-Error's
// form, the error in context tag 0 and the first failed element in context
// tag 1 (0 for a refusal of the object as a whole, i + 1 for the initial
// value i), for service choice 10.
class BACnetCreateObjectError : public BACnetChangeListError {
    BACNET_LOG_CLASS(BACnetCreateObjectError)
public:
    BACnetCreateObjectError();
    BACnetCreateObjectError(std::uint32_t errorClass, std::uint32_t errorCode, std::uint32_t firstFailedElementNumber);

    BACnetObjectBase* Clone() const override;
    std::uint8_t GetDatatype() const override { return BACnetStackDatatype::kCreateObjectError; }
    void Reset() override;
    std::string GetName() const override { return "CreateObjectError"; }
};

}  // namespace ZyrBACnetStack
