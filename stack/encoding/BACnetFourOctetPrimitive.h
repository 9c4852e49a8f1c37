#pragma once

#include "stack/encoding/BACnetPrimitiveBase.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// What the Date and Time primitives share: four one-octet fields that are
// also the four content octets of the encoding, after a tag whose
// length/value/type is always 4. Each field has its own range, and 255
// (unspecified) is accepted in every field. The fields are checked one by one,
// never against each other.
class BACnetFourOctetPrimitive : public BACnetPrimitiveBase {
public:
    static constexpr std::uint8_t kUnspecified = 255;
    static constexpr std::uint32_t kContentLength = 4;

    using Fields = std::array<std::uint8_t, kContentLength>;

    // Inclusive range of one field, apart from 255.
    struct FieldRange {
        std::uint8_t min;
        std::uint8_t max;
    };
    using FieldRanges = std::array<FieldRange, kContentLength>;

    // What tells the two classes apart: their tag number (also their
    // datatype), the ranges of their fields and the texts of their log lines.
    struct Traits {
        std::uint8_t applicationTagNumber;
        FieldRanges ranges;
        const char* logScope;  // the class's log scope
        const char* invalidText;
    };

    // A field out of its range is recorded as reject reason 6
    // (parameter-out-of-range), which a written value's decoder answers
    // with value-out-of-range; malformed tags with reason 4.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // The application tag number.
    std::uint8_t GetDatatype() const override;
    // Tag header plus the four content octets.
    std::uint16_t GetEncodedLength() const override;
    // Same datatype and the same four octets; patterns and 255 compare as
    // plain octets, the tags are not compared.
    bool IsEqual(const BACnetObjectBase* other) const override;
    // All fields 0, not valid, application class with the class's tag number.
    void Reset() override;

protected:
    // `traits` outlives the object (a constant of the class).
    explicit BACnetFourOctetPrimitive(const Traits& traits);

    // Stores the fields in order; the first one out of range ends it, leaves
    // the value invalid (the fields before it stay stored) and gives false.
    bool StoreFields(const Fields& fields);

    // Adds one decimal attribute per field after the primitive base's ones.
    bool AddFieldAttributes(RenderableAttributes& attributes, const std::array<const char*, kContentLength>& names) const;

    Fields fields_{};

private:
    static bool IsAccepted(std::uint8_t value, const FieldRange& range) {
        return value == kUnspecified || (value >= range.min && value <= range.max);
    }

    const Traits* traits_;
};

}  // namespace ZyrBACnetStack
