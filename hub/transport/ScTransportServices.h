#pragma once

#include "hub/certs/KeyPasswordSource.h"
#include "hub/log/KeyLog.h"
#include "hub/log/LogSink.h"
#include "hub/log/ScEventRecorder.h"
#include "platform/Clock.h"
#include "platform/FileOwnership.h"
#include "platform/HeapMemory.h"

namespace ZyrSc {

// What the BACnet/SC transport works with, handed in by whoever makes it:
// where its lines go, the TLS key log, the connection events, the private
// key's password, the clocks, the heap, which takes back what departed
// connections held, and who owns the certificate files. Each must outlive the transport.
struct ScTransportServices {
    LogSink& log;
    KeyLog& keyLog;
    ScEventRecorder& events;
    const KeyPasswordSource& keyPassword;
    const ZyrPlatform::Clock& clock;
    ZyrPlatform::HeapMemory& heap;
    const ZyrPlatform::FileOwnership& ownership;  // why a certificate file cannot be read
};

}  // namespace ZyrSc
