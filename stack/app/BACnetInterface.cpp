/*
 * Joins the network layer, the data link, the database and the host's callbacks, and drives them
 * from the host's calls. Each Tick asks the receive callback for one message, passes it to the
 * data link, then runs the loops of the network layer and the data link in that order. Messages
 * that come before a device has been added are taken from the host and dropped.
 */
#include "stack/app/BACnetInterface.h"

#include "stack/encoding/DebugMessage.h"

#include <array>

namespace ZyrBACnetStack {

namespace {

// Strings the host hands over are at most this long.
constexpr std::uint8_t kMaxStringLength = 255;

}  // namespace

// Wiring happens in the body, when all members exist: database_ and callbacks_ are declared after
// the layers that get their addresses.
BACnetInterface::BACnetInterface() {
    networkLayer_.InitializeServices(&callbacks_, &database_);
    dataLinkLayer_.InitializeServices(&callbacks_, &database_, &networkLayer_);
}

BACnetInterface& BACnetInterface::Instance() {
    // Made on the first call, so another global's constructor may call this at start-up, whatever
    // the order of the globals.
    static BACnetInterface instance;
    return instance;
}

namespace {

// Built with the program's other globals, before its entry runs.
[[maybe_unused]] BACnetInterface& kInterfaceAtStartUp = BACnetInterface::Instance();

}  // namespace

bool BACnetInterface::AddDevice(std::uint32_t deviceInstance) {
    static constexpr const char* kMethod = "ZyrBACnetStack::BACnetInterface::AddDevice";
    if (deviceInstance > kMaxInstance) {
        BACNET_LOG_ERROR(kMethod,
                         "Invalid Instance number.  Must be 22-bits (max value of 4194302). 4194303 is a reserved "
                         "instance number.");
        return false;
    }
    if (database_.GetMainDevice() != nullptr) {
        BACNET_LOG_ERROR(kMethod,
                         "device already exists. If attempting to add a virtual device, use "
                         "AddDeviceToVirtualNetwork instead");
        return false;
    }
    return database_.AddDevice(deviceInstance);
}

bool BACnetInterface::ProcessForPort() {
    static constexpr const char* kMethod = "ZyrBACnetStack::BACnetInterface::ProcessForPort";
    if (callbacks_.CallbackReceiveMessageForPort == nullptr) {
        return false;
    }
    // On the stack of the call: nothing is allocated for a message until the
    // data link decodes it.
    std::array<std::uint8_t, kReceiveBufferLength> message;
    // The lengths come back in one octet, so at most 255, which these 256-octet buffers always
    // cover.
    std::array<std::uint8_t, kMaxStringLength + 1> connectionString;
    std::array<std::uint8_t, kMaxStringLength + 1> matchString;
    std::uint8_t connectionStringLength = 0;
    std::uint8_t matchStringLength = 0;
    std::uint32_t networkPortInstance = kNoNetworkPort;
    const std::uint16_t length = callbacks_.CallbackReceiveMessageForPort(
        message.data(), kReceiveBufferLength, connectionString.data(), &connectionStringLength, matchString.data(),
        &matchStringLength, kMaxStringLength, &networkPortInstance);
    // The length is the host's word. 1600 still passes; 1601 would make the data link read past
    // the buffer.
    if (length > kReceiveBufferLength) {
        BACNET_LOG_ERROR("ZyrBACnetStack::BACnetInterface::Tick",
                         "BACnetInterface::Tick() - CallbackReceiveMessageForPort returned an out-of-range length; "
                         "discarding the message");
        return false;
    }
    if (length == 0) {
        return false;
    }
    // The message has already been taken from the host, so this and the later exits report work
    // done even though it is dropped.
    if (database_.GetMainDevice() == nullptr) {
        BACNET_LOG_FYI(kMethod, "No devices have been added, so no reason to process the message");
        return true;
    }
    if (connectionStringLength == 0) {
        BACNET_LOG_FYI(kMethod, "No connection string");
        return true;
    }
    if (!dataLinkLayer_.ProcessIncomingPacketForPort(message.data(), length, connectionString.data(),
                                                     connectionStringLength, matchString.data(), matchStringLength,
                                                     networkPortInstance)) {
        BACNET_LOG_ERROR(kMethod, "Failed to processIncomingPacketForPort");
    }
    return true;
}

bool BACnetInterface::Tick() {
    bool worked = ProcessForPort();
    networkLayer_.Loop();
    // Loop stands left of the || so that it runs on every tick; the other way round, a received
    // message would short-circuit it.
    worked = dataLinkLayer_.Loop() || worked;
    return worked;
}

}  // namespace ZyrBACnetStack
