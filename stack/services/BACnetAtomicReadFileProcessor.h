#pragma once

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

class BACnetAtomicReadFileRequest;
class BACnetComplexACKPDU;
class BACnetDBDevice;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The server side of AtomicReadFile. The stack keeps no file contents: the
// request is checked against the File object (its type, File_Access_Method,
// File_Size or Record_Count, the counts) and the data are taken from the
// host's read callbacks, whose output is checked in turn before it goes
// into the answer. Positions and lengths are checked in 64-bit arithmetic;
// the host is given the File object's instance, never a path.
class BACnetAtomicReadFileProcessor {
    BACNET_LOG_CLASS(BACnetAtomicReadFileProcessor)
public:
    BACnetAtomicReadFileProcessor() = delete;

    // Puts a new AtomicReadFile-ACK into `outgoingPDU`, or records the
    // refusal. One read carries at most 2048 octets and 128 records.
    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                        const BACnetAtomicReadFileRequest* request, BACnetStackErrorContainer* errorContainer,
                        BACnetComplexACKPDU* outgoingPDU);
};

}  // namespace ZyrBACnetStack
