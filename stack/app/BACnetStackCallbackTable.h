#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// The functions a host registers with the stack. Every slot may be null, and
// every caller tests its slot first. Strings are (pointer, length) pairs
// without a terminating zero.
//
// The slots the network layer and the data links use so far; the others
// join them with the stack interface.
struct BACnetStackCallbackTable {
    // Slot 0: at most one received message per call. Fills the message, the
    // peer's connection string, a second string that helps find the data
    // link, and the Network Port instance (preset 4194303); returns the
    // message length, 0 for none.
    using ReceiveMessageForPort = std::uint16_t (*)(std::uint8_t* message, std::uint16_t capacity,
                                                    std::uint8_t* connectionString,
                                                    std::uint8_t* connectionStringLength, std::uint8_t* matchString,
                                                    std::uint8_t* matchStringLength, std::uint8_t maxStringLength,
                                                    std::uint32_t* networkPortInstance);
    // Slot 1: sends one frame to the peer named by the connection string;
    // returns the octets taken, anything but `length` being a failure.
    using SendMessageForPort = std::uint16_t (*)(const std::uint8_t* message, std::uint16_t length,
                                                 const std::uint8_t* connectionString,
                                                 std::uint8_t connectionStringLength, std::uint32_t networkPortInstance,
                                                 bool broadcast);
    // Slot 2: the host's clock in whole seconds, the only clock of the stack.
    using GetSystemTime = std::uint64_t (*)();

    ReceiveMessageForPort CallbackReceiveMessageForPort = nullptr;
    SendMessageForPort CallbackSendMessageForPort = nullptr;
    GetSystemTime CallbackGetSystemTime = nullptr;
};

}  // namespace ZyrBACnetStack
