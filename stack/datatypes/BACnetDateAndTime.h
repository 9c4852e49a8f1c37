#pragma once

#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// What a date-time and a date-time pattern share: an application-tagged Date
// followed by an application-tagged Time, each field free to hold any value
// the primitive accepts, wildcards included. The two classes differ only in
// their datatype, their names and the texts of their log lines.
class BACnetDateAndTime : public BACnetObjectBase {
public:
    // The texts of one class; a null log text means no log line. The lines
    // are logged under the class's log scope.
    struct Texts {
        const char* logScope;
        const char* decodeArgumentsText;
        const char* dateDecodeText;
        const char* timeDecodeText;
        BACnetMemberEncoder::ArgumentLog encoderLog;
        const char* invalidText;
        const char* dateEncodeText;
        const char* timeEncodeText;
        const char* dateElementName;
        const char* timeElementName;
    };

    // Reads the Date and then the Time; a member in context-tagged form is
    // refused with reject reason 4.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same datatype and the same eight octets; wildcards compare as plain
    // octets, the weekday included.
    bool IsEqual(const BACnetObjectBase* other) const override;
    // The date, then the time, without context tags.
    bool GetElements(RenderableElementList& elements) const override;

    const BACnetPrimitiveDATE& GetDate() const { return date_; }
    const BACnetPrimitiveTIME& GetTime() const { return time_; }

protected:
    // `texts` outlives the object (a constant of the class).
    explicit BACnetDateAndTime(const Texts& texts);
    BACnetDateAndTime(const BACnetDateAndTime& other);
    BACnetDateAndTime& operator=(const BACnetDateAndTime& other);
    ~BACnetDateAndTime() override = default;

    // Copy the member in application-tagged form, with the source's valid
    // flag; the object's own valid flag is not touched.
    void CopyDate(const BACnetPrimitiveDATE& date);
    void CopyTime(const BACnetPrimitiveTIME& time);

    BACnetPrimitiveDATE date_;
    BACnetPrimitiveTIME time_;

private:
    const Texts* texts_;
};

}  // namespace ZyrBACnetStack
