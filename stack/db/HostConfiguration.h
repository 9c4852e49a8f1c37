/*
 * Asks the host's callbacks for one object's property values and turns each answer into an
 * optional. The constructor fixes the device and object, so a read names only the property and,
 * where it applies, an array index. Scalars share one template that picks the callback by member
 * pointer, text has its own buffer handling, and arrays are built from a count and a reader the
 * caller supplies. Error codes set by the host are dropped: a failed read is just absent.
 */
#pragma once

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/enums/BACnetErrorEnumerations.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {

// Reads of a new object's configuration from the host: absent without the
// callback, or when it does not answer.
class HostConfiguration {
public:
    // The most elements a new object takes from the host for one array.
    static constexpr std::uint32_t kMaxHostArrayElements = BACnetAbstractSyntaxType::kMaxDecodedValues;

    HostConfiguration(const BACnetStackCallbackTable* callbacks, std::uint32_t device, std::uint32_t objectIdentifier)
        : callbacks_(callbacks),
          device_(device),
          type_(BACnetDBDevice::ObjectTypeOf(objectIdentifier)),
          instance_(BACnetDBDevice::InstanceOf(objectIdentifier)) {}

    std::optional<std::uint32_t> Unsigned(std::uint32_t property, bool useArrayIndex = false,
                                          std::uint32_t arrayIndex = 0) const {
        return Read<std::uint32_t>(&BACnetStackCallbackTable::CallbackGetPropertyUInt, property, useArrayIndex,
                                   arrayIndex);
    }
    // Yields the same C++ type as Unsigned but asks a different callback, so a host that registers
    // only one of the two answers only that kind.
    std::optional<std::uint32_t> Enumerated(std::uint32_t property, bool useArrayIndex = false,
                                            std::uint32_t arrayIndex = 0) const {
        return Read<std::uint32_t>(&BACnetStackCallbackTable::CallbackGetPropertyEnum, property, useArrayIndex,
                                   arrayIndex);
    }
    std::optional<bool> Boolean(std::uint32_t property) const {
        return Read<bool>(&BACnetStackCallbackTable::CallbackGetPropertyBool, property, false, 0);
    }
    std::optional<float> Real(std::uint32_t property) const {
        return Read<float>(&BACnetStackCallbackTable::CallbackGetPropertyReal, property, false, 0);
    }
    std::optional<std::string> Text(std::uint32_t property, bool useArrayIndex = false,
                                    std::uint32_t arrayIndex = 0) const {
        char text[BACnetPrimitiveCharSTRING::kMaxSetLength];
        std::uint32_t length = 0;
        std::uint8_t characterSet = 0;
        std::uint32_t errorCode = BACnetErrorCode::kSuccess;
        // The order matters: the table and the callback are tested before the call, and the length
        // has a meaning only after it. A length equal to the buffer is accepted; a larger one
        // would make the copy below read past the end.
        if (callbacks_ == nullptr || callbacks_->CallbackGetPropertyCharString == nullptr ||
            !callbacks_->CallbackGetPropertyCharString(device_, type_, instance_, property, text, &length, sizeof text,
                                                       &characterSet, useArrayIndex, arrayIndex, &errorCode) ||
            length > sizeof text) {
            return std::nullopt;
        }
        // Built from the length, so the host need not end the text with a null. A length of 0
        // gives an empty string, which is not the same as absent.
        return std::string(text, length);
    }
    // The elements 1 to the count the host gives at index 0, each read by
    // `read`; empty when the count is missing, too large or an element is.
    template <class Element, class Read>
    std::vector<Element> Array(std::uint32_t property, Read&& read) const {
        const std::optional<std::uint32_t> count = Unsigned(property, true, 0);
        std::vector<Element> elements;
        // The limit is checked before any element is read, so an oversized count costs the host no
        // further calls.
        if (!count.has_value() || *count > kMaxHostArrayElements) {
            return elements;
        }
        // For a count of 3, indexes 1, 2 and 3 are read. If 2 is absent the result is empty, not a
        // list of one, and the caller cannot tell that from a count of 0.
        for (std::uint32_t index = 1; index <= *count; ++index) {
            std::optional<Element> element = read(index);
            if (!element.has_value()) {
                return {};
            }
            elements.push_back(std::move(*element));
        }
        return elements;
    }

private:
    // One scalar through the callback `member` of the table.
    template <class Value, class Callback>
    std::optional<Value> Read(Callback BACnetStackCallbackTable::*member, std::uint32_t property, bool useArrayIndex,
                              std::uint32_t arrayIndex) const {
        Value value{};
        std::uint32_t errorCode = BACnetErrorCode::kSuccess;
        // A host may leave single callbacks unset, so the chosen member is tested as well as the
        // table.
        if (callbacks_ == nullptr || callbacks_->*member == nullptr ||
            !(callbacks_->*member)(device_, type_, instance_, property, &value, useArrayIndex, arrayIndex,
                                   &errorCode)) {
            return std::nullopt;
        }
        return value;
    }

    // Not owned: the table must outlive this object. With null, every read is absent.
    const BACnetStackCallbackTable* callbacks_;
    std::uint32_t device_;
    std::uint16_t type_;
    std::uint32_t instance_;
};

}  // namespace ZyrBACnetStack
