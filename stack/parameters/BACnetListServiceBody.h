#pragma once

#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <cstdint>

namespace ZyrBACnetStack {

// A service body that is one list and nothing else (the ReadPropertyMultiple
// request and ACK): it is encoded as its list is, takes every octet it is
// given and is valid once decoded or given an element. A valid body with an
// empty list encodes as nothing, without a record (an answer without
// results). `Base` is its service
// base, `List` the list class, `kDatatype` its datatype number. The classes
// log under their own names: they pass their log site to the operations here.
template <class Base, class List, std::uint8_t kDatatype>
class BACnetListServiceBody : public BACnetTypeCode<Base, kDatatype> {
public:
    // The texts of one class.
    struct Texts {
        const char* decodeFailedText;
        const char* invalidText;
        const char* encodeFailedText;
        // Whether a lack of room is passed on without a log line.
        bool quietWhenOutOfRoom;
    };

    std::uint16_t GetEncodedLength() const override { return list_.GetEncodedLength(); }
    void Reset() override {
        BACnetObjectBase::Reset();
        list_.Reset();
    }
    // The same elements in the same order.
    bool IsEqual(const BACnetObjectBase* other) const override {
        const auto* same = dynamic_cast<const BACnetListServiceBody*>(other);
        return same != nullptr && other->GetDatatype() == kDatatype && list_.IsEqual(&same->list_);
    }
    // The list as one element, without name or tag.
    bool GetElements(RenderableElementList& elements) const override {
        RenderableValue::AddElement(elements, &list_, "", BACnetObjectBase::kNoContextTag, "");
        return true;
    }

protected:
    std::uint16_t DecodeList(const std::uint8_t* buffer, std::uint16_t length,
                             BACnetStackErrorContainer* errorContainer, BACnetLogSite site, const Texts& texts) {
        if (buffer == nullptr || length == 0) {
            BACNET_LOG_ERROR_AT(site, "Invalid parameters");
            RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
            return 0;
        }
        this->Reset();
        const std::uint16_t octets = list_.Decode(buffer, length, errorContainer);
        if (octets == 0) {
            BACNET_LOG_ERROR_AT(site, "%s", texts.decodeFailedText);
            return 0;
        }
        this->SetValid(true);
        return octets;
    }

    std::uint16_t EncodeList(std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* errorContainer,
                             BACnetLogSite site, const Texts& texts) const {
        BACnetMemberEncoder encoder(buffer, capacity, errorContainer, site);
        if (!encoder.CheckArguments(this->IsValid(), texts.invalidText) || list_.GetNumberOfElements() == 0) {
            return 0;
        }
        if (!encoder.Plain(list_, nullptr, BACnetMemberEncoder::FailureRecord::kKeepMemberRecord)) {
            if (!texts.quietWhenOutOfRoom || !BACnetMemberEncoder::IsOutOfRoom(encoder.Errors())) {
                BACNET_LOG_ERROR_AT(site, "%s", texts.encodeFailedText);
            }
            return 0;
        }
        return encoder.Written();
    }

    List list_;
};

}  // namespace ZyrBACnetStack
