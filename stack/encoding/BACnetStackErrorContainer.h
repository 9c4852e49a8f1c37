#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// Why a stack operation refused its input, in BACnet's terms: an error (class
// and code), an abort (reason) or a reject (reason). Also counts how deeply
// typed values are nested while they are decoded. A plain record, copied by
// value.
class BACnetStackErrorContainer {
public:
    enum Kind : std::uint8_t { kError = 0, kAbort = 1, kReject = 2 };
    static constexpr std::uint8_t kMaxNestingDepth = 32;

    // Drops the outcome. The invoke id of the request being answered and the
    // nesting depth stay: decoders clear what they handled themselves (an
    // absent optional member) in the middle of decoding a request.
    void Clear() {
        kind_ = kError;
        code_ = 0;
        errorClass_ = 0;
        firstFailedElement_ = 0;
        flags_ = static_cast<std::uint8_t>(flags_ & ~(kFlagSet | kFlagElement));
    }

    bool SetError(std::uint16_t errorClass, std::uint16_t errorCode) {
        Record(kError, errorCode, errorClass);
        return true;
    }
    bool SetError(std::uint16_t errorClass, std::uint16_t errorCode, std::uint32_t firstFailedElement) {
        Record(kError, errorCode, errorClass);
        firstFailedElement_ = firstFailedElement;
        flags_ |= kFlagElement;
        return true;
    }
    bool SetAbort(std::uint8_t reason) {
        Record(kAbort, reason, 0);
        return true;
    }
    bool SetReject(std::uint8_t reason) {
        Record(kReject, reason, 0);
        return true;
    }
    void SetInvokeId(std::uint8_t invokeId) { invokeId_ = invokeId; }

    std::uint8_t GetKind() const { return kind_; }
    std::uint16_t GetCode() const { return code_; }
    std::uint16_t GetErrorClass() const { return errorClass_; }
    std::uint8_t GetInvokeId() const { return invokeId_; }
    std::uint32_t GetFirstFailedElementNumber() const { return firstFailedElement_; }
    std::uint8_t GetNestingDepth() const { return nestingDepth_; }
    bool IsSet() const { return (flags_ & kFlagSet) != 0; }
    bool HasFirstFailedElementNumber() const { return (flags_ & kFlagElement) != 0; }

    bool IncrementNestingDepth() {
        if (nestingDepth_ >= kMaxNestingDepth) {
            return false;
        }
        ++nestingDepth_;
        return true;
    }
    void DecrementNestingDepth() {
        if (nestingDepth_ > 0) {
            --nestingDepth_;
        }
    }

private:
    static constexpr std::uint8_t kFlagSet = 0x01;
    static constexpr std::uint8_t kFlagElement = 0x02;

    void Record(Kind kind, std::uint16_t code, std::uint16_t errorClass) {
        kind_ = kind;
        code_ = code;
        errorClass_ = errorClass;
        flags_ |= kFlagSet;
    }

    std::uint8_t kind_ = kError;
    std::uint16_t code_ = 0;
    std::uint16_t errorClass_ = 0;
    std::uint8_t invokeId_ = 0;
    std::uint32_t firstFailedElement_ = 0;
    std::uint8_t flags_ = 0;
    std::uint8_t nestingDepth_ = 0;
};

}  // namespace ZyrBACnetStack
