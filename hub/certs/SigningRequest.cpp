/*
 * Makes a P-256 key and a certificate request signed with it, and turns either into PEM text. The
 * functions chain their OpenSSL calls with &&, so the first failure stops the work and gives a
 * null handle or an empty text. Each passes its outcome to ClearErrorsIf before returning. The PEM
 * writers go through a memory BIO that BioText copies out.
 */
#include "hub/certs/SigningRequest.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <cstring>

namespace ZyrSc::CertTool {
namespace {

std::string BioText(BIO* bio) {
    char* data = nullptr;
    // The pointer refers to the BIO's own buffer, so the text is copied while the BIO still
    // exists.
    const long length = BIO_get_mem_data(bio, &data);
    return length > 0 ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

// A success leaves no error behind; a failure keeps the reason for the caller.
void ClearErrorsIf(bool succeeded) {
    if (succeeded) {
        ERR_clear_error();
    }
}

}  // namespace

OpenSslPtr<EVP_PKEY> GenerateHubKey() {
    OpenSslPtr<EVP_PKEY> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    ClearErrorsIf(key != nullptr);
    return key;
}

OpenSslPtr<X509_REQ> MakeSigningRequest(EVP_PKEY* key, const X509_NAME* subject,
                                        const STACK_OF(X509_EXTENSION) * extensions) {
    OpenSslPtr<X509_REQ> request(X509_REQ_new());
    // Version 0 is how version 1 is encoded. Signing comes last because the signature covers the
    // fields set before it, and it returns the signature's length, hence the test for above 0
    // instead of 1.
    const bool made = request && key != nullptr && subject != nullptr && X509_REQ_set_version(request.get(), 0) == 1 &&
                      X509_REQ_set_subject_name(request.get(), subject) == 1 &&
                      X509_REQ_set_pubkey(request.get(), key) == 1 &&
                      (extensions == nullptr || X509_REQ_add_extensions(request.get(), extensions) == 1) &&
                      X509_REQ_sign(request.get(), key, EVP_sha256()) > 0;
    ClearErrorsIf(made);
    return made ? std::move(request) : nullptr;
}

std::string PrivateKeyPem(EVP_PKEY* key, const KeyPasswordSource& password) {
    OpenSslPtr<BIO> bio(BIO_new(BIO_s_mem()));
    const char* secret = password.Password();
    const bool written =
        bio && key != nullptr &&
        (secret == nullptr
             ? PEM_write_bio_PKCS8PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1
             : PEM_write_bio_PKCS8PrivateKey(bio.get(), key, EVP_aes_256_cbc(), secret,
                                             static_cast<int>(std::strlen(secret)), nullptr, nullptr) == 1);
    ClearErrorsIf(written);
    return written ? BioText(bio.get()) : std::string();
}

std::string SigningRequestPem(X509_REQ* request) {
    OpenSslPtr<BIO> bio(BIO_new(BIO_s_mem()));
    const bool written = bio && request != nullptr && PEM_write_bio_X509_REQ(bio.get(), request) == 1;
    ClearErrorsIf(written);
    return written ? BioText(bio.get()) : std::string();
}

}  // namespace ZyrSc::CertTool
