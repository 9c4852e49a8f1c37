#pragma once

#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/parameters/BACnetConfirmedServiceACK.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetUnconfirmedServiceRequest.h"
#include "tests/support/OctetText.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <utility>

namespace ZyrTest {

// A service body of any choice whose encoding is a given run of octets, so
// that the PDUs around it can be tested without the real service classes.
// It encodes into too little room with abort reason 4, or with
// `failureReason` when that is set, and decodes by taking all it is given.
template <class Base>
class FakeServiceBody : public Base {
public:
    FakeServiceBody() = default;
    FakeServiceBody(std::uint32_t serviceChoice, Octets octets, bool useClone = true)
        : serviceChoice_(serviceChoice), octets_(std::move(octets)), useClone_(useClone) {
        this->SetValid(true);
    }

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         ZyrBACnetStack::BACnetStackErrorContainer* /*errorContainer*/) override {
        octets_.assign(buffer, buffer + length);
        this->SetValid(true);
        return length;
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         ZyrBACnetStack::BACnetStackErrorContainer* errorContainer) const override {
        if (failureReason_ >= 0) {
            ZyrBACnetStack::RecordAbort(errorContainer, static_cast<std::uint8_t>(failureReason_));
            return 0;
        }
        if (octets_.size() > capacity) {
            ZyrBACnetStack::RecordAbort(errorContainer,
                                        ZyrBACnetStack::BACnetAbortReasonCode::kSegmentationNotSupported);
            return 0;
        }
        std::copy(octets_.begin(), octets_.end(), buffer);
        return static_cast<std::uint16_t>(octets_.size());
    }
    ZyrBACnetStack::BACnetObjectBase* Clone() const override { return new (std::nothrow) FakeServiceBody(*this); }
    std::uint8_t GetDatatype() const override { return 200; }
    std::uint16_t GetEncodedLength() const override { return static_cast<std::uint16_t>(octets_.size()); }
    bool IsEqual(const ZyrBACnetStack::BACnetObjectBase* other) const override {
        const auto* fake = dynamic_cast<const FakeServiceBody*>(other);
        return fake != nullptr && fake->serviceChoice_ == serviceChoice_ && fake->octets_ == octets_;
    }
    std::string GetName() const override { return "FakeServiceBody"; }
    std::uint32_t GetServiceChoice() const override { return serviceChoice_; }

    void FailEncodingWith(int reason) { failureReason_ = reason; }
    const Octets& GetOctets() const { return octets_; }

protected:
    // The request classes' choice of copy; the ACK base has none.
    bool UsesClone() const { return useClone_; }

private:
    std::uint32_t serviceChoice_ = 0;
    Octets octets_;
    bool useClone_ = true;
    int failureReason_ = -1;
};

class FakeConfirmedRequest : public FakeServiceBody<ZyrBACnetStack::BACnetConfirmedServiceRequest> {
public:
    using FakeServiceBody::FakeServiceBody;
    ZyrBACnetStack::BACnetObjectBase* Clone() const override { return new (std::nothrow) FakeConfirmedRequest(*this); }
    bool UseCloneForCopy() const override { return UsesClone(); }
};

class FakeUnconfirmedRequest : public FakeServiceBody<ZyrBACnetStack::BACnetUnconfirmedServiceRequest> {
public:
    using FakeServiceBody::FakeServiceBody;
    ZyrBACnetStack::BACnetObjectBase* Clone() const override {
        return new (std::nothrow) FakeUnconfirmedRequest(*this);
    }
    bool UseCloneForCopy() const override { return UsesClone(); }
};

class FakeServiceAck : public FakeServiceBody<ZyrBACnetStack::BACnetConfirmedServiceACK> {
public:
    using FakeServiceBody::FakeServiceBody;
    ZyrBACnetStack::BACnetObjectBase* Clone() const override { return new (std::nothrow) FakeServiceAck(*this); }
};

}  // namespace ZyrTest
