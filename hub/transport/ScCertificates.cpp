// The transport's certificate files: the checks before a TLS context is
// made and the revocation list of each context.
#include "hub/transport/ScCertificates.h"

#include "hub/certs/FileBytes.h"
#include "hub/certs/OpenSslHandles.h"
#include "hub/certs/PrivateKeyUnlock.h"
#include "hub/log/LogText.h"
#include "hub/transport/ScCertificateChecks.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace ZyrSc {
namespace {

// Limits the log lines of CheckFiles only; its comparison of key and certificate runs on every
// call.
constexpr std::int64_t kDiagnosticsIntervalNs = 30'000'000'000;

// Reads one PEM object with `read` from a file opened read-only in binary mode.
template <class T, class Read>
OpenSslPtr<T> ReadPemFile(const std::string& path, Read read) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    // Null stands both for a file that did not open and for one that did not parse. Errors from
    // parsing stay in OpenSSL's queue, which the callers empty when they are done.
    OpenSslPtr<T> value(read(file));
    std::fclose(file);
    return value;
}

// Reads the first certificate of the file; any that follow it are not looked at.
OpenSslPtr<X509> ReadPemCertificate(const std::string& path) {
    return ReadPemFile<X509>(path, [](std::FILE* file) { return PEM_read_X509(file, nullptr, nullptr, nullptr); });
}

OpenSslPtr<EVP_PKEY> ReadPemPrivateKey(const std::string& path, const KeyPasswordSource& password) {
    // OpenSSL hands its password callback a plain void pointer, so the const is cast away here.
    // The source is used only during the read and need not live longer.
    void* source = const_cast<KeyPasswordSource*>(&password);
    return ReadPemFile<EVP_PKEY>(
        path, [source](std::FILE* file) { return PEM_read_PrivateKey(file, nullptr, PemPasswordFromSource, source); });
}

// The PEM readers report running out of input as the error "no start line", so that one is the
// normal end of a file. Any other error means that a block was found but could not be read.
bool IsEndOfPemInput(unsigned long error) {
    return error == 0 || (ERR_GET_LIB(error) == ERR_LIB_PEM && ERR_GET_REASON(error) == PEM_R_NO_START_LINE);
}

}  // namespace

// Callers never get null: a missing password becomes an empty string.
const char* ScCertificates::KeyPassword() const {
    const char* password = keyPassword_.Password();
    return password != nullptr ? password : "";
}

// Locked means encrypted and not readable with the password at hand. A key that is not encrypted
// is never locked, even if it is damaged, whereas an encrypted one that fails to parse for any
// reason is.
bool ScCertificates::KeyIsLocked() const {
    if (!IsEncryptedKeyText(ReadWholeFile(files_.key))) {
        return false;
    }
    const bool unlocked = ReadPemPrivateKey(files_.key, keyPassword_) != nullptr;
    ERR_clear_error();
    return !unlocked;
}

// Sorts the three paths into missing ones and ones that exist but do not open, since each group
// needs different advice. The result is empty when all three open; their content is not examined.
std::string ScCertificates::UnreadableFiles() const {
    std::string missing;
    std::string unreadable;
    const std::pair<const char*, const std::string*> files[] = {
        {"cert=", &files_.certificate}, {"key=", &files_.key}, {"ca=", &files_.ca}};
    for (const auto& [label, path] : files) {
        std::FILE* file = path->empty() ? nullptr : std::fopen(path->c_str(), "rb");
        // errno is read right after fopen, before another call can change it, and has a meaning
        // only when `file` is null. An empty path is never opened and counts as a missing file.
        const int error = path->empty() ? ENOENT : errno;
        if (file != nullptr) {
            std::fclose(file);
        } else if (error == ENOENT || error == ENOTDIR) {
            missing += (missing.empty() ? "" : ", ") + std::string(label) + "\"" + *path + "\"";
        } else {
            unreadable += (unreadable.empty() ? "cannot read " : "; cannot read ") + std::string(label) + "\"" + *path +
                          "\" (" + ownership_.WhyNotOpened(*path, error, false) + ")";
        }
    }
    if (!missing.empty()) {
        missing = "certificate file(s) missing: " + missing +
                  ". Get the hub certificate: --generate-csr, have your Certificate Authority sign "
                  "hub-cari-request.zip, then --import-cari <response.zip>";
    }
    return missing + (!missing.empty() && !unreadable.empty() ? "; " : "") + unreadable;
}

bool ScCertificates::CheckFiles() {
    const std::int64_t now = clock_.SteadyNanoseconds();
    // The first call has no earlier time and writes the lines.
    const bool writeLines = !lastDiagnostics_ || now - *lastDiagnostics_ >= kDiagnosticsIntervalNs;
    if (writeLines) {
        lastDiagnostics_ = now;
    }
    // Becomes false only when certificate and key both parse and do not belong together. A file
    // that does not parse leaves it true and gets a warning at most.
    bool result = true;
    if (const auto certificate = ReadPemCertificate(files_.certificate)) {
        if (writeLines) {
            LogCertificateDiagnostics(log_, "operational certificate (\"" + files_.certificate + "\")",
                                      certificate.get());
        }
        if (const auto key = ReadPemPrivateKey(files_.key, keyPassword_)) {
            result = X509_check_private_key(certificate.get(), key.get()) == 1;
            if (writeLines) {
                log_.Line(result ? kLogInfo : kLogError,
                          "cert diagnostics: private key \"%s\" %s the public key in \"%s\"", files_.key.c_str(),
                          result ? "MATCHES" : "DOES NOT MATCH", files_.certificate.c_str());
            }
        } else if (writeLines) {
            log_.Line(kLogWarning,
                      "cert diagnostics: could not parse \"%s\" as a PEM private key - cannot check it against \"%s\"",
                      files_.key.c_str(), files_.certificate.c_str());
        }
    } else if (writeLines) {
        log_.Line(kLogWarning,
                  "cert diagnostics: could not parse \"%s\" as a PEM X.509 certificate - skipping self-diagnosis "
                  "(lws_create_context will report whether this actually blocks startup)",
                  files_.certificate.c_str());
    }
    // The CA certificate has no part in the result, so it is read only when its lines are to be
    // written.
    if (writeLines) {
        if (const auto ca = ReadPemCertificate(files_.ca)) {
            LogCertificateDiagnostics(log_, "CA certificate (\"" + files_.ca + "\")", ca.get());
        } else {
            log_.Line(kLogWarning,
                      "cert diagnostics: could not parse \"%s\" as a PEM X.509 certificate - skipping self-diagnosis",
                      files_.ca.c_str());
        }
    }
    // Parse failures above are diagnostics only; left in the queue, they could pass for the reason
    // of a later TLS failure.
    ERR_clear_error();
    return result;
}

// Only a missing file means "no revocation list"; one that exists but cannot
// be read, holds no CRL or holds one that does not parse refuses.
bool ScCertificates::LoadRevocationList(SSL_CTX* context, const std::string& path, const char* role) {
    if (context == nullptr || path.empty()) {
        return true;
    }
    std::error_code error;
    // When the file system cannot tell whether the file exists, `error` is set and the code goes
    // on to open it, so that doubt is not taken for a missing list.
    if (!std::filesystem::exists(path, error) && !error) {
        return true;
    }
    OpenSslPtr<BIO> file(BIO_new_file(path.c_str(), "r"));
    if (!file) {
        ERR_clear_error();
        log_.Line(
            kLogError,
            "SC revocation (%s): \"%s\" exists but cannot be read - refusing to start TLS until it is fixed or removed",
            role, path.c_str());
        return false;
    }
    X509_STORE* store = SSL_CTX_get_cert_store(context);
    int added = 0;
    bool damaged = false;
    for (;;) {
        // A file can hold several CRLs, one per issuer for example; each pass reads the next until
        // the reader returns null.
        OpenSslPtr<X509_CRL> crl(PEM_read_bio_X509_CRL(file.get(), nullptr, nullptr, nullptr));
        if (!crl) {
            // The queue must be looked at before it is cleared below, because its last error alone
            // tells the end of the file from a damaged block.
            damaged = !IsEndOfPemInput(ERR_peek_last_error());
            break;
        }
        const std::string issuer = EscapeForLog(CommonNameOf(X509_CRL_get_issuer(crl.get()), "?"), 512);
        const ASN1_TIME* nextUpdate = X509_CRL_get0_nextUpdate(crl.get());
        int days = 0;
        int seconds = 0;
        // Within a day of the date `days` is 0 and the sign of `seconds` decides. A CRL without a
        // next update never counts as expired.
        const bool expired = nextUpdate != nullptr && ASN1_TIME_diff(&days, &seconds, nullptr, nextUpdate) == 1 &&
                             (days < 0 || (days == 0 && seconds < 0));
        const STACK_OF(X509_REVOKED)* revoked = X509_CRL_get_REVOKED(crl.get());
        log_.Line(
            expired ? kLogWarning : kLogInfo,
            "SC revocation (%s): CRL from \"%s\", %d certificate(s) revoked, next update %s%s", role, issuer.c_str(),
            revoked != nullptr ? sk_X509_REVOKED_num(revoked) : 0, RelativeDaysText(nextUpdate).c_str(),
            expired ? " - EXPIRED: every certificate from this issuer is refused until a new CRL is installed" : "");
        // The store takes its own reference, so the CRL may be released at the end of each pass.
        if (X509_STORE_add_crl(store, crl.get()) == 1) {
            ++added;
        }
    }
    ERR_clear_error();
    if (damaged) {
        log_.Line(
            kLogError,
            "SC revocation (%s): \"%s\" holds a CRL that cannot be parsed - refusing to start TLS until it is fixed or removed",
            role, path.c_str());
        return false;
    }
    if (added == 0) {
        log_.Line(
            kLogError,
            "SC revocation (%s): \"%s\" exists but holds no PEM CRL - refusing to start TLS until it is fixed or removed",
            role, path.c_str());
        return false;
    }
    // Set last, once at least one CRL is in the store: with this flag a certificate is refused
    // when no CRL of its issuer is found. It checks the peer's own certificate, not the issuers
    // above it. After a refusal further up, the store may hold some CRLs, but this function has
    // not turned the checking on.
    X509_STORE_set_flags(store, X509_V_FLAG_CRL_CHECK);
    return true;
}

}  // namespace ZyrSc
