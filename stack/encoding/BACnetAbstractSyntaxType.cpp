/*
 * Holds BACnet values whose type may only be known at run time, either as a list of decoded
 * objects or as raw encoded octets, and converts between the two. Where octets are present,
 * encoding, length and extraction use them and ignore the objects. Decoding has two routes: a
 * generic one that follows the tags found in the input, and a typed one that is told the expected
 * datatype and falls back to the generic one where it has no class for a value. Both return the
 * octets consumed, with 0 for failure, except that the generic route also returns 0 for an empty
 * value and then marks the holder valid. Nesting depth, values per holder and unknown values per
 * decoding are bounded, so small input cannot grow without limit.
 */
#include "stack/encoding/BACnetAbstractSyntaxType.h"

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPropertyProfileRegistry.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetStackUnknownAPDU.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/ILookThroughValue.h"
#include "stack/encoding/RenderableValue.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace ZyrBACnetStack {

namespace {

// One level of typed nesting, given back on every way out.
class NestingLevel {
public:
    explicit NestingLevel(BACnetStackErrorContainer& errorContainer) : errorContainer_(errorContainer) {}
    // The destructor gives back a level that the constructor does not take, so a guard may be
    // built only after IncrementNestingDepth has succeeded.
    ~NestingLevel() { errorContainer_.DecrementNestingDepth(); }
    // A copy would give the same level back a second time.
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

private:
    // The container must outlive the guard. DecodeByDatatype declares its own container first, so
    // it is destroyed after the guard.
    BACnetStackErrorContainer& errorContainer_;
};

// The object the typed decoding reads one value of `datatype` into.
BACnetObjectBase* MakeTypedObject(std::uint8_t datatype, std::uint16_t objectType, std::uint32_t propertyIdentifier) {
    if (datatype >= BACnetStackDatatype::kPrimitiveCount) {
        return BACnetAbstractSyntaxType::ObjectFactory(datatype);
    }
    if (datatype == BACnetStackDatatype::kEnumerated) {
        // Enumerations are chosen by object type and property, since the datatype alone does not
        // say which one is meant. Without a matching class the result is an unknown value, which
        // DecodeTypedValue reads by the tag on the wire. Null is still possible when memory runs
        // out.
        BACnetObjectBase* enumeration = BACnetPrimitiveENUM::EnumerationFactory(objectType, propertyIdentifier);
        return enumeration != nullptr ? enumeration : new (std::nothrow) BACnetStackUnknownAPDU();
    }
    return BACnetPrimitiveBase::PrimitiveFactory(datatype);
}

// Whether a decoder was given octets; the refusal is logged at `site`
// and recorded as reject reason 0.
bool HasInput(const std::uint8_t* buffer, std::uint16_t length, BACnetStackErrorContainer* errorContainer,
              BACnetLogSite site) {
    if (buffer != nullptr && length > 0) {
        return true;
    }
    BACNET_LOG_ERROR_AT(site, "Invalid parameters");
    RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
    return false;
}

// Refuses a value beyond the bound of one decoding: abort reason 1.
bool RefuseBeyondBound(BACnetStackErrorContainer* errorContainer, BACnetLogSite site) {
    // The result is always false, so a caller can both record the refusal and return it in one
    // expression, as HasRoomForValue does.
    BACNET_LOG_ERROR_AT(site, "element count exceeds STACK_OPTION_MAX_SEQUENCE_OF_ELEMENTS=[%zu]",
                        BACnetAbstractSyntaxType::kMaxDecodedValues);
    RecordAbort(errorContainer, BACnetAbortReasonCode::kBufferOverflow);
    return false;
}

std::uint16_t Remaining(std::uint16_t length, std::size_t offset) {
    // The offset must not be greater than the length. With length 10 and offset 12 the cast would
    // give 65534 and later reads would run past the buffer, so the decoders compare each consumed
    // count with the octets left before adding it.
    return static_cast<std::uint16_t>(length - offset);
}

// A held holder with a context tag is a constructed value that was decoded
// between an opening and a closing tag of that number, and is written back
// between them.
bool IsTaggedHolder(const BACnetObjectBase& object) {
    return object.GetDatatype() == BACnetStackDatatype::kAbstractSyntaxType &&
           object.GetContextTag() != BACnetObjectBase::kNoContextTag;
}

std::uint16_t EncodeHeldObject(const BACnetObjectBase& object, std::uint8_t* buffer, std::uint16_t capacity,
                               BACnetStackErrorContainer* errorContainer) {
    // A tagged holder must bring its own opening and closing tags, because its Encode writes just
    // the content. Other objects write their tag themselves.
    if (IsTaggedHolder(object)) {
        return object.EncodeWithContext(buffer, capacity, errorContainer,
                                        static_cast<std::uint8_t>(object.GetContextTag()));
    }
    return object.Encode(buffer, capacity, errorContainer);
}

// Equal held objects under the same context tag (or both without one): a
// value written with another tag is another value on the wire.
bool IsWrittenTheSame(const BACnetObjectBase& a, const BACnetObjectBase& b) {
    return a.GetContextTag() == b.GetContextTag() && a.IsEqual(&b);
}

std::size_t HeldObjectLength(const BACnetObjectBase& object) {
    // Must agree with what EncodeHeldObject writes. A tag number up to 14 fits in the tag's first
    // octet and a higher one takes a second octet, and the tag is written twice. Content of 10
    // octets thus takes 12 under tag 3 and 14 under tag 20.
    const std::size_t length = object.GetEncodedLength();
    if (!IsTaggedHolder(object)) {
        return length;
    }
    const std::size_t tag = object.GetContextTag() < 15 ? 1 : 2;
    return length + 2 * tag;
}

}  // namespace

BACnetAbstractSyntaxType::BACnetAbstractSyntaxType(BACnetObjectBase* value) {
    // The new holder owns the value from here on. A null value is ignored and leaves the holder
    // without objects.
    InsertObjectAndTakeOwnership(value);
}

BACnetAbstractSyntaxType::BACnetAbstractSyntaxType(const BACnetAbstractSyntaxType& other) : BACnetObjectBase() {
    // The base is default constructed, so its context tag and valid flag come across in CopyFrom.
    // A failed copy cannot be reported from here and leaves the holder emptied; Clone is the way
    // to learn of it, through a null result.
    CopyFrom(other);
}

BACnetAbstractSyntaxType& BACnetAbstractSyntaxType::operator=(const BACnetAbstractSyntaxType& other) {
    // CopyFrom starts by resetting this holder, so assigning a holder to itself would destroy the
    // value before it was copied.
    if (this != &other) {
        CopyFrom(other);
    }
    return *this;
}

BACnetAbstractSyntaxType::~BACnetAbstractSyntaxType() {
    BACnetAbstractSyntaxType::Reset();
}

bool BACnetAbstractSyntaxType::CopyFrom(const BACnetAbstractSyntaxType& other) {
    // The old content is given up before the copy is known to succeed, so a failure leaves neither
    // the old value nor part of the new one.
    Reset();
    objects_.reserve(other.objects_.size());
    for (const Owned& object : other.objects_) {
        Owned clone(object->Clone());
        if (clone == nullptr) {
            BACNET_LOG_ERROR_IN("operator =",
                                "BACnetAbstractSyntaxType::operator= - failed to clone a child object (out of memory)");
            Reset();
            return false;
        }
        objects_.push_back(std::move(clone));
    }
    SetContextTag(other.GetContextTag());
    // Copies the holder's own flag through the base class. The override also asks the held
    // objects, and its answer would turn one invalid child into a lasting mark on the copy itself.
    SetValid(other.BACnetObjectBase::IsValid());
    encoded_ = other.encoded_;
    if (!encoded_.IsValid()) {
        // An empty copy of the octets would stand for the value unnoticed.
        BACNET_LOG_ERROR_IN("operator =",
                            "BACnetAbstractSyntaxType::operator= - failed to copy the encoded value (out of memory)");
        Reset();
        return false;
    }
    return true;
}

BACnetObjectBase* BACnetAbstractSyntaxType::Clone() const {
    auto* copy = new (std::nothrow) BACnetAbstractSyntaxType();
    if (copy != nullptr && !copy->CopyFrom(*this)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

bool BACnetAbstractSyntaxType::IsValid() const {
    // The holder's own flag and those of the held objects must all agree. With no objects the flag
    // alone decides, which is how an empty list can be a valid value.
    return BACnetObjectBase::IsValid() &&
           std::all_of(objects_.begin(), objects_.end(), [](const Owned& object) { return object->IsValid(); });
}

std::uint8_t BACnetAbstractSyntaxType::GetDatatype() const {
    return BACnetStackDatatype::kAbstractSyntaxType;
}

std::uint16_t BACnetAbstractSyntaxType::GetEncodedLength() const {
    if (encoded_.GetLength() > 0) {
        return encoded_.GetLength();
    }
    constexpr std::size_t kMost = std::numeric_limits<std::uint16_t>::max();
    std::size_t total = 0;
    for (const Owned& object : objects_) {
        // The sum is kept at 65535 at most instead of wrapping. Two objects of 40000 octets would
        // otherwise report 14464, and a caller sizing a buffer by that would take far too little.
        total = std::min(total + HeldObjectLength(*object), kMost);
    }
    return static_cast<std::uint16_t>(total);
}

void BACnetAbstractSyntaxType::Reset() {
    BACnetObjectBase::Reset();
    objects_.clear();
    encoded_.Release();
}

bool BACnetAbstractSyntaxType::IsEqual(const BACnetObjectBase* other) const {
    // The comparison depends on what each side holds: octets against octets, objects against
    // objects in order, or one of each. The context tags of the two outer holders are not
    // compared, though those of their held objects are.
    if (other == nullptr || other->GetDatatype() != GetDatatype()) {
        return false;
    }
    const auto* that = dynamic_cast<const BACnetAbstractSyntaxType*>(other);
    if (that == nullptr) {
        return false;
    }
    const std::uint16_t ownOctets = encoded_.GetLength();
    const std::uint16_t otherOctets = that->encoded_.GetLength();
    if (ownOctets > 0 && otherOctets > 0) {
        return ownOctets == otherOctets && std::memcmp(encoded_.GetData(), that->encoded_.GetData(), ownOctets) == 0;
    }
    if (ownOctets == 0 && otherOctets == 0) {
        // The four-iterator form also compares the counts, so lists of different lengths are
        // unequal, and two holders with neither objects nor octets are equal.
        return std::equal(objects_.begin(), objects_.end(), that->objects_.begin(), that->objects_.end(),
                          [](const Owned& a, const Owned& b) { return IsWrittenTheSame(*a, *b); });
    }
    // One side has octets, the other objects: the objects must encode to exactly those octets.
    const BACnetAbstractSyntaxType& objectSide = ownOctets > 0 ? *that : *this;
    const BACnetStackMemoryBuffer& octets = ownOctets > 0 ? encoded_ : that->encoded_;
    if (objectSide.objects_.empty()) {
        return false;
    }
    // The scratch buffer is exactly as long as the octets, so an encoding that needs more room
    // cannot match. Errors go to a local container because a mismatch is an ordinary answer here,
    // not a failure of the caller's request. Running out of memory counts as unequal.
    const std::unique_ptr<std::uint8_t[]> scratch(new (std::nothrow) std::uint8_t[octets.GetLength()]());
    if (scratch == nullptr) {
        return false;
    }
    BACnetStackErrorContainer scratchError;
    return objectSide.Encode(scratch.get(), octets.GetLength(), &scratchError) == octets.GetLength() &&
           std::memcmp(scratch.get(), octets.GetData(), octets.GetLength()) == 0;
}

bool BACnetAbstractSyntaxType::GetElements(RenderableElementList& elements) const {
    // Walks the objects only. A holder that has just encoded octets adds no elements and still
    // reports success.
    for (const Owned& object : objects_) {
        RenderableValue::AddElement(elements, object.get(), {}, kNoContextTag, "context");
    }
    return true;
}

std::uint16_t BACnetAbstractSyntaxType::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                               BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeArguments(buffer, capacity, errorContainer, BACNET_LOG_SITE, "this object is invalid")) {
        return 0;
    }
    const std::uint16_t octets = encoded_.GetLength();
    // Octets are copied out unchanged and take precedence over any objects also held.
    if (octets > 0) {
        if (octets > capacity) {
            BACNET_LOG_ERROR("Not enough space to copy encoded buffer, memoryBufferLength=[%u], maxBufferLength=[%u]",
                             static_cast<unsigned>(octets), static_cast<unsigned>(capacity));
            RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
            return 0;
        }
        std::memcpy(buffer, encoded_.GetData(), octets);
        return octets;
    }
    std::size_t offset = 0;
    for (std::size_t index = 0; index < objects_.size(); ++index) {
        const std::uint16_t room = Remaining(capacity, offset);
        const std::uint16_t written = EncodeHeldObject(*objects_[index], buffer + offset, room, errorContainer);
        // Each held object has to write at least one octet, so 0 is taken as a failure. The check
        // against the room left keeps the offset within the capacity, which the next Remaining
        // depends on. For a holder without objects the loop does not run and the result is 0 with
        // no error recorded here.
        if (written == 0 || written > room) {
            BACNET_LOG_ERROR("Error encoding object at offset=[%zu]", index);
            RecordAbortUnlessSet(errorContainer, BACnetAbortReasonCode::kOther);
            return 0;
        }
        offset += written;
    }
    return static_cast<std::uint16_t>(offset);
}

std::uint16_t BACnetAbstractSyntaxType::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                               BACnetStackErrorContainer* errorContainer) {
    // Starts from the depth already counted in the container, so generic decoding inside a typed
    // value continues that count instead of starting again at 0.
    const std::uint8_t depth = errorContainer != nullptr ? errorContainer->GetNestingDepth() : 0;
    return DecodeAtNestingDepth(buffer, length, errorContainer, depth);
}

std::uint16_t BACnetAbstractSyntaxType::DecodeAtNestingDepth(const std::uint8_t* buffer, std::uint16_t length,
                                                             BACnetStackErrorContainer* errorContainer,
                                                             std::uint8_t nestingDepth) {
    // One budget serves the whole decoding. It is passed down by reference, so unknown values in
    // nested holders and in their siblings draw on the same count.
    DecodeBudget budget;
    return DecodeGeneric(buffer, length, errorContainer, nestingDepth, budget);
}

bool BACnetAbstractSyntaxType::HasRoomForValue(BACnetStackErrorContainer* errorContainer, BACnetLogSite site) const {
    // Counts the objects directly in this holder; each nested holder has its own count. The
    // refusal is evaluated, and so recorded, only when the bound is reached.
    return objects_.size() < kMaxDecodedValues || RefuseBeyondBound(errorContainer, site);
}

bool BACnetAbstractSyntaxType::TakeUnknownValue(DecodeBudget& budget, BACnetStackErrorContainer* errorContainer,
                                                BACnetLogSite site) {
    // Each unknown tagged value holds a fixed block of content octets,
    // whatever the little input it was read from.
    if (budget.unknownValuesLeft == 0) {
        return RefuseBeyondBound(errorContainer, site);
    }
    --budget.unknownValuesLeft;
    return true;
}

std::uint16_t BACnetAbstractSyntaxType::DecodeGeneric(const std::uint8_t* buffer, std::uint16_t length,
                                                      BACnetStackErrorContainer* errorContainer,
                                                      std::uint8_t nestingDepth, DecodeBudget& budget) {
    if (!HasInput(buffer, length, errorContainer, BACNET_LOG_SITE_IN("DecodeAtNestingDepth"))) {
        return 0;
    }
    // Comes after the input check, so a call without input leaves the held value as it was. From
    // here on the former value is gone, even if decoding fails.
    Reset();
    BACnetTag tag;
    std::uint16_t header = tag.Decode(buffer, length, errorContainer);
    if (header == 0) {
        BACNET_LOG_ERROR_IN("DecodeAtNestingDepth", "Error decoding the tag");
        return 0;
    }
    // The result 0 is shared with failure, so callers must also look at IsValid. For the octets 3E
    // 3F, opening and closing tag 3, the nested call sees 3F first and returns 0 with a valid,
    // empty holder.
    if (tag.IsClosingTag()) {
        // Nothing before the end of the enclosing value: an empty value.
        SetValid(true);
        return 0;
    }
    std::size_t offset = 0;
    // At the top of each round, tag and header describe the value that starts at offset, already
    // read but not yet consumed. Octets 2E 21 05 2F make one round: the nested holder takes 2
    // octets between its two tags of 1 octet each, so consumed is 4.
    for (;;) {
        if (!HasRoomForValue(errorContainer, BACNET_LOG_SITE_IN("DecodeAtNestingDepth"))) {
            Reset();
            return 0;
        }
        std::uint16_t consumed = 0;
        Owned value = DecodeGenericValue(buffer + offset, Remaining(length, offset), tag, header, errorContainer,
                                         nestingDepth, budget, consumed);
        if (value == nullptr) {
            Reset();
            return 0;
        }
        objects_.push_back(std::move(value));
        offset += consumed;
        SetValid(true);
        // Values at the outermost level need no closing tag, so the end of the input is a proper
        // end here.
        if (offset == length) {
            return static_cast<std::uint16_t>(offset);
        }
        header = tag.Decode(buffer + offset, Remaining(length, offset), errorContainer);
        if (header == 0) {
            BACNET_LOG_ERROR_IN("DecodeAtNestingDepth", "Error decoding the tag ");
            Reset();
            return 0;
        }
        if (tag.IsClosingTag()) {
            // The end of the enclosing value, left to the caller.
            return static_cast<std::uint16_t>(offset);
        }
    }
}

BACnetAbstractSyntaxType::Owned BACnetAbstractSyntaxType::DecodeGenericValue(
    const std::uint8_t* buffer, std::uint16_t length, const BACnetTag& tag, std::uint16_t header,
    BACnetStackErrorContainer* errorContainer, std::uint8_t nestingDepth, DecodeBudget& budget,
    std::uint16_t& consumed) {
    if (tag.IsOpeningTag()) {
        const std::uint8_t tagNumber = tag.GetTagNumber();
        // The depth is the number of levels already entered. This check ends the mutual recursion
        // with DecodeGeneric, which input made up of opening tags alone could otherwise drive
        // until the stack ran out.
        if (nestingDepth >= kMaxNestingDepth) {
            BACNET_LOG_ERROR_IN("DecodeAtNestingDepth", "Constructed value nested deeper than [%u] opening tags",
                                static_cast<unsigned>(kMaxNestingDepth));
            RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
            return nullptr;
        }
        Owned child(new (std::nothrow) BACnetAbstractSyntaxType());
        if (child == nullptr) {
            BACNET_LOG_ERROR_IN("DecodeAtNestingDepth", "Out of memory");
            RecordAbortUnlessSet(errorContainer, BACnetAbortReasonCode::kOther);
            return nullptr;
        }
        auto& nested = static_cast<BACnetAbstractSyntaxType&>(*child);
        const std::uint16_t content = nested.DecodeGeneric(buffer + header, Remaining(length, header), errorContainer,
                                                           static_cast<std::uint8_t>(nestingDepth + 1), budget);
        // Both conditions are needed: no content in a valid holder is an empty constructed value,
        // and its closing tag is still read below.
        if (content == 0 && !nested.IsValid()) {
            BACNET_LOG_FYI_IN("DecodeAtNestingDepth", "Unable to decode the Primitive");
            RecordRejectUnlessSet(errorContainer, BACnetRejectReasonCode::kInvalidTag);
            return nullptr;
        }
        // Set after the nested decoding, which resets the holder first. The tag is what later
        // makes EncodeHeldObject write the value between its opening and closing tags again.
        nested.SetContextTag(tagNumber);
        const std::size_t closingAt = std::size_t{header} + content;
        BACnetTag closing;
        const std::uint16_t closingLength =
            closing.Decode(buffer + closingAt, Remaining(length, closingAt), errorContainer);
        if (closingLength == 0) {
            BACNET_LOG_ERROR_IN("DecodeAtNestingDepth", "Error decoding the tag ");
            return nullptr;
        }
        // The nested decoding stops at a closing tag of whatever number, so the pairing with the
        // opening tag is checked here.
        if (!closing.IsClosingTag(tagNumber)) {
            BACNET_LOG_ERROR_IN("DecodeAtNestingDepth", "Expected a closing tag with tagNumber=[%u]",
                                static_cast<unsigned>(tagNumber));
            return nullptr;
        }
        consumed = static_cast<std::uint16_t>(closingAt + closingLength);
        return child;
    }

    Owned value;
    if (tag.IsContextSpecific()) {
        BACNET_LOG_ERROR_IN("DecodeAtNestingDepth",
                            "PANIC - unknown context when decoding, check callstack to see if we can use "
                            "DecodeByDatatype instead");
        // A context tag does not tell the type of its content, so the value is kept as unknown.
        // The budget is charged before the allocation, so a refused value costs no memory.
        if (!TakeUnknownValue(budget, errorContainer, BACNET_LOG_SITE_IN("DecodeAtNestingDepth"))) {
            return nullptr;
        }
        value.reset(new (std::nothrow) BACnetStackUnknownAPDU());
        if (value == nullptr) {
            BACNET_LOG_ERROR_IN("DecodeAtNestingDepth", "Out of resource");
            RecordAbortUnlessSet(errorContainer, BACnetAbortReasonCode::kOther);
            return nullptr;
        }
    } else {
        // For application tags the tag number itself names the primitive datatype. In octets 21 05
        // the tag number is 2, an unsigned integer.
        value.reset(BACnetPrimitiveBase::PrimitiveFactory(tag.GetTagNumber()));
        if (value == nullptr) {
            BACNET_LOG_ERROR_IN("DecodeAtNestingDepth", tag.GetTagNumber() >= BACnetStackDatatype::kPrimitiveCount
                                                 ? "Invalid primitive choice"
                                                 : "Out of memory");
            RecordAbortUnlessSet(errorContainer, BACnetAbortReasonCode::kOther);
            return nullptr;
        }
    }
    // The value reads its tag again from the start of the buffer, so consumed covers header and
    // content together and the header length is not added.
    consumed = value->Decode(buffer, length, errorContainer);
    if (consumed == 0 || consumed > length) {
        BACNET_LOG_ERROR_IN("DecodeAtNestingDepth", "Unable to decode the Primitive");
        return nullptr;
    }
    return value;
}

std::uint16_t BACnetAbstractSyntaxType::DecodeByDatatype(const std::uint8_t* buffer, std::uint16_t length,
                                                         BACnetStackErrorContainer* errorContainer,
                                                         std::uint8_t tagNumber, std::uint16_t objectType,
                                                         std::uint32_t propertyIdentifier, std::uint8_t datatype) {
    if (!HasInput(buffer, length, errorContainer, BACNET_LOG_SITE)) {
        return 0;
    }
    // The depth is counted in the container that the nested decodings share.
    BACnetStackErrorContainer ownContainer;
    // Callers may pass no container, but the nested decodings need one to count in, so a local one
    // takes its place for the length of this call.
    BACnetStackErrorContainer& container = errorContainer != nullptr ? *errorContainer : ownContainer;
    if (!container.IncrementNestingDepth()) {
        BACNET_LOG_ERROR("Typed value nested deeper than [%u] levels",
                         static_cast<unsigned>(BACnetStackErrorContainer::kMaxNestingDepth));
        container.SetReject(BACnetRejectReasonCode::kOther);
        Reset();
        return 0;
    }
    // Built after the increment has succeeded; the refusal above took no level and so gives none
    // back.
    const NestingLevel level(container);
    return DecodeTypedValues(buffer, length, &container, tagNumber, objectType, propertyIdentifier, datatype);
}

std::uint16_t BACnetAbstractSyntaxType::DecodeTypedValues(const std::uint8_t* buffer, std::uint16_t length,
                                                          BACnetStackErrorContainer* errorContainer,
                                                          std::uint8_t tagNumber, std::uint16_t objectType,
                                                          std::uint32_t propertyIdentifier, std::uint8_t datatype) {
    Reset();
    BACnetTag current;
    std::uint16_t currentLength = current.DecodeAndCheckOpeningTag(buffer, length, errorContainer, tagNumber);
    if (currentLength == 0) {
        BACNET_LOG_ERROR_IN("DecodeByDatatype", "Error decoding opening tag ");
        return 0;
    }
    std::size_t consumed = currentLength;

    BACnetPropertyValueProfile profile;
    BACnetPropertyProfileRegistry::Find(objectType, propertyIdentifier, profile);
    // Only a list or an array may have nothing between the tags. For other properties an immediate
    // closing tag goes on to DecodeTypedValue as if it were a value. The tag read here is only
    // looked at: consumed does not move, since the first value reads its own tag.
    if (profile.list || profile.array) {
        BACnetTag next;
        const std::uint16_t nextLength = next.Decode(buffer + consumed, Remaining(length, consumed), errorContainer);
        if (nextLength == 0) {
            BACNET_LOG_ERROR_IN("DecodeByDatatype", "Error decoding closing tag ");
            return 0;
        }
        if (next.IsClosingTag(tagNumber)) {
            // An empty list or array.
            SetValid(true);
            return static_cast<std::uint16_t>(consumed + nextLength);
        }
    }

    // Shared by all values of the list, not renewed for each element.
    DecodeBudget budget;
    do {
        if (!HasRoomForValue(errorContainer, BACNET_LOG_SITE_IN("DecodeByDatatype"))) {
            Reset();
            return 0;
        }
        const std::uint16_t value = DecodeTypedValue(buffer + consumed, Remaining(length, consumed), errorContainer,
                                                     objectType, propertyIdentifier, datatype, budget);
        if (value == 0) {
            SetValid(false);
            return 0;
        }
        consumed += value;
        SetValid(true);
        // Looks at the tag after the value and counts it only if it closes the property. For a
        // list of unsigned values under tag 3, octets 3E 21 05 21 07 3F move consumed through 1, 3
        // and 5; the tag 21 at 3 starts another round, and 3F at 5 ends the loop with a result of
        // 6.
        currentLength = current.Decode(buffer + consumed, Remaining(length, consumed), errorContainer);
        if (currentLength == 0) {
            BACNET_LOG_ERROR_IN("DecodeByDatatype", "Error decoding closing tag ");
            SetValid(false);
            return 0;
        }
    } while (!current.IsClosingTag(tagNumber));
    return static_cast<std::uint16_t>(consumed + currentLength);
}

std::uint16_t BACnetAbstractSyntaxType::DecodeTypedValue(const std::uint8_t* buffer, std::uint16_t length,
                                                         BACnetStackErrorContainer* errorContainer,
                                                         std::uint16_t objectType, std::uint32_t propertyIdentifier,
                                                         std::uint8_t datatype, DecodeBudget& budget) {
    Owned value(MakeTypedObject(datatype, objectType, propertyIdentifier));
    if (value == nullptr) {
        BACNET_LOG_ERROR_IN("DecodeByDatatype", "failed to create an object of datatype=[%u]",
                            static_cast<unsigned>(datatype));
        RecordAbortUnlessSet(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }

    // A datatype with a class of its own decodes itself; the unknown kind goes on to be read by
    // its tag below.
    if (value->GetDatatype() != BACnetStackDatatype::kUnknownApdu) {
        const std::uint16_t consumed = value->Decode(buffer, length, errorContainer);
        if (consumed == 0 || consumed > length) {
            BACNET_LOG_ERROR_IN("DecodeByDatatype", "Failed to decode");
            return 0;
        }
        if (datatype == BACnetStackDatatype::kAnyValue) {
            // Such a field keeps only the first value its holder decoded.
            auto* any = dynamic_cast<BACnetAbstractSyntaxType*>(value.get());
            if (any == nullptr || any->objects_.empty()) {
                BACNET_LOG_ERROR_IN("DecodeByDatatype",
                                    "Any value decoded to an empty abstract syntax type; nothing to clone");
                return 0;
            }
            // Assigning to value destroys the holder that any points into, so the first object is
            // taken out of it beforehand. The octets of the whole holder still count as consumed.
            Owned first = std::move(any->objects_.front());
            value = std::move(first);
        }
        objects_.push_back(std::move(value));
        return consumed;
    }

    // No class of its own: the value is read by its own tags.
    BACnetTag tag;
    if (tag.Decode(buffer, length, errorContainer) == 0) {
        BACNET_LOG_ERROR_IN("DecodeByDatatype", "Error decoding tag for unknown apdu");
        return 0;
    }
    if (tag.IsOpeningTag()) {
        value.reset(new (std::nothrow) BACnetAbstractSyntaxType());
        if (value == nullptr) {
            BACNET_LOG_ERROR_IN("DecodeByDatatype", "Out of memory");
            RecordAbortUnlessSet(errorContainer, BACnetAbortReasonCode::kOther);
            return 0;
        }
        auto& inner = static_cast<BACnetAbstractSyntaxType&>(*value);
        const std::uint8_t depth = errorContainer != nullptr ? errorContainer->GetNestingDepth() : 0;
        // Decoding starts at the opening tag itself and runs to the closing tag of the enclosing
        // property, so one call may return several values. From 0E 21 05 0F 21 07 3F it takes 6
        // octets and gives two objects, a holder with tag 0 and an unsigned value.
        const std::uint16_t consumed = inner.DecodeGeneric(buffer, length, errorContainer, depth, budget);
        // The first tag is known to be an opening tag, so 0 cannot stand for an empty value here
        // and is a plain failure.
        if (consumed == 0) {
            BACNET_LOG_ERROR_IN("DecodeByDatatype", "Error decoding internal abstract syntax type");
            Reset();
            return 0;
        }
        for (Owned& object : inner.objects_) {
            // This holder may already have values from earlier rounds, so the bound is checked
            // again for each object moved up.
            if (!HasRoomForValue(errorContainer, BACNET_LOG_SITE_IN("DecodeByDatatype"))) {
                Reset();
                return 0;
            }
            objects_.push_back(std::move(object));
        }
        return consumed;
    }
    if (!tag.IsContextSpecific()) {
        // An application tag replaces the unknown object with the matching primitive. With a
        // context tag the unknown object made above is kept and charged to the budget.
        value.reset(BACnetPrimitiveBase::PrimitiveFactory(tag.GetTagNumber()));
        if (value == nullptr) {
            BACNET_LOG_ERROR_IN("DecodeByDatatype", "Out of memory");
            return 0;
        }
    } else if (!TakeUnknownValue(budget, errorContainer, BACNET_LOG_SITE_IN("DecodeByDatatype"))) {
        return 0;
    }
    const std::uint16_t consumed = value->Decode(buffer, length, errorContainer);
    if (consumed == 0 || consumed > length) {
        BACNET_LOG_ERROR_IN("DecodeByDatatype", "failed to decode unknown apdu");
        return 0;
    }
    objects_.push_back(std::move(value));
    return consumed;
}

std::uint16_t BACnetAbstractSyntaxType::DecodeProprietaryValue(const std::uint8_t* buffer, std::uint16_t length,
                                                               std::uint8_t tagNumber,
                                                               BACnetStackErrorContainer* errorContainer) {
    if (!HasInput(buffer, length, errorContainer, BACNET_LOG_SITE)) {
        return 0;
    }
    // Needed although Decode resets as well: if the opening tag does not match, Decode is not
    // reached and the former value would remain.
    Reset();
    BACnetTag tag;
    const std::uint16_t opening = tag.DecodeAndCheckOpeningTag(buffer, length, errorContainer, tagNumber);
    if (opening == 0) {
        BACNET_LOG_ERROR("Error decoding opening tag ");
        return 0;
    }
    // 0 octets with a valid holder is an empty value, not a failure.
    const std::uint16_t content = Decode(buffer + opening, Remaining(length, opening), errorContainer);
    if (content == 0 && !IsValid()) {
        BACNET_LOG_ERROR("Error decoding the abstract syntax type");
        return 0;
    }
    const std::size_t closingAt = std::size_t{opening} + content;
    const std::uint16_t closing =
        tag.DecodeAndCheckClosingTag(buffer + closingAt, Remaining(length, closingAt), errorContainer, tagNumber);
    if (closing == 0) {
        BACNET_LOG_ERROR("Error decoding closing tag ");
        SetValid(false);
        return 0;
    }
    return static_cast<std::uint16_t>(closingAt + closing);
}

BACnetObjectBase* BACnetAbstractSyntaxType::GetObjectAtOffset(std::size_t index) const {
    // The holder keeps ownership, so the pointer lasts no longer than the object stays in the
    // list. An index past the end gives null, as does a holder that has only octets.
    return index < objects_.size() ? objects_[index].get() : nullptr;
}

std::uint8_t BACnetAbstractSyntaxType::GetDatatypeAtOffset(std::size_t index) const {
    return index < objects_.size() ? objects_[index]->GetDatatype() : BACnetStackDatatype::kNone;
}

BACnetObjectBase* BACnetAbstractSyntaxType::GetObjectByDatatype(std::uint8_t datatype, std::size_t index) const {
    BACnetObjectBase* object = GetObjectAtOffset(index);
    if (object == nullptr) {
        return nullptr;
    }
    // A priority value is looked through: the datatype asked for is compared with that of the
    // value inside, and the inner value is returned, not its wrapper.
    if (object->GetDatatype() == BACnetStackDatatype::kPriorityValue) {
        const auto* wrapper = dynamic_cast<const ILookThroughValue*>(object);
        if (wrapper == nullptr || wrapper->GetDatatypeOfValue() != datatype) {
            return nullptr;
        }
        return wrapper->GetValue();
    }
    return object->GetDatatype() == datatype ? object : nullptr;
}

BACnetObjectBase* BACnetAbstractSyntaxType::GetObjectByDatatypeAndTakeControl(std::uint8_t datatype,
                                                                              std::size_t index) const {
    // In both cases the caller owns the result and must delete it, while this holder stays
    // unchanged. With objects the result is a clone; with octets it is a freshly decoded object.
    const std::uint16_t length = encoded_.GetLength();
    if (length == 0) {
        if (objects_.empty()) {
            return nullptr;
        }
        const BACnetObjectBase* found = GetObjectByDatatype(datatype, index);
        if (found == nullptr) {
            BACNET_LOG_ERROR("Failed to get an object with datatype=[%u]", static_cast<unsigned>(datatype));
            return nullptr;
        }
        BACnetObjectBase* clone = found->Clone();
        if (clone == nullptr) {
            BACNET_LOG_ERROR("Failed to clone object, out of memory");
        }
        return clone;
    }

    // The values one after the other until the one at `index`.
    std::size_t offset = 0;
    // Encoded values have no index, so those before the wanted one must be decoded to learn their
    // length. With values of 2 octets each, index 2 is reached at offset 4. All are read as the
    // same datatype, and an index past the last value leaves the loop and gives null.
    for (std::size_t position = 0; offset < length; ++position) {
        Owned value(ObjectFactory(datatype));
        if (value == nullptr) {
            BACNET_LOG_ERROR("Out of memory");
            return nullptr;
        }
        BACnetStackErrorContainer scratchError;
        const std::uint16_t remaining = Remaining(length, offset);
        const std::uint16_t consumed = value->Decode(encoded_.GetData() + offset, remaining, &scratchError);
        if (consumed == 0 || consumed > remaining) {
            BACNET_LOG_ERROR("Failed to decode an object with datatype=[%u]", static_cast<unsigned>(datatype));
            break;
        }
        if (position == index) {
            return value.release();
        }
        offset += consumed;
    }
    BACNET_LOG_ERROR("Invalid offset");
    return nullptr;
}

BACnetObjectBase* BACnetAbstractSyntaxType::GetOrDecodePrimitiveByDatatype(std::uint8_t datatype,
                                                                           BACnetAbstractSyntaxType* scratch) const {
    // The result belongs to this holder when found here and otherwise to scratch, so the caller
    // must not delete it and must keep the owner alive while using it.
    if (BACnetObjectBase* found = GetObjectByDatatype(datatype, 0)) {
        return found;
    }
    if (scratch == nullptr || datatype >= BACnetStackDatatype::kPrimitiveCount || encoded_.GetLength() == 0) {
        return nullptr;
    }
    Owned primitive(BACnetPrimitiveBase::PrimitiveFactory(datatype));
    if (primitive == nullptr) {
        return nullptr;
    }
    BACnetStackErrorContainer error;
    // Reads just the first value in the octets. An error recorded along the way refuses the result
    // even if a length was returned.
    if (primitive->Decode(encoded_.GetData(), encoded_.GetLength(), &error) == 0 || error.IsSet()) {
        return nullptr;
    }
    // Moving the owner into the list does not move the object, so this pointer stays good. The
    // reset of scratch frees what an earlier call left there, which ends the life of pointers
    // returned from it. On the failures above scratch is untouched.
    BACnetObjectBase* result = primitive.get();
    scratch->Reset();
    scratch->objects_.push_back(std::move(primitive));
    scratch->SetValid(true);
    return result;
}

bool BACnetAbstractSyntaxType::InsertObjectAndTakeOwnership(BACnetObjectBase* value) {
    if (value == nullptr) {
        return false;
    }
    // The bound on decoded values is not applied to objects inserted this way.
    objects_.push_back(Owned(value));
    SetValid(true);
    return true;
}

bool BACnetAbstractSyntaxType::InsertEncodedObjectAndCleanUpMemory(BACnetObjectBase* value) {
    if (value == nullptr) {
        BACNET_LOG_ERROR("Object does not exist");
        return false;
    }
    // Owned from here on, so the value is freed on success and on failure alike, and the caller
    // must not use it after the call.
    const Owned owned(value);
    if (!encoded_.Insert(value, true)) {
        BACNET_LOG_ERROR("Failed to insert encoded object");
        return false;
    }
    SetValid(true);
    return true;
}

bool BACnetAbstractSyntaxType::KeepObjectRange(std::size_t first, std::size_t count) {
    const std::size_t held = objects_.size();
    // Testing first on its own keeps the subtraction from wrapping, and comparing count with the
    // rest avoids a sum that could overflow.
    if (first > held || count > held - first) {
        BACNET_LOG_ERROR("KeepObjectRange: range [%zu, +%zu) is outside the %zu objects held", first, count, held);
        return false;
    }
    const auto begin = objects_.begin();
    // The tail goes first, while positions still match the original indexes. With 5 objects, first
    // 1 and count 3, index 4 is erased and then index 0, which leaves the former 1 to 3. A count
    // of 0 removes all objects; encoded octets and the valid flag are not changed.
    objects_.erase(begin + static_cast<std::ptrdiff_t>(first + count), objects_.end());
    objects_.erase(objects_.begin(), objects_.begin() + static_cast<std::ptrdiff_t>(first));
    return true;
}

}  // namespace ZyrBACnetStack
