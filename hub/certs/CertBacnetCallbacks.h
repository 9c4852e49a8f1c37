#pragma once

#include <cstdint>
#include <string>

#include "hub/certs/CertChangeLock.h"
#include "hub/certs/CertServices.h"
#include "hub/certs/CertStaging.h"
#include "hub/certs/CertWriter.h"
#include "hub/certs/CertWriterStagings.h"
#include "hub/certs/RemoteCredential.h"

namespace ZyrSc {

// The stack callbacks of the hub's certificate File objects, of
// ReinitializeDevice and of the BACnet/SC Network Port's commands, with the
// stack's signatures and, last but the error code, the writer: the peer the
// request came from when it may change the hub (it proved the
// device-control password), else none. Each answers only for the hub's own
// device. Writes are staged per writer, and a writer reads its own staged
// contents; a commit (ReinitializeDevice WARMSTART or ACTIVATE_CHANGES with
// the password) installs only what its writer staged, and DISCARD_CHANGES
// drops only that. Without a writer every change is refused: a File write
// with file-access-denied, a command with write-access-denied. While no
// password is configured, activating staged certificates and
// GENERATE_CSR_FILE are refused with password-failure as well. The stack
// calls it on the main thread; each call that stages, commits or discards
// holds ChangeLock, which the web's certificate installs hold too.
class CertBacnetCallbacks {
public:
    // `staging` holds the configuration and is what readers without staged
    // writes of their own see; it is never staged into here.
    CertBacnetCallbacks(std::uint32_t deviceInstance, CertStaging& staging, const CertServices& services,
                        const RemoteCredential& credential)
        : deviceInstance_(deviceInstance),
          staging_(staging),
          services_(services),
          credential_(credential),
          writers_(staging) {}

    // The read-file callback: stream access to File 1 to 4, as the reader
    // sees them. The error code is left untouched.
    bool OnAtomicReadFile(std::uint32_t deviceInstance, std::uint32_t fileInstance, std::int32_t startPosition,
                          std::uint32_t requestedCount, std::uint8_t* buffer, std::uint32_t* returnedCount,
                          std::uint32_t capacity, bool* endOfFile, const CertWriter* reader, std::uint32_t* errorCode);
    // The write-file callback: stages a write to File 1, 3 or 4 for the writer.
    bool OnAtomicWriteFile(std::uint32_t deviceInstance, std::uint32_t fileInstance, std::int32_t startPosition,
                           const std::uint8_t* data, std::uint32_t count, std::int32_t* actualStart,
                           const CertWriter* writer, std::uint32_t* errorCode);
    // The unsigned set-property callback: stages File_Size of File 1, 3 or 4
    // for the writer; false without an error code for every other property,
    // so that the stack handles it.
    bool OnWriteFileSize(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                         std::uint32_t propertyIdentifier, std::uint32_t value, bool useArrayIndex,
                         std::uint32_t arrayIndex, std::uint8_t priority, const CertWriter* writer,
                         std::uint32_t* errorCode);
    // The reinitialize-device callback: WARMSTART and ACTIVATE_CHANGES
    // validate and commit what the writer staged; the process keeps running.
    bool OnReinitializeDevice(std::uint32_t deviceInstance, std::uint32_t reinitializedState, const char* password,
                              std::uint32_t passwordLength, const CertWriter* writer, std::uint32_t* errorCode);
    // The Network Port command callback: DISCARD_CHANGES, GENERATE_CSR_FILE
    // and RESTART_PORT (which the stack carries out) of the writer.
    bool OnNetworkPortCommand(std::uint32_t deviceInstance, std::uint32_t networkPortInstance, std::uint32_t command,
                              const CertWriter* writer, std::uint32_t* errorCode);

    // The certificate File objects as the reader sees them.
    const CertStaging& ViewOf(const CertWriter* reader) const;
    // True while any writer has staged writes. On another thread than the
    // stack's, only while holding ChangeLock.
    bool HasStagedChanges() const { return writers_.AnyStaged(); }
    // Held by every call that changes what is staged or on the disk; a
    // change of the certificate files from another thread holds it for its
    // whole run, so that the two never interleave.
    CertChangeLock& ChangeLock() { return changeLock_; }

    // The start-up line that says remote certificate changes are off, when
    // no password is configured.
    void WarnWhenRemoteChangesAreOff() const;

private:
    bool Refuse(std::uint32_t* errorCode, std::uint32_t code) const;
    bool MayLogRefusal() const { return !services_.admitRefusalLine || services_.admitRefusalLine(); }
    // The commit of what `writer` staged.
    bool Activate(const CertWriter& writer, const char* stateName, std::uint32_t* errorCode);

    std::uint32_t deviceInstance_;
    CertStaging& staging_;
    const CertServices& services_;
    const RemoteCredential& credential_;
    CertWriterStagings writers_;
    CertChangeLock changeLock_;
};

}  // namespace ZyrSc
