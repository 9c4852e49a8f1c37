#pragma once

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

class BACnetAtomicWriteFileRequest;
class BACnetComplexACKPDU;
class BACnetDBDevice;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The server side of AtomicWriteFile. The stack keeps no file contents: the
// request is checked against the File object (its type, Read_Only,
// File_Access_Method, the starts, the records) and the data go to the
// host's write callbacks, which answer where the write began. Lengths are
// checked in 64-bit arithmetic; the host is given the File object's
// instance, never a path.
class BACnetAtomicWriteFileProcessor {
    BACNET_LOG_CLASS(BACnetAtomicWriteFileProcessor)
public:
    BACnetAtomicWriteFileProcessor() = delete;

    // Puts a new AtomicWriteFile-ACK into `outgoingPDU`, or records the
    // refusal. A write the host reports at a negative position is not
    // acknowledged (Abort, other): an ACK may only carry a position in the
    // file. After an acknowledged write the BACnet/SC Network Ports whose
    // certificate settings name the file are marked Changes_Pending.
    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                        const BACnetAtomicWriteFileRequest* request, BACnetStackErrorContainer* errorContainer,
                        BACnetComplexACKPDU* outgoingPDU);
};

}  // namespace ZyrBACnetStack
