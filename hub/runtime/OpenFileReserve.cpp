#include "hub/runtime/OpenFileReserve.h"

#include <algorithm>

#include "hub/web/HttpServer.h"

namespace ZyrSc {

OpenFileReserve ReserveOpenFiles(std::uint32_t scConnections, ZyrPlatform::OpenFileLimit& limit, LogSink& log) {
    const std::uint64_t scShare = scConnections + OpenFileReserve::kSpareOpenFiles;
    const std::uint64_t wanted = scShare + HttpServer::kMaxConnections;
    OpenFileReserve reserve;
    reserve.limit = limit.RaiseTo(wanted);
    const std::uint64_t left = reserve.limit > scShare ? reserve.limit - scShare : 0;
    reserve.webConnections = static_cast<std::size_t>(
        std::clamp<std::uint64_t>(left, HttpServer::kMinConnections, HttpServer::kMaxConnections));
    const auto limitText = static_cast<unsigned long long>(reserve.limit);
    if (left >= HttpServer::kMinConnections) {
        log.Line(kLogInfo,
                 "open files: room for %u BACnet/SC connections and %zu web connections (open-file limit %llu)",
                 scConnections, reserve.webConnections, limitText);
        return reserve;
    }
    const std::uint64_t scRoom = reserve.limit > OpenFileReserve::kSpareOpenFiles + HttpServer::kMinConnections
                                     ? reserve.limit - OpenFileReserve::kSpareOpenFiles - HttpServer::kMinConnections
                                     : 0;
    log.Line(kLogWarning,
             "open files: the open-file limit is %llu here - it cannot hold the %u BACnet/SC connections configured "
             "beside the web server's %zu: room for about %llu devices; raise the hard limit to %llu (ulimit -Hn, or "
             "LimitNOFILE= of the service)",
             limitText, scConnections, reserve.webConnections, static_cast<unsigned long long>(scRoom),
             static_cast<unsigned long long>(wanted));
    return reserve;
}

}  // namespace ZyrSc
