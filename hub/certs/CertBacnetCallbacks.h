#pragma once

#include <cstdint>

#include "hub/certs/CertActivation.h"
#include "hub/certs/CertServices.h"
#include "hub/certs/CertSetValidator.h"
#include "hub/certs/CertStaging.h"
#include "hub/certs/KeyRenewal.h"
#include "hub/certs/RemoteCredential.h"

namespace ZyrSc {

// The stack callbacks of the hub's certificate File objects, of
// ReinitializeDevice and of the BACnet/SC Network Port's commands, with the
// stack's signatures. Each answers only for the hub's own device. Changing
// the certificates or the key over BACnet needs the device-control password:
// while none is configured, activating staged certificates and
// GENERATE_CSR_FILE are refused with password-failure. Main thread only.
class CertBacnetCallbacks {
public:
    CertBacnetCallbacks(std::uint32_t deviceInstance, CertStaging& staging, const CertServices& services,
                        const RemoteCredential& credential)
        : deviceInstance_(deviceInstance),
          staging_(staging),
          services_(services),
          credential_(credential),
          validator_(staging, services),
          activation_(staging, services),
          renewal_(staging, services) {}

    // The read-file callback: stream access to File 1 to 4. The error code is left untouched.
    bool OnAtomicReadFile(std::uint32_t deviceInstance, std::uint32_t fileInstance, std::int32_t startPosition,
                          std::uint32_t requestedCount, std::uint8_t* buffer, std::uint32_t* returnedCount,
                          std::uint32_t capacity, bool* endOfFile, std::uint32_t* errorCode);
    // The write-file callback: stages a write to File 1, 3 or 4.
    bool OnAtomicWriteFile(std::uint32_t deviceInstance, std::uint32_t fileInstance, std::int32_t startPosition,
                           const std::uint8_t* data, std::uint32_t count, std::int32_t* actualStart,
                           std::uint32_t* errorCode);
    // The unsigned set-property callback: stages File_Size of File 1, 3 or 4;
    // false without an error code for every other property, so that the
    // stack handles it.
    bool OnWriteFileSize(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                         std::uint32_t propertyIdentifier, std::uint32_t value, bool useArrayIndex,
                         std::uint32_t arrayIndex, std::uint8_t priority, std::uint32_t* errorCode);
    // The reinitialize-device callback: WARMSTART and ACTIVATE_CHANGES
    // validate and commit the staged certificates; the process keeps running.
    bool OnReinitializeDevice(std::uint32_t deviceInstance, std::uint32_t reinitializedState, const char* password,
                              std::uint32_t passwordLength, std::uint32_t* errorCode);
    // The Network Port command callback: DISCARD_CHANGES and GENERATE_CSR_FILE.
    bool OnNetworkPortCommand(std::uint32_t deviceInstance, std::uint32_t networkPortInstance, std::uint32_t command,
                              std::uint32_t* errorCode);

    // The start-up line that says remote certificate changes are off, when
    // no password is configured.
    void WarnWhenRemoteChangesAreOff() const;

private:
    bool Refuse(std::uint32_t* errorCode, std::uint32_t code) const;

    std::uint32_t deviceInstance_;
    CertStaging& staging_;
    const CertServices& services_;
    const RemoteCredential& credential_;
    CertSetValidator validator_;
    CertActivation activation_;
    KeyRenewal renewal_;
};

}  // namespace ZyrSc
