#pragma once

#include "hub/log/LogSink.h"
#include "hub/web/AboutPage.h"

namespace ZyrSc {

// The About page's guard of requests that change something: they carry an
// "Authorization: HubKey ..." header (which another site's page cannot add
// without a preflight), come from this computer, and name it in their Host.
AboutPage::LoopbackGuard RequireLoopbackGuard(LogSink& log);

}  // namespace ZyrSc
