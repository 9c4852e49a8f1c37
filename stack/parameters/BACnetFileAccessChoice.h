#pragma once

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

// What the two accessMethod choices of the file services share: CHOICE {
// streamAccess [0], recordAccess [1] }, both arms held at all times, the
// valid one being the arm in use; the choice is valid only when exactly one
// arm is. `Derived` supplies Decode, Encode, GetEncodedLength and
// GetElements, each handing its log site to the steps here.
template <class Derived, std::uint8_t kCode, class StreamArm, class RecordArm>
class BACnetFileAccessChoice : public BACnetValue<Derived, kCode> {
public:
    // The CHOICE tags, which number the access method inside the file
    // services: 0 stream access, 1 record access.
    static constexpr std::uint8_t kStreamAccessTag = 0;
    static constexpr std::uint8_t kRecordAccessTag = 1;

    // Set or decoded, with exactly one arm in use.
    bool IsValid() const override { return BACnetObjectBase::IsValid() && ArmsValid(); }
    void Reset() override {
        BACnetObjectBase::Reset();
        stream_.Reset();
        record_.Reset();
    }
    bool IsEqual(const BACnetObjectBase* other) const override {
        const auto* same = AsSameValue(static_cast<const Derived&>(*this), other);
        return same != nullptr && stream_.IsEqual(&same->stream_) && record_.IsEqual(&same->record_);
    }

protected:
    bool ArmsValid() const { return stream_.IsValid() != record_.IsValid(); }

    // The arm under the CHOICE tag read first; `tagNumber` is that tag's
    // number on success.
    std::uint16_t DecodeChoice(const std::uint8_t* buffer, std::uint16_t length,
                               BACnetStackErrorContainer* errorContainer, BACnetLogSite site, std::uint8_t& tagNumber) {
        BACnetMemberDecoder decoder(buffer, length, errorContainer, site);
        if (!decoder.CheckArguments("Invalid parameters")) {
            stream_.Reset();
            record_.Reset();
            return 0;
        }
        Reset();
        BACnetTag tag;
        if (!decoder.PeekTag(tag)) {
            BACNET_LOG_ERROR_AT(site, "Failed to decode access method opening tag");
            RecordReject(decoder.Errors(), BACnetRejectReasonCode::kOther);
            return 0;
        }
        tagNumber = tag.GetTagNumber();
        if (tagNumber == kStreamAccessTag) {
            if (!decoder.Required(stream_, kStreamAccessTag, "Failed to decode stream access",
                                  BACnetRejectReasonCode::kInvalidTag)) {
                return 0;
            }
        } else if (tagNumber == kRecordAccessTag) {
            if (!decoder.Required(record_, kRecordAccessTag, "Failed to decode record access",
                                  BACnetRejectReasonCode::kInvalidTag)) {
                return 0;
            }
        } else {
            BACNET_LOG_ERROR_AT(site, "Invalid AccessMethod Choice=[%u]", static_cast<unsigned>(tagNumber));
            RecordReject(decoder.Errors(), BACnetRejectReasonCode::kInvalidTag);
            return 0;
        }
        this->SetValid(true);
        return decoder.Consumed();
    }

    // The arm in use inside its CHOICE tags.
    std::uint16_t EncodeChoice(std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* errorContainer,
                               BACnetLogSite site, const char* invalidText) const {
        constexpr auto kAbortOther = BACnetMemberEncoder::FailureRecord::kAbortOther;
        BACnetMemberEncoder encoder(buffer, capacity, errorContainer, site);
        if (!encoder.CheckArguments(IsValid(), invalidText)) {
            return 0;
        }
        const bool written =
            stream_.IsValid()
                ? encoder.Context(stream_, kStreamAccessTag, "Failed to encode the streamAccess", kAbortOther)
                : encoder.Context(record_, kRecordAccessTag, "Failed to encode the recordAccess", kAbortOther);
        return written ? encoder.Written() : 0;
    }

    // The arm in use and its two CHOICE tags; 0 (logged) when the choice is
    // not valid.
    std::uint16_t GetChoiceEncodedLength(BACnetLogSite site) const {
        if (!IsValid()) {
            BACNET_LOG_ERROR_AT(site, "Object is invalid");
            return 0;
        }
        constexpr std::uint16_t kChoiceTagOctets = 2;
        const std::uint16_t arm = stream_.IsValid() ? stream_.GetEncodedLength() : record_.GetEncodedLength();
        return static_cast<std::uint16_t>(kChoiceTagOctets + arm);
    }

    // The arm in use under its label and CHOICE tag; false (logged) when the
    // choice is not valid.
    bool AddChoiceElements(RenderableElementList& elements, BACnetLogSite site) const {
        if (!IsValid()) {
            BACNET_LOG_ERROR_AT(site, "Object is invalid");
            return false;
        }
        if (stream_.IsValid()) {
            AddContextElement(elements, stream_, "StreamAccess", kStreamAccessTag);
        } else {
            AddContextElement(elements, record_, "RecordAccess", kRecordAccessTag);
        }
        return true;
    }

    StreamArm stream_;
    RecordArm record_;
};

}  // namespace ZyrBACnetStack
