#pragma once

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

// What a trend log's log datum and a trend log multiple's single log data
// share: a CHOICE of context-tagged arms, each a logged value of one kind (a
// bit string, a boolean, a real, an enumerated, unsigned or signed value, a
// NULL, the Error met while reading the value), and last the any-value arm,
// whatever values stand between its tags. The choice number is the arm's
// context tag and its place in the class's table of arms.
//
// The value of the chosen arm is held in a holder of any value: one
// primitive under the arm's context tag, or the Error, or for the any-value
// arm what the arm holds. A setter chooses its arm first, so that a setter
// that fails leaves the value on its arm, empty and not valid.
//
// A bit string of more than 256 bits is taken from a setter, but refused
// when it is decoded (abort reason 0) or handed to the value constructor.
class BACnetLoggedValueChoice : public BACnetObjectBase {
public:
    enum class ArmKind : std::uint8_t {
        kBitString,
        kBoolean,
        kReal,
        kEnumerated,
        kUnsigned,
        kInteger,
        kNull,
        kFailure,
        kAny,
    };

    // One arm of a class's table; a null text means no log line.
    struct Arm {
        ArmKind kind;
        // Whether a single value of the arm's kind given to the value
        // constructor becomes this arm (a real value, not a time change).
        bool takesGivenValue;
        const char* elementName;
        const char* missingText;  // Encode: the value holds no object of the arm
        const char* encodeText;   // Encode: the object wrote nothing
        const char* decodeText;   // Decode: the arm did not decode
        const char* extractText;  // Decode: a bit string of more than 256 bits
        const char* setText;      // Decode: the decoded value could not be kept
        const char* insertText;   // a setter: the value could not be kept
    };

    // The arms of a class, in choice order, the any-value arm last; and the
    // class's log scope and the text of an Encode of an object not valid.
    struct Arms {
        const Arm* arms;
        std::uint8_t count;
        const char* logScope;
        const char* invalidText;
    };

    // The most bits a decoded bit string may hold.
    static constexpr std::uint32_t kMaxDecodedBits = 256;

    // Refuses an application tag and a context tag that names no arm with
    // reject reason 4.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // A failing arm records abort reason 0, or 4 when it runs out of room.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // The held value and, for the Error and the any-value arm, the two tags.
    std::uint16_t GetEncodedLength() const override;
    // Choice 0, nothing held.
    void Reset() override;
    // The same choice and equal held values.
    bool IsEqual(const BACnetObjectBase* other) const override;

    // The chosen arm under its context tag, with the annotation "context";
    // false when the value holds no object of the arm.
    bool GetElements(RenderableElementList& elements) const override;

    std::uint8_t GetChoice() const { return choice_; }
    // What the chosen arm holds.
    const BACnetAbstractSyntaxType& GetValue() const { return value_; }

protected:
    // `arms` outlives the object (a constant of the class).
    explicit BACnetLoggedValueChoice(const Arms& arms);
    // Copies the choice and the held value; the copy is valid when the
    // source is and the held value could be copied.
    BACnetLoggedValueChoice(const BACnetLoggedValueChoice& other);
    BACnetLoggedValueChoice& operator=(const BACnetLoggedValueChoice& other);
    ~BACnetLoggedValueChoice() override;

    // Takes a single primitive of a kind that an arm with takesGivenValue
    // holds into that arm; anything else (no value, more than one, another
    // datatype) into the any-value arm as a copy. A primitive that cannot be
    // read out leaves the value in its default state (logged).
    void TakeGivenValue(const BACnetAbstractSyntaxType& value);

    // The setters of the arms: each chooses arm `choice`, drops what was
    // held and holds the new value under the arm's context tag.
    bool SetBitString(std::uint8_t choice, const bool* bits, std::uint32_t bitCount);
    bool SetBoolean(std::uint8_t choice, bool value);
    bool SetReal(std::uint8_t choice, float value);
    bool SetEnumerated(std::uint8_t choice, std::uint32_t value);
    bool SetUnsigned(std::uint8_t choice, std::uint32_t value);
    bool SetInteger(std::uint8_t choice, std::int32_t value);
    bool SetNull(std::uint8_t choice);
    bool SetFailure(std::uint8_t choice, std::uint32_t errorClass, std::uint32_t errorCode);

private:
    // The step every setter ends with: holds `object` (null when memory ran
    // out), or logs the arm's insertText and leaves the value not valid.
    bool Hold(std::uint8_t choice, BACnetObjectBase* object);
    std::uint8_t AnyChoice() const { return static_cast<std::uint8_t>(arms_->count - 1); }
    // The first arm of `kind` that takes a given value; the any-value arm
    // when there is none.
    std::uint8_t ChoiceForGivenValue(ArmKind kind) const;

    const Arms* arms_;
    BACnetAbstractSyntaxType value_;
    std::uint8_t choice_ = 0;
};

}  // namespace ZyrBACnetStack
