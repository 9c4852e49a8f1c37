#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// The received frame the stack is working on, from the moment the host
// hands it over until the stack is done with it: the connection string and
// Network Port instance the host gave with it. Unlike the request origin,
// it is known before anything of the frame is decoded, and it lasts through
// everything the frame causes: its decoding, its relaying and the answer to
// it. Set by a Scope; nothing at any other time.
class BACnetReceivedFrame {
public:
    // Makes a frame the one being worked on for its lifetime. The
    // connection string must outlive the scope. Scopes do not nest.
    class Scope {
    public:
        Scope(BACnetReceivedFrame& frame, const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
              std::uint32_t networkPortInstance);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BACnetReceivedFrame& frame_;
    };

    BACnetReceivedFrame() = default;
    BACnetReceivedFrame(const BACnetReceivedFrame&) = delete;
    BACnetReceivedFrame& operator=(const BACnetReceivedFrame&) = delete;

    // The connection string (at most `capacity` octets) and Network Port
    // instance of the frame being worked on. False, with nothing written,
    // when none is, when a pointer is null or when the connection string
    // does not fit.
    bool Get(std::uint8_t* connectionString, std::uint8_t* connectionStringLength, std::uint8_t capacity,
             std::uint32_t* networkPortInstance) const;

private:
    const std::uint8_t* connectionString_ = nullptr;
    std::uint8_t connectionStringLength_ = 0;
    std::uint32_t networkPortInstance_ = 0;
};

}  // namespace ZyrBACnetStack
