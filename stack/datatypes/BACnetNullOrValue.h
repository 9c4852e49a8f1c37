#pragma once

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <cstdint>

namespace ZyrBACnetStack {

// The texts of a class of BACnetNullOrValue: the lines it logs and the
// element names of its two arms.
struct BACnetNullOrValueTexts {
    const char* contextTagText;
    const char* nullDecodeText;
    const char* valueDecodeText;
    const char* invalidText;
    const char* nullEncodeText;
    const char* valueEncodeText;
    const char* nullElementName;
    const char* valueElementName;
};

// A CHOICE of an application NULL or an application-tagged primitive `Value`
// that tells its arm by which member is valid: the NULL while that member
// is valid, otherwise the value. Filled by Decode, copied by Clone, written
// by Encode; a new one holds neither and is not valid. `Derived` supplies its
// log scope (befriending this base) and its texts as `kTexts`.
template <class Derived, std::uint8_t kDatatype, class Value>
class BACnetNullOrValue : public BACnetValue<Derived, kDatatype> {
public:
    using Inherited = BACnetNullOrValue;

    // One arm from the start of the octets; what follows it is the caller's.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override {
        BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE_OF(Derived::kLogScope));
        if (!decoder.CheckArguments("Invalid parameters")) {
            return 0;
        }
        Reset();
        // A tag header that does not decode is a tag that selects no arm.
        BACnetTag tag;
        const bool tagged = decoder.PeekTag(tag);
        if (tagged && tag.IsContextSpecific()) {
            BACNET_LOG_ERROR_AT(decoder.Site(), "%s", Derived::kTexts.contextTagText);
            decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
            return 0;
        }
        if (tagged && tag.GetTagNumber() == BACnetStackDatatype::kNull) {
            if (!decoder.Plain(null_, Derived::kTexts.nullDecodeText)) {
                return 0;
            }
        } else if (tagged && tag.GetTagNumber() == Value::kDatatype) {
            if (!decoder.Plain(value_, Derived::kTexts.valueDecodeText)) {
                return 0;
            }
        } else {
            BACNET_LOG_ERROR_AT(decoder.Site(), "Failed to decode tag");
            decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
            return 0;
        }
        this->SetValid(true);
        return decoder.Consumed();
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override {
        using Record = BACnetMemberEncoder::FailureRecord;
        BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE_OF(Derived::kLogScope));
        if (!encoder.CheckArguments(this->IsValid(), Derived::kTexts.invalidText)) {
            return 0;
        }
        const bool encoded = IsNull()
                                 ? encoder.Plain(null_, Derived::kTexts.nullEncodeText, Record::kKeepMemberRecord)
                                 : encoder.Plain(value_, Derived::kTexts.valueEncodeText, Record::kKeepMemberRecord);
        return encoded ? encoder.Written() : 0;
    }
    // The valid member's length; 0 when neither is.
    std::uint16_t GetEncodedLength() const override {
        if (IsNull()) {
            return null_.GetEncodedLength();
        }
        return value_.IsValid() ? value_.GetEncodedLength() : 0;
    }
    void Reset() override {
        null_.Reset();
        value_.Reset();
        BACnetObjectBase::Reset();
    }
    // The same arm, and for the value arm equal values; two that hold
    // neither are equal.
    bool IsEqual(const BACnetObjectBase* other) const override {
        const auto* same = AsSameValue(static_cast<const Derived&>(*this), other);
        if (same == nullptr || IsNull() != same->IsNull() || value_.IsValid() != same->value_.IsValid()) {
            return false;
        }
        return IsNull() || !value_.IsValid() || value_.IsEqual(&same->value_);
    }

    // The NULL's element when it is valid, else the value's (also when
    // neither is), without a context tag.
    bool GetElements(RenderableElementList& elements) const override {
        if (IsNull()) {
            RenderableValue::AddElement(elements, &null_, Derived::kTexts.nullElementName,
                                        BACnetObjectBase::kNoContextTag, "");
        } else {
            RenderableValue::AddElement(elements, &value_, Derived::kTexts.valueElementName,
                                        BACnetObjectBase::kNoContextTag, "");
        }
        return true;
    }

    bool IsNull() const { return null_.IsValid(); }
    const Value& GetValue() const { return value_; }

protected:
    BACnetNullOrValue() { BACnetNullOrValue::Reset(); }

private:
    BACnetPrimitiveNULL null_;
    Value value_;
};

}  // namespace ZyrBACnetStack
