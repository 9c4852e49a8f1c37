#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetNetworkParameters;
class BACnetNPDU;

// Where the received message the stack is processing came from, for a host
// that asks from inside a callback: the message's record (its connection
// string and Network Port) and its route, one of BACnetStackConstants'
// kRequestFromPeer, kRequestRouted, kRequestFromRemoteHub and kRequestOther.
// Set by a Scope for exactly the time one received message is processed;
// nothing at any other time.
class BACnetRequestOrigin {
public:
    // Makes a message the one being processed for its lifetime and restores
    // what was before when it ends. A null origin is left alone. The record
    // must outlive the scope.
    class Scope {
    public:
        Scope(BACnetRequestOrigin* origin, const BACnetNetworkParameters& networkParameters, std::uint8_t route);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BACnetRequestOrigin* origin_;
        const BACnetNetworkParameters* previous_;
        std::uint8_t previousRoute_;
    };

    BACnetRequestOrigin() = default;
    BACnetRequestOrigin(const BACnetRequestOrigin&) = delete;
    BACnetRequestOrigin& operator=(const BACnetRequestOrigin&) = delete;

    // The route of a message with this NPDU, received on a connection whose
    // role gives `linkRoute`: kRequestRouted when the NPDU carries an SNET.
    static std::uint8_t RouteOf(const BACnetNPDU& npdu, std::uint8_t linkRoute);

    // The connection string (at most `capacity` octets), the Network Port
    // instance and the route of the message being processed. False, with
    // nothing written, when none is, when a pointer is null or when the
    // connection string does not fit.
    bool Get(std::uint8_t* connectionString, std::uint8_t* connectionStringLength, std::uint8_t capacity,
             std::uint32_t* networkPortInstance, std::uint8_t* route) const;

private:
    const BACnetNetworkParameters* networkParameters_ = nullptr;
    std::uint8_t route_ = 0;
};

}  // namespace ZyrBACnetStack
