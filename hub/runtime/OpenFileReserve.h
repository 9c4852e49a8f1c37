#pragma once

#include <cstddef>
#include <cstdint>

#include "hub/log/LogSink.h"
#include "platform/OpenFileLimit.h"

namespace ZyrSc {

// How the process's open files are shared: BACnet/SC has its configured
// connections and kSpareOpenFiles for the hub's own files (listening
// sockets, hub connections, the web server's own, log and certificate
// files); the web server has what is left, at most HttpServer's most and at
// least its fewest, so that no web client can take a descriptor a device
// needs.
struct OpenFileReserve {
    static constexpr std::uint64_t kSpareOpenFiles = 64;

    std::uint64_t limit = 0;         // the open-file limit in force
    std::size_t webConnections = 0;  // the web server's cap
};

// Raises the open-file limit toward what both want and says in one line
// what each has: INFO, or a WARNING naming the limit to raise to where it
// cannot hold the BACnet/SC connections beside the web server's fewest.
// Called before the listeners start: their tables are sized by the limit in
// force when they start.
OpenFileReserve ReserveOpenFiles(std::uint32_t scConnections, ZyrPlatform::OpenFileLimit& limit, LogSink& log);

}  // namespace ZyrSc
