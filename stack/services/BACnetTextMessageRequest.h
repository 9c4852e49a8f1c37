#pragma once

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/services/BACnetConfirmedServiceRequest.h"
#include "stack/services/BACnetTextMessage.h"
#include "stack/services/BACnetUnconfirmedServiceRequest.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// ConfirmedTextMessage-Request and UnconfirmedTextMessage-Request (ANSI/ASHRAE
// 135 clause 21): the shared text-message body under the service base
// `Base`. `Names` gives the class name and the texts of its log lines.
template <class Base, std::uint8_t Datatype, std::uint32_t Choice, class Names>
class BACnetTextMessageRequestOf
    : public BACnetValue<BACnetTextMessageRequestOf<Base, Datatype, Choice, Names>, Datatype, Base> {
    BACNET_LOG_CLASS(BACnetTextMessageRequestOf)
public:
    static constexpr std::uint32_t kServiceChoice = Choice;

    BACnetTextMessageRequestOf() = default;
    BACnetTextMessageRequestOf(const BACnetTextMessageRequestOf& other) = default;
    BACnetTextMessageRequestOf& operator=(const BACnetTextMessageRequestOf& other) = default;
    ~BACnetTextMessageRequestOf() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override {
        this->SetValid(false);
        const std::uint16_t used = body_.Decode(buffer, length, errorContainer);
        if (used == 0) {
            BACNET_LOG_ERROR("%s", Names::kDecodeFailure);
            return 0;
        }
        this->SetValid(true);
        return used;
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override {
        if (!this->IsValid()) {
            BACNET_LOG_ERROR("%s", Names::kInvalidToEncode);
            RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
            return 0;
        }
        return body_.Encode(buffer, capacity, errorContainer);
    }
    std::uint16_t GetEncodedLength() const override { return body_.GetEncodedLength(); }
    void Reset() override {
        BACnetObjectBase::Reset();
        body_.Reset();
    }
    bool IsEqual(const BACnetObjectBase* other) const override {
        const auto* same = dynamic_cast<const BACnetTextMessageRequestOf*>(other);
        return same != nullptr && body_.IsEqual(same->body_);
    }
    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }
    std::string GetName() const override { return Names::kName; }
    bool GetElements(RenderableElementList& elements) const override {
        body_.AddElements(elements);
        return true;
    }

    // Valid when the body takes the values.
    bool SetTextMessage(std::uint32_t sourceDevice, const BACnetMessageClass* messageClass, std::uint32_t priority,
                        const BACnetPrimitiveCharSTRING& message) {
        this->SetValid(body_.SetTextMessage(sourceDevice, messageClass, priority, message));
        return this->IsValid();
    }
    const BACnetTextMessage& GetTextMessage() const { return body_; }

private:
    BACnetTextMessage body_;
};

struct BACnetConfirmedTextMessageNames {
    static constexpr const char* kName = "ConfirmedTextMessageRequest";
    static constexpr const char* kDecodeFailure = "Error while decoding the ConfirmedTextMessageRequest";
    static constexpr const char* kInvalidToEncode = "Invalid ConfirmedTextMessageRequest to encode";
};
struct BACnetUnconfirmedTextMessageNames {
    static constexpr const char* kName = "UnconfirmedTextMessageRequest";
    static constexpr const char* kDecodeFailure = "Error while decoding the UnconfirmedTextMessageRequest";
    static constexpr const char* kInvalidToEncode = "Invalid UnconfirmedTextMessageRequest to encode";
};

using BACnetConfirmedTextMessageRequest =
    BACnetTextMessageRequestOf<BACnetConfirmedServiceRequest, BACnetStackDatatype::kConfirmedTextMessageRequest,
                               BACnetConfirmedServiceChoice::kConfirmedTextMessage, BACnetConfirmedTextMessageNames>;
using BACnetUnconfirmedTextMessageRequest =
    BACnetTextMessageRequestOf<BACnetUnconfirmedServiceRequest, BACnetStackDatatype::kUnconfirmedTextMessageRequest,
                               BACnetUnconfirmedServiceChoice::kUnconfirmedTextMessage,
                               BACnetUnconfirmedTextMessageNames>;

}  // namespace ZyrBACnetStack
