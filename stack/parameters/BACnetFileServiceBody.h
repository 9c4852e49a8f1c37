/*
 * Carries the common half of the file service bodies: one leading member, then the access method
 * choice, with validity, length, comparison, coding and rendering built on that pair. A derived
 * class calls DecodeBody, EncodeBody and AddBodyElements from its own overrides and passes in what
 * differs. Decoding clears both members, reads them in wire order and sets the base flag last.
 * Encoding starts only from a valid object and keeps the same order.
 */
#pragma once

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElement.h"
#include "stack/encoding/RenderableValue.h"

#include <cstdint>

namespace ZyrBACnetStack {

// The log texts and element names of one file service body.
struct BACnetFileServiceBodyTexts {
    // Logged when the leading member cannot be decoded.
    const char* decodeHead;
    // Logged when the leading member cannot be encoded.
    const char* encodeHead;
    // Logged when encoding is asked of an object that is not valid.
    const char* invalidObject;
    // The label of the leading member in the rendered elements.
    const char* headName;
};

// What AtomicReadFile-Request, AtomicReadFile-ACK and AtomicWriteFile-Request
// share: an application-tagged first member (`Head`: the file identifier or
// endOfFile) followed by the accessMethod CHOICE (`Choice`). Valid when both
// members are. `Derived` supplies Decode, Encode and GetElements, handing
// its log site and texts to the steps here.
template <class Derived, std::uint8_t kCode, class ServiceBase, class Head, class Choice>
class BACnetFileServiceBody : public BACnetValue<Derived, kCode, ServiceBase> {
public:
    // Set or decoded, with both members valid.
    bool IsValid() const override { return BACnetObjectBase::IsValid() && MembersValid(); }
    // The choice counts its own opening and closing tags. A file identifier of 5 octets with
    // stream access, start 0 and count 100 gives 5 + (1 + 2 + 2 + 1) = 11.
    std::uint16_t GetEncodedLength() const override {
        return static_cast<std::uint16_t>(head_.GetEncodedLength() + accessMethod_.GetEncodedLength());
    }
    void Reset() override {
        BACnetObjectBase::Reset();
        head_.Reset();
        accessMethod_.Reset();
    }
    bool IsEqual(const BACnetObjectBase* other) const override {
        const auto* same = AsSameValue(static_cast<const Derived&>(*this), other);
        return same != nullptr && IsSameOptionalMember(head_, same->head_) &&
               accessMethod_.IsEqual(&same->accessMethod_);
    }

    const Choice& GetAccessMethod() const { return accessMethod_; }

protected:
    // IsValid asks this on each call, so a member that turns invalid later makes the whole body
    // invalid even while the base flag is set.
    bool MembersValid() const { return head_.IsValid() && accessMethod_.IsValid(); }

    std::uint16_t DecodeBody(const std::uint8_t* buffer, std::uint16_t length,
                             BACnetStackErrorContainer* errorContainer, BACnetLogSite site,
                             const BACnetFileServiceBodyTexts& texts) {
        BACnetMemberDecoder decoder(buffer, length, errorContainer, site);
        if (!decoder.CheckArguments("Invalid parameters")) {
            // Only the choice is cleared when the arguments are unusable; the leading member keeps
            // its old value.
            accessMethod_.Reset();
            return 0;
        }
        Reset();
        // The leading member is read by its application tag, while the choice reads its own tag to
        // pick the arm. The choice is not tried once the leading member fails.
        if (!decoder.Application(head_, texts.decodeHead) ||
            !decoder.Plain(accessMethod_, "Failed to decode accessMethod")) {
            return 0;
        }
        // The base class depends on the template parameters, so the name is found only through
        // this->. A failure above returns before the flag is set.
        this->SetValid(true);
        return decoder.Consumed();
    }

    std::uint16_t EncodeBody(std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* errorContainer,
                             BACnetLogSite site, const BACnetFileServiceBodyTexts& texts) const {
        constexpr auto kKeepRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;
        BACnetMemberEncoder encoder(buffer, capacity, errorContainer, site);
        // The checks run left to right and stop at the first failure. The leading member may
        // already be in the buffer when the choice fails, so a caller must go by the returned 0
        // and not by the buffer.
        if (!encoder.CheckArguments(IsValid(), texts.invalidObject) ||
            !encoder.Plain(head_, texts.encodeHead, kKeepRecord) ||
            !encoder.Plain(accessMethod_, "Failed to encode accessMethod", kKeepRecord)) {
            return 0;
        }
        return encoder.Written();
    }

    void AddBodyElements(RenderableElementList& elements, const BACnetFileServiceBodyTexts& texts) const {
        constexpr auto kNoTag = RenderableElement::kNoContextTag;
        RenderableValue::AddElement(elements, &head_, texts.headName, kNoTag, {});
        RenderableValue::AddElement(elements, &accessMethod_, "AccessMethod", kNoTag, {});
    }

    Head head_;
    Choice accessMethod_;
};

}  // namespace ZyrBACnetStack
