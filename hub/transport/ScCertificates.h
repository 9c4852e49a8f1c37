#pragma once

#include <openssl/ssl.h>

#include <cstdint>
#include <optional>
#include <string>

#include "hub/certs/KeyPasswordSource.h"
#include "hub/log/LogSink.h"
#include "hub/transport/ScTransportTypes.h"
#include "platform/Clock.h"
#include "platform/FileOwnership.h"

namespace ZyrSc {

// The transport's certificate files: the checks made before a TLS context is
// created, with their diagnostic lines, and the revocation list of each
// context. The private key is read with the password of the key's source.
class ScCertificates {
public:
    ScCertificates(LogSink& log, const KeyPasswordSource& keyPassword, const ZyrPlatform::Clock& clock,
                   const ZyrPlatform::FileOwnership& ownership)
        : log_(log), keyPassword_(keyPassword), clock_(clock), ownership_(ownership) {}

    void SetFiles(const ScCertificateFiles& files) { files_ = files; }
    const ScCertificateFiles& Files() const { return files_; }
    // The private key's password for a TLS context: never null, so that the
    // context asks this and never the console (empty when there is none).
    const char* KeyPassword() const;
    // True when the private key is password protected and the password held
    // does not unlock it: a TLS context made with it would fail (or ask).
    bool KeyIsLocked() const;

    // What keeps the files from being read, for the end of an error line;
    // empty when all can be read. The missing ones ("cert=", "key=", "ca="
    // and the quoted path, joined by ", ") with how to get them, then each
    // that is there but cannot be read, with why.
    std::string UnreadableFiles() const;
    // False only when the private key was read and does not match the
    // certificate. The diagnostic lines are written on the first call and
    // then at most every 30 seconds.
    bool CheckFiles();
    // Loads every CRL of the file into the context's store and switches
    // revocation checking on. A missing file means no revocation list; one
    // that exists but gives no CRL refuses (false), so that a damaged list
    // never lets revoked certificates through.
    bool LoadRevocationList(SSL_CTX* context, const std::string& path, const char* role);

private:
    LogSink& log_;
    const KeyPasswordSource& keyPassword_;
    const ZyrPlatform::Clock& clock_;
    const ZyrPlatform::FileOwnership& ownership_;
    ScCertificateFiles files_;
    std::optional<std::int64_t> lastDiagnostics_;  // when CheckFiles last wrote its lines
};

}  // namespace ZyrSc
