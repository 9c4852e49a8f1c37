#pragma once

#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace ZyrBACnetStack {

// A request whose members are a body that its confirmed and unconfirmed
// forms share (the text messages, the private transfers), under the service
// base `Base`. `Body` decodes, encodes, compares and renders itself; the
// texts of its log lines name `Names::kClass`. `Names` gives the class name
// (`kName`), the line of a failed decode (`kDecodeFailure`, null for none)
// and that of an encode of a request that is not valid (`kInvalid`).
//
// A request the stack builds to send is made from the body's Arguments,
// which go to its Set: valid when that succeeds, else `kSetFailure` is
// logged. The caller then fills the body's lists through GetBody.
template <class Base, class Body, std::uint8_t Datatype, std::uint32_t Choice, class Names>
class BACnetServiceRequestWithBody
    : public BACnetValue<BACnetServiceRequestWithBody<Base, Body, Datatype, Choice, Names>, Datatype, Base> {
    BACNET_LOG_CLASS(BACnetServiceRequestWithBody)
public:
    static constexpr std::uint32_t kServiceChoice = Choice;

    BACnetServiceRequestWithBody() = default;
    template <class Built = Body>
    explicit BACnetServiceRequestWithBody(const typename Built::Arguments& arguments) {
        if (std::apply([this](const auto&... members) { return body_.Set(members...); }, arguments)) {
            this->SetValid(true);
        } else {
            BACNET_LOG_ERROR("%s", Names::kSetFailure);
        }
    }
    BACnetServiceRequestWithBody(const BACnetServiceRequestWithBody& other) = default;
    BACnetServiceRequestWithBody& operator=(const BACnetServiceRequestWithBody& other) = default;
    ~BACnetServiceRequestWithBody() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override {
        this->SetValid(false);
        const std::uint16_t used = body_.Decode(buffer, length, errorContainer, Names::kClass);
        if (used == 0) {
            if (Names::kDecodeFailure != nullptr) {
                BACNET_LOG_ERROR("%s", Names::kDecodeFailure);
            }
            return 0;
        }
        this->SetValid(true);
        return used;
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override {
        if (buffer != nullptr && !this->IsValid()) {
            BACNET_LOG_ERROR("%s", Names::kInvalid);
            RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
            return 0;
        }
        return body_.Encode(buffer, capacity, errorContainer, Names::kClass);
    }
    std::uint16_t GetEncodedLength() const override { return body_.GetEncodedLength(); }
    void Reset() override {
        BACnetObjectBase::Reset();
        body_.Reset();
    }
    bool IsEqual(const BACnetObjectBase* other) const override {
        const auto* same = dynamic_cast<const BACnetServiceRequestWithBody*>(other);
        return same != nullptr && body_.IsEqual(same->body_);
    }
    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }
    std::string GetName() const override { return Names::kName; }
    bool GetElements(RenderableElementList& elements) const override {
        body_.AddElements(elements);
        return true;
    }

    Body& GetBody() { return body_; }
    const Body& GetBody() const { return body_; }

private:
    Body body_;
};

}  // namespace ZyrBACnetStack
