#pragma once

#include <string>

#include "hub/certs/CertWriter.h"

namespace ZyrSc {

// The peer a request came straight from over BACnet/SC: the connection it
// came on and the certificate identity that connection presented, as the
// certificate changes name their writer.
struct ManagementPeer {
    std::string connection;
    CertWriter writer;
};

}  // namespace ZyrSc
