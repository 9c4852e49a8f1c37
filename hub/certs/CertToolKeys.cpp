/*
 * Loads the hub's keys for the command-line tool and tells which of them a public key belongs to.
 * Unlocking comes first, since the later loads take the password that is held by then instead of
 * asking for one. Keys to be written use the configured password, not the held one.
 */
#include "hub/certs/CertToolKeys.h"

#include <openssl/err.h>

#include "hub/certs/KeyPassword.h"
#include "hub/certs/PemText.h"
#include "hub/certs/PrivateKeyUnlock.h"
#include "hub/certs/RenewedKeyPassword.h"
#include "hub/certs/SigningRequest.h"

namespace ZyrSc::CertTool {

bool UnlockHubKey(const CertToolServices& services, const std::string& path, std::string& message) {
    return UnlockPrivateKey(path, services.keyPassword.Text(), services.mayAsk, &message, services.console,
                            services.out);
}

OpenSslPtr<EVP_PKEY> ReadHubKey(const std::string& path) {
    return LoadPrivateKeyFile(path, HeldKeyPassword());
}

OpenSslPtr<EVP_PKEY> ReadPendingKey(const CertToolServices& services, const std::string& path) {
    const HeldKeyPassword held;
    // A pending key may be encrypted with the current key's password or with the configured one,
    // so both sources are handed over.
    return LoadPrivateKeyFile(path, RenewedKeyPassword(held, services.keyPassword));
}

KeyMatch MatchHubKey(const CertToolServices& services, const CertLayout::HubCertPaths& paths, EVP_PKEY* publicKey,
                     std::string& message) {
    if (!UnlockHubKey(services, paths.privateKey, message)) {
        return KeyMatch::Locked;
    }
    const auto same = [publicKey](const OpenSslPtr<EVP_PKEY>& key) {
        // Only 1 means equal: EVP_PKEY_eq also returns negative values, for example for different
        // key types. A null on either side is no match, so a missing or unreadable pending key
        // ends as Neither.
        const bool equal = publicKey != nullptr && key && EVP_PKEY_eq(publicKey, key.get()) == 1;
        ERR_clear_error();
        return equal;
    };
    if (same(ReadHubKey(paths.privateKey))) {
        return KeyMatch::HubKey;
    }
    return same(ReadPendingKey(services, paths.pendingPrivateKey)) ? KeyMatch::PendingKey : KeyMatch::Neither;
}

std::string KeyPemToWrite(const CertToolServices& services, EVP_PKEY* key) {
    return PrivateKeyPem(key, services.keyPassword);
}

}  // namespace ZyrSc::CertTool
