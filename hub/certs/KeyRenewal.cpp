/*
 * Makes a key and its signing request in memory, writes both as temporary files, and only then
 * puts them in place. Nothing is replaced until both writes have succeeded, and a failure before
 * the first replacement is complete removes the temporary files already written.
 */
#include "hub/certs/KeyRenewal.h"

#include <openssl/crypto.h>

#include "hub/certs/CsrGeneration.h"
#include "hub/certs/PemText.h"
#include "hub/certs/SigningRequest.h"

namespace ZyrSc {

bool KeyRenewal::GenerateCsrFile(std::string& message) {
    using ZyrPlatform::FileAccess;
    if (staging_.HasStagedChanges()) {
        message = "certificate writes are staged - activate or discard them first";
        return false;
    }
    const CertStagingConfig& config = staging_.Config();
    const std::string csrPath = staging_.SlotFilePath(config.csrInstance);
    if (config.files.count(config.csrInstance) == 0 || config.pendingKeyPath.empty()) {
        message = "no Certificate Signing Request file configured";
        return false;
    }
    CertificateList operational;
    std::string reason;
    // An empty file parses without error, so the empty list is tested separately; the message then
    // carries no reason.
    if (!ParsePemCertificates(staging_.ReadSlotText(config.operationalInstance), operational, reason) ||
        operational.empty()) {
        message = "could not read the current operational certificate for its subject";
        if (!reason.empty()) {
            message += ": " + reason;
        }
        return false;
    }

    const OpenSslPtr<EVP_PKEY> key = CertTool::GenerateHubKey();
    // When the file holds several certificates, the subject comes from the first.
    const OpenSslPtr<X509_REQ> request =
        key ? CertTool::MakeSigningRequest(key.get(), X509_get_subject_name(operational.front().get())) : nullptr;
    // Each step gives an empty result when the one before it failed, so the single test of
    // requestPem covers key, request and both texts.
    std::string keyPem = request ? CertTool::PrivateKeyPem(key.get(), services_.newKeyPassword) : std::string();
    const std::string requestPem = keyPem.empty() ? std::string() : CertTool::SigningRequestPem(request.get());
    const bool made = !requestPem.empty();
    const bool written =
        made && services_.writer.WriteTempFile(config.pendingKeyPath, keyPem, FileAccess::OwnerOnly, message);
    // Wipes the key text ahead of the returns below, so that success and failure alike leave no
    // copy in this string.
    OPENSSL_cleanse(keyPem.data(), keyPem.size());
    if (!made) {
        message = "OpenSSL could not generate the key pair or the request" + CertTool::OpenSslErrorText();
        return false;
    }
    if (!written) {
        return false;
    }
    if (!services_.writer.WriteTempFile(csrPath, requestPem, FileAccess::Default, message)) {
        services_.writer.RemoveTemp(config.pendingKeyPath);
        return false;
    }
    // The key goes first, so that a new request is never in place without the key it was made for.
    if (!services_.writer.ReplaceFile(config.pendingKeyPath, message)) {
        services_.writer.RemoveTemp(config.pendingKeyPath);
        services_.writer.RemoveTemp(csrPath);
        return false;
    }
    return services_.writer.ReplaceFile(csrPath, message);
}

}  // namespace ZyrSc
