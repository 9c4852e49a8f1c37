#pragma once

#include <memory>

#include "hub/web/HubStateCopy.h"

namespace ZyrSc {

// What the web pages read of the hub's state (the BACnet/SC transport and
// the certificate changes made over BACnet): whole copies, of which an
// answer reads one, so that its fields all come from the same moment.
class ScStatusView {
public:
    virtual ~ScStatusView() = default;

    virtual std::shared_ptr<const HubStateCopy> Current() const = 0;
};

}  // namespace ZyrSc
