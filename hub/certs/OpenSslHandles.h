/*
 * Pairs OpenSSL types with their free functions in one overloaded deleter, so that OpenSslPtr
 * picks the right one at compile time. Owning a type that has no overload here fails to compile.
 */
#pragma once

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace ZyrSc {

// Frees whichever OpenSSL object it is handed; lets std::unique_ptr own them.
struct OpenSslFree {
    // Certificates are reference counted: this drops one reference, and the object goes with the
    // last.
    void operator()(X509* p) const { X509_free(p); }
    void operator()(X509_CRL* p) const { X509_CRL_free(p); }
    void operator()(X509_REVOKED* p) const { X509_REVOKED_free(p); }
    void operator()(X509_NAME* p) const { X509_NAME_free(p); }
    void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); }
    void operator()(STACK_OF(X509_EXTENSION)* p) const { sk_X509_EXTENSION_free(p); }  // the stack only
    void operator()(X509_STORE* p) const { X509_STORE_free(p); }
    void operator()(X509_STORE_CTX* p) const { X509_STORE_CTX_free(p); }
    void operator()(X509_REQ* p) const { X509_REQ_free(p); }
    void operator()(STACK_OF(X509)* p) const { sk_X509_free(p); }  // the stack only, not its certificates
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
    // Frees a single BIO, not a chain linked to it.
    void operator()(BIO* p) const { BIO_free(p); }
    void operator()(SSL_CTX* p) const { SSL_CTX_free(p); }
    // Also frees the BIOs attached to the connection, so one passed to SSL_set_bio must first be
    // released from its own OpenSslPtr.
    void operator()(SSL* p) const { SSL_free(p); }
    void operator()(ASN1_STRING* p) const { ASN1_STRING_free(p); }  // also ASN1_TIME and ASN1_INTEGER
    // Unlike the two stack overloads above, this frees the names along with the stack.
    void operator()(GENERAL_NAMES* p) const { GENERAL_NAMES_free(p); }
    void operator()(BIGNUM* p) const { BN_free(p); }
    void operator()(PKCS12* p) const { PKCS12_free(p); }
};

// unique_ptr doesn't call its deleter for null, so a failed OpenSSL constructor can be wrapped
// directly and tested afterwards.
template <class T>
using OpenSslPtr = std::unique_ptr<T, OpenSslFree>;

}  // namespace ZyrSc
