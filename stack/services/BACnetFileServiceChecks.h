#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

class BACnetComplexACKPDU;
class BACnetDBDevice;
class BACnetObjectBase;
class BACnetPrimitiveObjectIdentifier;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// What the AtomicReadFile and AtomicWriteFile processors check alike before
// they ask the host, and what they do alike after it answered. Each step
// logs at the processor's `site` and records its refusal in `errors`. Only
// the File object's instance ever goes to the host.
class BACnetFileServiceChecks {
public:
    BACnetFileServiceChecks() = delete;

    // What every file request needs before it is looked at: an error
    // container (else nothing is recorded, logged "error container does not
    // exist"), the outgoing PDU, the callbacks, the device and a valid
    // request (else Abort, other, logged as `noRequestText` for the
    // request); then the request's file identifier names a File object
    // (else services, inconsistent-object-type) that the device holds (else
    // object, unknown-object). The File object's instance, or none.
    template <typename Request>
    static std::optional<std::uint32_t> Begin(const BACnetComplexACKPDU* outgoingPDU,
                                              const BACnetStackCallbackTable* callbacks, const BACnetDBDevice* device,
                                              const Request* request, const char* noRequestText,
                                              BACnetStackErrorContainer* errorContainer, BACnetLogSite site) {
        const BACnetPrimitiveObjectIdentifier* fileIdentifier =
            request == nullptr ? nullptr : &request->GetFileIdentifier();
        return CheckRequest(outgoingPDU, callbacks, device, request, fileIdentifier, noRequestText, errorContainer,
                            site);
    }
    // Whether the request's form fits the File object's File_Access_Method
    // (stream-access for the stream arm, record-access for the record arm),
    // with `streamAccess` telling which; invalid-file-access-method when it
    // does not, Abort (other) when the property cannot be read.
    static bool ChooseAccess(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint32_t fileInstance,
                             bool streamArm, bool recordArm, bool& streamAccess, BACnetStackErrorContainer& errors,
                             BACnetLogSite site);
    // A host's refusal: invalid-file-start-position becomes that error
    // (services), file-full (when `fileFullIsError`) and file-access-denied
    // the error of class object, any other code an Abort (other).
    static void RecordHostRefusal(std::uint32_t errorCode, bool fileFullIsError, BACnetStackErrorContainer& errors);

private:
    static std::optional<std::uint32_t> CheckRequest(const BACnetComplexACKPDU* outgoingPDU,
                                                     const BACnetStackCallbackTable* callbacks,
                                                     const BACnetDBDevice* device, const BACnetObjectBase* request,
                                                     const BACnetPrimitiveObjectIdentifier* fileIdentifier,
                                                     const char* noRequestText,
                                                     BACnetStackErrorContainer* errorContainer, BACnetLogSite site);
};

}  // namespace ZyrBACnetStack
