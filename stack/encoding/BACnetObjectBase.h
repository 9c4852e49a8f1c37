#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/ICodable.h"
#include "stack/encoding/IRenderable.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

class BACnetStackErrorContainer;

// Base of every value class of the stack: primitives, enumerations,
// constructed datatypes, lists and the holder of a value of any datatype.
// A value starts not valid and becomes valid when it is set or decoded.
//
// Lengths and capacities are 16-bit octet counts; a codec result of 0 means
// failure, with the reason in the error container. Clone allocates without
// throwing and returns null when memory runs out; the caller owns the copy.
class BACnetObjectBase : public ICodable, public IRenderable {
    BACNET_LOG_CLASS(BACnetObjectBase)
public:
    static constexpr std::uint16_t kNoContextTag = 0xFFFF;

    BACnetObjectBase() = default;
    BACnetObjectBase(const BACnetObjectBase&) = default;
    BACnetObjectBase& operator=(const BACnetObjectBase&) = default;
    ~BACnetObjectBase() override = default;

    virtual BACnetObjectBase* Clone() const = 0;
    virtual bool IsValid() const { return (flags_ & kFlagValid) != 0; }
    // The context tag the value was decoded under or is rendered with.
    virtual std::uint16_t GetContextTag() const { return contextTag_; }
    // The class's BACnetStackDatatype number.
    virtual std::uint8_t GetDatatype() const = 0;
    // Octets that Encode writes.
    virtual std::uint16_t GetEncodedLength() const = 0;
    // Back to the class's default value: not valid, no context tag.
    virtual void Reset();
    // Whether `other` exists and holds the same value.
    virtual bool IsEqual(const BACnetObjectBase* other) const = 0;
    // Whether both denote the same entry of a list; by default IsEqual.
    virtual bool IsSameListEntry(const BACnetObjectBase* other) const { return IsEqual(other); }
    // Whether adding a value identical to this list entry leaves the list as it is.
    virtual bool IgnoreIdenticalOnAdd() const { return true; }
    // Whether the value meets the constraint of the property it is written to.
    virtual bool SatisfiesValueConstraint() const { return true; }
    // The value between an opening and a closing context tag `tagNumber`.
    // With `optional`, a missing value (no octets, or another tag first) is
    // no error: the result is 0 and the container is cleared.
    virtual std::uint16_t DecodeWithContext(const std::uint8_t* buffer, std::uint16_t length,
                                            BACnetStackErrorContainer* errorContainer, std::uint8_t tagNumber,
                                            bool optional);
    virtual std::uint16_t EncodeWithContext(std::uint8_t* buffer, std::uint16_t capacity,
                                            BACnetStackErrorContainer* errorContainer,
                                            std::uint8_t tagNumber) const;

    std::string GetName() const override { return {}; }

    void SetValid(bool valid) {
        flags_ = static_cast<std::uint8_t>(valid ? (flags_ | kFlagValid) : (flags_ & ~kFlagValid));
    }
    // Records the context tag a member was decoded under.
    void SetContextTag(std::uint16_t contextTag) { contextTag_ = contextTag; }

protected:
    // The checks every encoder makes first, logged at `site`: a buffer
    // ("Invalid parameters", abort reason 0), some room (abort reason 4 so
    // that the caller retries with more) and, unless `invalidText` is null, a
    // valid value (`invalidText`, abort reason 0).
    bool CheckEncodeArguments(const std::uint8_t* buffer, std::uint16_t capacity,
                              BACnetStackErrorContainer* errorContainer, BACnetLogSite site,
                              const char* invalidText) const;

private:
    static constexpr std::uint8_t kFlagValid = 0x01;

    std::uint8_t flags_ = 0;
    std::uint16_t contextTag_ = kNoContextTag;
};

}  // namespace ZyrBACnetStack
