/*
 * Turns a staged certificate set into files on disk, with the trusted issuers and the private key
 * that go with it, and settles at start-up what an earlier run left half done. ApplyStagedWrites
 * gathers the new contents and gives them to CertCommit in one go; the staging is cleared only
 * after that succeeds. FinishInterruptedCommit runs ahead of each commit, and AdoptPendingKey
 * covers a certificate on disk that already belongs to the pending key. Wherever the pending key
 * becomes the private key, its password is handed on too, since the two must change together.
 */
#include "hub/certs/CertActivation.h"

#include <set>
#include <vector>

#include "hub/certs/CertCommit.h"
#include "hub/certs/FileBytes.h"
#include "hub/certs/PemText.h"

namespace ZyrSc {
namespace {

using ZyrPlatform::FileAccess;

}  // namespace

void CertActivation::HoldNewKeyPassword() const {
    if (services_.holdKeyPassword) {
        const char* password = services_.newKeyPassword.Password();
        services_.holdKeyPassword(password != nullptr ? password : "");
    }
}

bool CertActivation::ApplyStagedWrites(std::string& message) {
    if (!FinishInterruptedCommit(message)) {
        return false;
    }
    // After a success `message` tells what the recovery did. It is logged now because the commit
    // below reuses the string.
    if (!message.empty()) {
        services_.log.Line(kLogWarning, "certificates: %s", message.c_str());
    }
    std::vector<CertCommit::NewFile> files;
    for (const auto& [instance, staged] : staging_.Staged()) {
        files.push_back({staging_.SlotFilePath(instance), staged.contents});
    }
    // The issuers the set trusts change with it, in the same commit.
    const std::string& trustPath = staging_.Config().trustedIssuersPath;
    // Built while the new set is still staged, as the issuer slots are read with staged contents
    // first. With no issuer to trust the text is empty and the trust file is left out of the
    // commit.
    const std::string trusted = trustPath.empty() ? std::string() : TrustedIssuersText();
    if (!trusted.empty()) {
        files.push_back({trustPath, trusted});
    }
    const bool withPendingKey = staging_.UsePendingKey();
    CertCommit commit(services_.writer, staging_.Config());
    if (!commit.Apply(files, withPendingKey, message)) {
        return false;
    }
    if (!message.empty()) {
        services_.log.Line(kLogWarning, "certificates: %s", message.c_str());
    }
    // Waits for the commit to succeed: until then the private key file still needs the old
    // password.
    if (withPendingKey) {
        HoldNewKeyPassword();
        staging_.SetUsePendingKey(false);
    }
    staging_.ClearCommitted();
    return true;
}

bool CertActivation::FinishInterruptedCommit(std::string& message) {
    CertCommit commit(services_.writer, staging_.Config());
    bool keyMoved = false;
    const CertCommit::Recovery recovery = commit.Recover(message, keyMoved);
    // Checked whatever the outcome: once the key file has moved, its password must follow, even if
    // the rest of the recovery failed.
    if (keyMoved) {
        HoldNewKeyPassword();
    }
    return recovery != CertCommit::Recovery::Failed;
}

bool CertActivation::PromotePendingKey(std::string& message) {
    const CertStagingConfig& config = staging_.Config();
    std::string reason;
    // A move whose flush failed has taken place: the pending key is the hub's key from then on.
    if (services_.writer.Files().MoveReplacing(config.pendingKeyPath, config.privateKeyPath, reason) ==
        ZyrPlatform::MoveOutcome::NotMoved) {
        message = "could not replace \"" + config.privateKeyPath + "\" with the pending key \"" +
                  config.pendingKeyPath + "\": " + reason;
        return false;
    }
    HoldNewKeyPassword();
    return true;
}

std::string CertActivation::TrustedIssuersText() const {
    std::string out;
    std::set<std::string> seen;
    for (std::uint32_t instance : staging_.Config().issuerInstances) {
        std::string contents;
        CertificateList certificates;
        std::string ignored;
        if (!staging_.ReadSlot(instance, contents) || !ParsePemCertificates(contents, certificates, ignored)) {
            continue;
        }
        for (const auto& certificate : certificates) {
            const std::string pem = CertificatePem(certificate.get());
            // Compared as newly written PEM, so layout differences don't matter: if both slots
            // hold the same issuer A, the text has A once.
            if (seen.insert(pem).second) {
                out += pem;
            }
        }
    }
    return out;
}

bool CertActivation::WriteTrustedIssuers(const std::string& path, std::string& message) {
    const std::string out = TrustedIssuersText();
    // Fails before the write, so an existing trust file is not replaced by an empty one.
    if (out.empty()) {
        message = "no issuer certificate to trust";
        return false;
    }
    return services_.writer.WriteFileAtomically(path, out, FileAccess::Default, message);
}

bool CertActivation::HasUnsafeIssuerCertificate() const {
    for (std::uint32_t instance : staging_.Config().issuerInstances) {
        CertificateList certificates;
        std::string ignored;
        std::string installed;
        if (!staging_.ReadInstalledSlot(instance, installed) ||
            !ParsePemCertificates(installed, certificates, ignored)) {
            continue;
        }
        for (const auto& certificate : certificates) {
            if (CertTool::IsPublicDemoCa(certificate.get(), services_.demoCas)) {
                return true;
            }
        }
    }
    return false;
}

// True means start-up can go on, also when there is nothing to adopt; false comes only from a
// failed move.
bool CertActivation::AdoptPendingKey(std::string& message) {
    message.clear();
    const CertStagingConfig& config = staging_.Config();
    if (config.pendingKeyPath.empty() || !PathExists(config.pendingKeyPath)) {
        return true;
    }
    const std::string operationalPath = staging_.SlotFilePath(config.operationalInstance);
    std::string contents;
    CertificateList certificates;
    std::string ignored;
    if (operationalPath.empty() || !ReadFileBytes(operationalPath, contents) ||
        !ParsePemCertificates(contents, certificates, ignored) || certificates.empty()) {
        return true;
    }
    // Borrowed from `certificates`, which must stay alive and unchanged while `hub` is used.
    X509* hub = certificates.front().get();
    // The current key is tried first: after GENERATE_CSR_FILE a pending key waits beside a pair
    // that still matches, and must not replace it.
    const OpenSslPtr<EVP_PKEY> key = LoadPrivateKeyFile(config.privateKeyPath, services_.keyPassword);
    if (CertificateBelongsToKey(hub, key.get())) {
        return true;
    }
    const OpenSslPtr<EVP_PKEY> pending = LoadPrivateKeyFile(config.pendingKeyPath, services_.newKeyPassword);
    if (!CertificateBelongsToKey(hub, pending.get())) {
        return true;
    }
    if (!PromotePendingKey(message)) {
        return false;
    }
    message =
        "the operational certificate is for the pending key from GENERATE_CSR_FILE (an earlier activation "
        "didn't finish): \"" +
        config.pendingKeyPath + "\" now replaces \"" + config.privateKeyPath + "\"";
    return true;
}

}  // namespace ZyrSc
