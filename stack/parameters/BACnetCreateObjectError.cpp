#include "stack/parameters/BACnetCreateObjectError.h"

#include "stack/enums/BACnetServiceNames.h"

#include <new>

namespace ZyrBACnetStack {

BACnetCreateObjectError::BACnetCreateObjectError()
    : BACnetChangeListError(BACnetConfirmedServiceChoice::kCreateObject) {}

BACnetCreateObjectError::BACnetCreateObjectError(std::uint32_t errorClass, std::uint32_t errorCode,
                                                 std::uint32_t firstFailedElementNumber)
    : BACnetChangeListError(BACnetConfirmedServiceChoice::kCreateObject, errorClass, errorCode,
                            firstFailedElementNumber) {}

BACnetObjectBase* BACnetCreateObjectError::Clone() const {
    return new (std::nothrow) BACnetCreateObjectError(*this);
}

void BACnetCreateObjectError::Reset() {
    BACnetChangeListError::Reset();
    SetErrorChoice(BACnetConfirmedServiceChoice::kCreateObject);
}

}  // namespace ZyrBACnetStack
