#pragma once

#include <string>

#include "hub/certs/CertToolServices.h"
#include "hub/certs/HubCertPaths.h"
#include "hub/certs/OpenSslHandles.h"

// The hub's keys as the one-shot certificate commands read them.
namespace ZyrSc::CertTool {

// Unlocks the key at `path` as the hub does at start-up: with the
// configured password, else (when the services may ask) one typed on the
// console; the password that worked is then held for the process. True when
// the key can be read (no file, not encrypted, or unlocked); false with the
// reason in `message`.
bool UnlockHubKey(const CertToolServices& services, const std::string& path, std::string& message);

// The private key at `path`, read with the held password; null when it cannot be read.
OpenSslPtr<EVP_PKEY> ReadHubKey(const std::string& path);

// The pending key at `path`, read with the held password, else the
// configured one (what a renewed key is encrypted with); null when it
// cannot be read.
OpenSslPtr<EVP_PKEY> ReadPendingKey(const CertToolServices& services, const std::string& path);

// Whose public key a request or certificate carries.
enum class KeyMatch {
    HubKey,      // the hub's private key
    PendingKey,  // the pending key of a renewal whose certificate is still to come
    Neither,
    Locked,  // the private key stays locked; the reason is in the message
};

// Compares `publicKey` with the hub's private key (unlocked first) and then
// with its pending key.
KeyMatch MatchHubKey(const CertToolServices& services, const CertLayout::HubCertPaths& paths, EVP_PKEY* publicKey,
                     std::string& message);

// The key as a PKCS#8 PEM text, encrypted with the configured password when
// there is one; empty on failure.
std::string KeyPemToWrite(const CertToolServices& services, EVP_PKEY* key);

}  // namespace ZyrSc::CertTool
