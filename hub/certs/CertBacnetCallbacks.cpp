/*
 * Answers the BACnet requests that read, stage, activate or discard the hub's certificate files.
 * Writes go into a staging kept per writer key; ReinitializeDevice finds the staging of the peer
 * that sends it, has CertSetValidator check it and CertActivation save it, then asks for a reload.
 * DISCARD_CHANGES drops that staging, and GENERATE_CSR_FILE goes to KeyRenewal. The callbacks that
 * change something hold one lock from start to end. A null writer means a peer that has not proved
 * the password: its file writes and port commands are refused.
 */
#include "hub/certs/CertBacnetCallbacks.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "hub/certs/CertActivation.h"
#include "hub/certs/CertBacnetValues.h"
#include "hub/certs/CertSetValidator.h"
#include "hub/certs/KeyRenewal.h"

namespace ZyrSc {

using namespace CertBacnet;

namespace {

// Takes the instances from kFileOperational to kFileIssuer2 as one unbroken block;
// OnAtomicWriteFile rules out kFileSigningRequest itself.
bool IsCertificateFile(std::uint32_t fileInstance) {
    return fileInstance >= kFileOperational && fileInstance <= kFileIssuer2;
}

// What the log lines add for a peer that has not proved the password.
constexpr const char* kNoProof = "no proof of the dcc-password from this peer";

// The default is RESTART_PORT because OnNetworkPortCommand has turned away unknown commands before
// it asks for a name.
const char* CommandName(std::uint32_t command) {
    switch (command) {
        case kCommandDiscardChanges:
            return "DISCARD_CHANGES";
        case kCommandGenerateCsrFile:
            return "GENERATE_CSR_FILE";
        default:
            return "RESTART_PORT";
    }
}

}  // namespace

// Always returns false, so that a callback can set the code and fail in one return statement; a
// null `errorCode` is allowed.
bool CertBacnetCallbacks::Refuse(std::uint32_t* errorCode, std::uint32_t code) const {
    if (errorCode != nullptr) {
        *errorCode = code;
    }
    return false;
}

// A reader with a key is served from the view for that key, a null reader from the shared
// `staging_`.
const CertStaging& CertBacnetCallbacks::ViewOf(const CertWriter* reader) const {
    return reader != nullptr ? writers_.View(reader->key) : staging_;
}

bool CertBacnetCallbacks::OnAtomicReadFile(std::uint32_t deviceInstance, std::uint32_t fileInstance,
                                           std::int32_t startPosition, std::uint32_t requestedCount,
                                           std::uint8_t* buffer, std::uint32_t* returnedCount, std::uint32_t capacity,
                                           bool* endOfFile, const CertWriter* reader, std::uint32_t* /*errorCode*/) {
    std::string contents;
    if (deviceInstance != deviceInstance_ || !IsCertificateFile(fileInstance) || startPosition < 0 ||
        buffer == nullptr || returnedCount == nullptr || endOfFile == nullptr ||
        !ViewOf(reader).ReadSlot(fileInstance, contents)) {
        return false;
    }
    const auto start = static_cast<std::size_t>(startPosition);
    // A start right at the end is valid and gives 0 octets with end of file. For a file of 1000
    // octets, start 900 with 200 requested and room for 480 gives 100 octets and end of file;
    // start 1001 fails.
    if (start > contents.size()) {
        return false;
    }
    // The test above keeps the subtraction from wrapping, and taking the smallest of the three
    // keeps the copy inside both the contents and the caller's buffer.
    const std::size_t count = std::min<std::size_t>({requestedCount, contents.size() - start, capacity});
    if (count > 0) {
        std::memcpy(buffer, contents.data() + start, count);
    }
    *returnedCount = static_cast<std::uint32_t>(count);
    *endOfFile = start + count >= contents.size();
    return true;
}

bool CertBacnetCallbacks::OnAtomicWriteFile(std::uint32_t deviceInstance, std::uint32_t fileInstance,
                                            std::int32_t startPosition, const std::uint8_t* data, std::uint32_t count,
                                            std::int32_t* actualStart, const CertWriter* writer,
                                            std::uint32_t* errorCode) {
    // Held until the return, so that a write can't slip in between the validation and the saving
    // of a set in OnReinitializeDevice, which takes the same lock.
    const std::lock_guard<CertChangeLock> guard(changeLock_);
    // Null data is accepted with a count of 0. This branch fails without setting a code, so
    // `errorCode` keeps what the caller put there.
    if (deviceInstance != deviceInstance_ || !IsCertificateFile(fileInstance) || fileInstance == kFileSigningRequest ||
        (data == nullptr && count > 0)) {
        return false;
    }
    if (writer == nullptr) {
        // MayLogRefusal decides on the log line alone; the refusal is returned either way.
        if (MayLogRefusal()) {
            services_.log.Line(kLogWarning, "AtomicWriteFile File %u at %d (%u octets): REJECTED (%s)", fileInstance,
                               startPosition, count, kNoProof);
        }
        return Refuse(errorCode, kErrorFileAccessDenied);
    }
    // In AtomicWriteFile a start position of -1 asks to append, so the real position comes back
    // from the staging and is what the peer is told.
    std::uint32_t start = 0;
    std::uint32_t code = kErrorNone;
    if (!writers_.For(writer->key).StageAtomicWrite(fileInstance, startPosition, data, count, start, code)) {
        services_.log.Line(kLogWarning, "AtomicWriteFile File %u at %d (%u octets): REJECTED (error code %u)",
                           fileInstance, startPosition, count, code);
        return Refuse(errorCode, code);
    }
    services_.log.Line(kLogInfo,
                       "AtomicWriteFile File %u: %u octets staged at %d by %s - applied on ReinitializeDevice "
                       "ACTIVATE_CHANGES",
                       fileInstance, count, static_cast<std::int32_t>(start), writer->description.c_str());
    if (actualStart != nullptr) {
        *actualStart = static_cast<std::int32_t>(start);
    }
    return true;
}

bool CertBacnetCallbacks::OnWriteFileSize(std::uint32_t deviceInstance, std::uint16_t objectType,
                                          std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                          std::uint32_t value, bool /*useArrayIndex*/, std::uint32_t /*arrayIndex*/,
                                          std::uint8_t /*priority*/, const CertWriter* writer,
                                          std::uint32_t* errorCode) {
    const std::lock_guard<CertChangeLock> guard(changeLock_);
    // A write that isn't File_Size of one of the three certificate files fails here without a
    // code; the signing request's size can't be set.
    if (deviceInstance != deviceInstance_ || objectType != kObjectTypeFile || propertyIdentifier != kPropertyFileSize ||
        (objectInstance != kFileOperational && objectInstance != kFileIssuer1 && objectInstance != kFileIssuer2)) {
        return false;
    }
    if (writer == nullptr) {
        if (MayLogRefusal()) {
            services_.log.Line(kLogWarning, "WriteProperty File %u File_Size = %u: REJECTED (%s)", objectInstance,
                               value, kNoProof);
        }
        return Refuse(errorCode, kErrorFileAccessDenied);
    }
    std::uint32_t code = kErrorNone;
    CertStaging& staging = writers_.For(writer->key);
    const bool staged = staging.StageFileSize(objectInstance, value, code);
    if (!staged) {
        // The staging may be gone after this call, so `staging` must not be used below; `code` is
        // a local and outlives it. Without this step a refused size could leave an empty staging
        // behind.
        writers_.ForgetWhenEmpty(writer->key);
        return code == kErrorNone ? false : Refuse(errorCode, code);
    }
    services_.log.Line(kLogInfo,
                       "WriteProperty File %u File_Size = %u: staged by %s - applied on ReinitializeDevice "
                       "ACTIVATE_CHANGES",
                       objectInstance, value, writer->description.c_str());
    return true;
}

bool CertBacnetCallbacks::OnReinitializeDevice(std::uint32_t deviceInstance, std::uint32_t reinitializedState,
                                               const char* password, std::uint32_t passwordLength,
                                               const CertWriter* writer, std::uint32_t* errorCode) {
    const std::lock_guard<CertChangeLock> guard(changeLock_);
    if (deviceInstance != deviceInstance_) {
        return Refuse(errorCode, kErrorOptionalFunctionalityNotSupported);
    }
    // The password is checked before the state, so a wrong one gets kErrorPasswordFailure whatever
    // state was asked for.
    if (!credential_.Accepts(password, passwordLength)) {
        if (MayLogRefusal()) {
            services_.log.Line(kLogWarning, "ReinitializeDevice: REJECTED (password failure)");
        }
        return Refuse(errorCode, kErrorPasswordFailure);
    }
    if (reinitializedState != kReinitializeWarmstart && reinitializedState != kReinitializeActivateChanges) {
        services_.log.Line(kLogWarning,
                           "ReinitializeDevice: state %u not supported (only WARMSTART and ACTIVATE_CHANGES)",
                           reinitializedState);
        return Refuse(errorCode, kErrorOptionalFunctionalityNotSupported);
    }
    const char* stateName = reinitializedState == kReinitializeWarmstart ? "WARMSTART" : "ACTIVATE_CHANGES";
    // Looks up the sender's own staging by its key, so a peer doesn't activate what another key
    // staged. A null writer has none, and the request then succeeds with nothing to do.
    const CertStaging* staged = writer != nullptr ? writers_.Find(writer->key) : nullptr;
    if (staged == nullptr || !staged->HasStagedChanges()) {
        services_.log.Line(kLogInfo, "ReinitializeDevice %s: no staged certificate changes", stateName);
        return true;
    }
    // Tested only when something is staged, so an accepted request with nothing to activate is not
    // turned down for want of a configured password.
    if (!credential_.IsConfigured()) {
        services_.log.Line(kLogWarning,
                           "ReinitializeDevice %s: staged certificates REJECTED (password failure) - remote "
                           "certificate changes are off until a dcc-password is set",
                           stateName);
        return Refuse(errorCode, kErrorPasswordFailure);
    }
    return Activate(*writer, stateName, errorCode);
}

// Called with the change lock held and a staging known to have changes. The order matters:
// validate, save, forget, reload. A failure in either of the first two returns before the staging
// is forgotten, so the peer can correct it or try again.
bool CertBacnetCallbacks::Activate(const CertWriter& writer, const char* stateName, std::uint32_t* errorCode) {
    CertStaging& staging = writers_.For(writer.key);
    std::string message;
    if (!CertSetValidator(staging, services_).Validate(message)) {
        services_.log.Line(kLogWarning, "ReinitializeDevice: staged certificates REJECTED, nothing changed: %s",
                           message.c_str());
        return Refuse(errorCode, kErrorInvalidConfigurationData);
    }
    CertActivation activation(staging, services_);
    if (!activation.ApplyStagedWrites(message)) {
        services_.log.Line(kLogError, "ReinitializeDevice: could not save the new certificates: %s", message.c_str());
        return Refuse(errorCode, kErrorInvalidConfigurationData);
    }
    // `staging` and `activation` may refer to a removed object after this and must not be used
    // again.
    writers_.ForgetWhenEmpty(writer.key);
    services_.log.Line(kLogInfo, "ReinitializeDevice %s: new certificates staged by %s saved; reloading BACnet/SC TLS",
                       stateName, writer.description.c_str());
    // Comes last, since the reload has to find the new files on disk. Without a callback the files
    // are saved and no reload is asked for.
    if (services_.requestReload) {
        services_.requestReload();
    }
    return true;
}

bool CertBacnetCallbacks::OnNetworkPortCommand(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                               std::uint32_t command, const CertWriter* writer,
                                               std::uint32_t* errorCode) {
    const std::lock_guard<CertChangeLock> guard(changeLock_);
    if (deviceInstance != deviceInstance_) {
        return Refuse(errorCode, kErrorOptionalFunctionalityNotSupported);
    }
    // GENERATE_CSR_FILE is for the SC port alone; the other two are known on any port.
    const bool known = command == kCommandDiscardChanges || command == kCommandRestartPort ||
                       (command == kCommandGenerateCsrFile && networkPortInstance == kScNetworkPort);
    if (!known) {
        return Refuse(errorCode, kErrorOptionalFunctionalityNotSupported);
    }
    if (writer == nullptr) {
        if (MayLogRefusal()) {
            services_.log.Line(kLogWarning, "Network Port %u Command %s: REJECTED (%s%s)", networkPortInstance,
                               CommandName(command), kNoProof,
                               credential_.IsConfigured() ? ""
                                                          : " - remote device management is off until a "
                                                            "dcc-password is set");
        }
        return Refuse(errorCode, kErrorWriteAccessDenied);
    }
    if (command == kCommandRestartPort) {
        services_.log.Line(kLogInfo, "Network Port %u Command RESTART_PORT by %s", networkPortInstance,
                           writer->description.c_str());
        return true;
    }
    CertStaging* staged = writers_.Find(writer->key);
    // Succeeds also when there is nothing to drop or the port isn't the SC port. Only the sender's
    // staging is emptied; those of other writers stay.
    if (command == kCommandDiscardChanges) {
        if (networkPortInstance == kScNetworkPort && staged != nullptr && staged->HasStagedChanges()) {
            staged->Discard();
            writers_.ForgetWhenEmpty(writer->key);
            services_.log.Line(kLogInfo,
                               "Network Port %u Command DISCARD_CHANGES: staged certificate writes of %s discarded",
                               networkPortInstance, writer->description.c_str());
        } else {
            services_.log.Line(kLogInfo, "Network Port %u Command DISCARD_CHANGES", networkPortInstance);
        }
        return true;
    }
    // A writer that has proved itself isn't enough for a new key pair: a dcc-password must be
    // configured too.
    if (!credential_.IsConfigured()) {
        services_.log.Line(kLogWarning,
                           "Network Port %u Command GENERATE_CSR_FILE: REJECTED (password failure) - remote "
                           "certificate changes are off until a dcc-password is set",
                           networkPortInstance);
        return Refuse(errorCode, kErrorPasswordFailure);
    }
    std::string message;
    // Uses the sender's own staging when there is one, else the shared `staging_`; `staged` is
    // null for a peer with no staging, so it can't be dereferenced without the test.
    if (!KeyRenewal(staged != nullptr ? *staged : staging_, services_).GenerateCsrFile(message)) {
        services_.log.Line(kLogWarning, "Network Port %u Command GENERATE_CSR_FILE: FAILED: %s", networkPortInstance,
                           message.c_str());
        return Refuse(errorCode, kErrorInvalidConfigurationData);
    }
    services_.log.Line(kLogInfo,
                       "Network Port %u Command GENERATE_CSR_FILE by %s: new key pair and certificate signing request "
                       "(File %u) - the hub keeps its current key until a certificate for the new one is activated",
                       kScNetworkPort, writer->description.c_str(), kFileSigningRequest);
    return true;
}

// Only logs. The refusals themselves are made in OnReinitializeDevice and OnNetworkPortCommand, by
// the same IsConfigured test.
void CertBacnetCallbacks::WarnWhenRemoteChangesAreOff() const {
    if (!credential_.IsConfigured()) {
        services_.log.Line(kLogWarning,
                           "certificates: remote certificate changes are off until a password is set: without a "
                           "dcc-password in the config file, ReinitializeDevice ACTIVATE_CHANGES of certificates and "
                           "GENERATE_CSR_FILE over BACnet are refused");
    }
}

}  // namespace ZyrSc
