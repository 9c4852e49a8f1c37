/*
 * Takes certificates and signing requests that arrive over HTTP and turns each outcome into a
 * status and a message. Certificates are staged, validated as a set, applied and then followed by
 * a reload request; each failure after staging began discards what was staged. A signing request
 * skips all of that: it is checked against the hub's keys and written straight to its file. The
 * staging object is shared with its owner, so certificate uploads first make sure that nobody
 * else's change is waiting in it.
 */
#include "hub/certs/CertUpload.h"

#include <utility>

#include <openssl/err.h>
#include <openssl/pem.h>

#include "hub/certs/CertBacnetValues.h"
#include "hub/certs/CertSlots.h"
#include "hub/certs/PemText.h"

namespace ZyrSc {
namespace {

constexpr int kHttpOk = 200;
constexpr int kHttpBadRequest = 400;
constexpr int kHttpConflict = 409;
constexpr int kHttpServerError = 500;

// EVP_PKEY_eq gives 1 for equal keys and 0 or a negative value otherwise, hence the comparison
// with 1. A null `key` is simply no match, so a key that could not be loaded can be passed in. The
// error queue is emptied so that a mismatch isn't reported later as the reason of some other
// OpenSSL failure.
bool SamePublicKey(EVP_PKEY* request, EVP_PKEY* key) {
    const bool same = key != nullptr && EVP_PKEY_eq(request, key) == 1;
    ERR_clear_error();
    return same;
}

}  // namespace

int CertUpload::InstallUploadedCertificate(const std::string& slot, std::string_view body, std::string& message) {
    const std::uint32_t instance = SlotToFileInstance(slot);
    // Handled before ChangeWaits because a request never enters the staging: a waiting certificate
    // change doesn't block it.
    if (instance == CertBacnet::kFileSigningRequest) {
        if (!SaveUploadedCsr(instance, body, message)) {
            return kHttpBadRequest;
        }
        message = "certificate signing request replaced";
        return kHttpOk;
    }
    if (ChangeWaits(message)) {
        return kHttpConflict;
    }
    std::uint32_t code = 0;
    if (!staging_.StageFileContents(instance, body, code)) {
        // Without the discard, anything left staged would make ChangeWaits turn down the next
        // upload with 409.
        staging_.Discard();
        message = "could not stage the file (BACnet error code " + std::to_string(code) + ")";
        return kHttpBadRequest;
    }
    return CommitStaged(message, "validated and saved; reloading BACnet/SC TLS");
}

int CertUpload::InstallCariResponse(const CertTool::ResponseFiles& files, std::string& message) {
    if (ChangeWaits(message)) {
        return kHttpConflict;
    }
    // The empty-or-first choice yields a temporary string whose life this reference extends to the
    // end of the function, so the pointers in `writes` stay valid. Issuers {A} give A for both
    // files; {A, B} give A and B.
    const std::string& issuer1 = files.issuerPems.empty() ? std::string() : files.issuerPems.front();
    const std::string& issuer2 = files.issuerPems.size() > 1 ? files.issuerPems[1] : issuer1;
    const std::pair<std::uint32_t, const std::string*> writes[] = {
        {CertBacnet::kFileOperational, &files.certificatePem},
        {CertBacnet::kFileIssuer1, &issuer1},
        {CertBacnet::kFileIssuer2, &issuer2}};
    for (const auto& [instance, contents] : writes) {
        std::uint32_t code = 0;
        if (!staging_.StageFileContents(instance, *contents, code)) {
            // Drops the files staged in earlier rounds too, so a certificate is never left staged
            // without its issuers.
            staging_.Discard();
            message = "could not stage File " + std::to_string(instance) + " (BACnet error code " +
                      std::to_string(code) + ")";
            return kHttpBadRequest;
        }
    }
    return CommitStaged(message, "installed; reloading BACnet/SC TLS");
}

bool CertUpload::ChangeWaits(std::string& message) const {
    // An unset callback counts as no waiting change. This check has to come before staging, since
    // the upload would otherwise mix with the waiting writes and a failure would discard them as
    // well.
    if (!staging_.HasStagedChanges() && !(bacnetChangeWaits_ && bacnetChangeWaits_())) {
        return false;
    }
    message =
        "a certificate change made over BACnet is waiting for ReinitializeDevice ACTIVATE_CHANGES; "
        "activate it (or restart the hub to drop it) first";
    return true;
}

int CertUpload::CommitStaged(std::string& message, const char* success) {
    // Validation comes first, while the installed files are still untouched: bad contents answer
    // 400, a failed save 500. The reload is requested just after a successful apply, so TLS isn't
    // reloaded for a rejected set.
    if (!validator_.Validate(message)) {
        staging_.Discard();
        return kHttpBadRequest;
    }
    std::string reason;
    if (!activation_.ApplyStagedWrites(reason)) {
        staging_.Discard();
        message = "could not save it: " + reason;
        return kHttpServerError;
    }
    if (services_.requestReload) {
        services_.requestReload();
    }
    message = success;
    return kHttpOk;
}

bool CertUpload::SaveUploadedCsr(std::uint32_t fileInstance, std::string_view contents, std::string& message) {
    const CertStagingConfig& config = staging_.Config();
    if (config.files.count(fileInstance) == 0) {
        message = "not a certificate File object";
        return false;
    }
    // Some tools write this older PEM label. The label found in the text decides which kind of
    // block is read.
    constexpr std::string_view kNewRequest = "-----BEGIN NEW CERTIFICATE REQUEST-----";
    const std::string_view label =
        contents.find(kNewRequest) != std::string_view::npos ? "NEW CERTIFICATE REQUEST" : "CERTIFICATE REQUEST";
    std::vector<std::string> blocks;
    std::string reason;
    if (!ReadPemBlocks(contents, label, blocks, reason)) {
        message = "the certificate signing request " + reason;
        return false;
    }
    if (blocks.size() != 1) {
        message = "expected exactly one PEM certificate signing request";
        return false;
    }
    // The BIO reads from the memory of `blocks` without copying it, so `blocks` must outlive it.
    OpenSslPtr<BIO> bio(BIO_new_mem_buf(blocks.front().data(), static_cast<int>(blocks.front().size())));
    OpenSslPtr<X509_REQ> request(bio ? PEM_read_bio_X509_REQ(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    ERR_clear_error();
    if (!request) {
        message = "not a PEM certificate signing request";
        return false;
    }
    // The key belongs to `request` and must not be freed here. Verifying the request with its own
    // key shows that whoever made it held the matching private key.
    EVP_PKEY* requestKey = X509_REQ_get0_pubkey(request.get());
    const bool signatureVerifies = requestKey != nullptr && X509_REQ_verify(request.get(), requestKey) == 1;
    ERR_clear_error();
    if (!signatureVerifies) {
        message = "the certificate signing request's signature doesn't verify";
        return false;
    }
    const OpenSslPtr<EVP_PKEY> key = LoadPrivateKeyFile(config.privateKeyPath, services_.keyPassword);
    if (!key) {
        message = "could not read this hub's private key \"" + config.privateKeyPath + "\"";
        return false;
    }
    if (!SamePublicKey(requestKey, key.get())) {
        // During a renewal the request may belong to the pending key, which has its own password.
        // It is loaded just when the hub key doesn't match; an unreadable one comes back null and
        // counts as no match.
        const OpenSslPtr<EVP_PKEY> pending = LoadPrivateKeyFile(config.pendingKeyPath, services_.newKeyPassword);
        if (!SamePublicKey(requestKey, pending.get())) {
            message = "the certificate signing request is not for this hub's private key";
            return false;
        }
    }
    // Writes the upload as received, not the extracted PEM block.
    return services_.writer.WriteFileAtomically(staging_.SlotFilePath(fileInstance), contents,
                                                ZyrPlatform::FileAccess::Default, message);
}

}  // namespace ZyrSc
