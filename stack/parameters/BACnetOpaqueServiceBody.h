#pragma once

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/parameters/BACnetConfirmedServiceACK.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetUnconfirmedServiceRequest.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

// The parameters of a service whose own class the stack does not have yet,
// kept as the octets they came in: a decode takes every octet it is given,
// and an encode writes them back unchanged. The factories hand these out for
// the choices that are to have a class, so that PDUs of those services pass
// through the stack whole until the class replaces them.
template <class Base>
class BACnetOpaqueServiceBody
    : public BACnetValue<BACnetOpaqueServiceBody<Base>, BACnetStackDatatype::kUnknownApdu, Base> {
public:
    explicit BACnetOpaqueServiceBody(std::uint32_t serviceChoice) : serviceChoice_(serviceChoice) {}

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* /*errorContainer*/) override {
        if (buffer == nullptr) {
            length = 0;
        }
        octets_.assign(buffer, buffer + length);
        this->SetValid(true);
        return length;
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override {
        if (!this->IsValid() || (buffer == nullptr && !octets_.empty())) {
            RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
            return 0;
        }
        if (octets_.size() > capacity) {
            RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
            return 0;
        }
        std::copy(octets_.begin(), octets_.end(), buffer);
        return static_cast<std::uint16_t>(octets_.size());
    }
    std::uint16_t GetEncodedLength() const override { return static_cast<std::uint16_t>(octets_.size()); }
    bool IsEqual(const BACnetObjectBase* other) const override {
        const auto* opaque = dynamic_cast<const BACnetOpaqueServiceBody*>(other);
        return opaque != nullptr && opaque->serviceChoice_ == serviceChoice_ && opaque->octets_ == octets_;
    }
    void Reset() override {
        octets_.clear();
        BACnetObjectBase::Reset();
    }
    std::string GetName() const override { return "ServiceParameters"; }
    std::uint32_t GetServiceChoice() const override { return serviceChoice_; }

    const std::vector<std::uint8_t>& GetOctets() const { return octets_; }

private:
    std::uint32_t serviceChoice_;
    std::vector<std::uint8_t> octets_;
};

using BACnetOpaqueConfirmedRequest = BACnetOpaqueServiceBody<BACnetConfirmedServiceRequest>;
using BACnetOpaqueUnconfirmedRequest = BACnetOpaqueServiceBody<BACnetUnconfirmedServiceRequest>;
using BACnetOpaqueServiceAck = BACnetOpaqueServiceBody<BACnetConfirmedServiceACK>;

}  // namespace ZyrBACnetStack
