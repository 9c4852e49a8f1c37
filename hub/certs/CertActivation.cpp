#include "hub/certs/CertActivation.h"

#include <set>
#include <vector>

#include "hub/certs/FileBytes.h"
#include "hub/certs/PemText.h"

namespace ZyrSc {
namespace {

using ZyrPlatform::FileAccess;

}  // namespace

// A file of the set as it was before the commit.
struct CertActivation::Replaced {
    std::string path;
    bool existed = false;
    std::string contents;
};

void CertActivation::PutBack(const std::vector<Replaced>& replaced, std::string& message) {
    bool restored = true;
    for (auto old = replaced.rbegin(); old != replaced.rend(); ++old) {
        std::string ignored;
        restored = (old->existed ? services_.writer.WriteFileAtomically(old->path, old->contents,
                                                                         FileAccess::Default, ignored)
                                 : (services_.writer.Remove(old->path), !PathExists(old->path))) &&
                   restored;
    }
    if (!restored) {
        message += "; not every replaced file could be put back";
    }
}

bool CertActivation::ApplyStagedWrites(std::string& message) {
    std::vector<Replaced> olds;
    for (const auto& [instance, staged] : staging_.Staged()) {
        Replaced old;
        old.path = staging_.SlotFilePath(instance);
        old.existed = PathExists(old.path);
        bool ok = !old.existed || ReadFileBytes(old.path, old.contents);
        if (!ok) {
            message = "could not read \"" + old.path + "\"";
        }
        ok = ok && services_.writer.WriteTempFile(old.path, staged.contents, FileAccess::Default, message);
        if (!ok) {
            for (const Replaced& written : olds) {
                services_.writer.RemoveTemp(written.path);
            }
            return false;
        }
        olds.push_back(std::move(old));
    }

    std::vector<Replaced> replaced;
    for (std::size_t i = 0; i < olds.size(); ++i) {
        if (!services_.writer.ReplaceFile(olds[i].path, message)) {
            for (std::size_t rest = i; rest < olds.size(); ++rest) {
                services_.writer.RemoveTemp(olds[rest].path);
            }
            PutBack(replaced, message);
            return false;
        }
        replaced.push_back(olds[i]);
    }
    if (staging_.UsePendingKey()) {
        if (!PromotePendingKey(message)) {
            PutBack(replaced, message);
            return false;
        }
        staging_.SetUsePendingKey(false);
    }
    staging_.ClearCommitted();
    return true;
}

bool CertActivation::PromotePendingKey(std::string& message) {
    const CertStagingConfig& config = staging_.Config();
    if (!services_.writer.Move(config.pendingKeyPath, config.privateKeyPath)) {
        message = "could not replace \"" + config.privateKeyPath + "\" with the pending key \"" +
                  config.pendingKeyPath + "\"";
        return false;
    }
    if (services_.holdKeyPassword) {
        const char* password = services_.newKeyPassword.Password();
        services_.holdKeyPassword(password != nullptr ? password : "");
    }
    return true;
}

bool CertActivation::WriteTrustedIssuers(const std::string& path, std::string& message) {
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
            if (seen.insert(pem).second) {
                out += pem;
            }
        }
    }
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
    X509* hub = certificates.front().get();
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
    message = "the operational certificate is for the pending key from GENERATE_CSR_FILE (an earlier activation "
              "didn't finish): \"" +
              config.pendingKeyPath + "\" now replaces \"" + config.privateKeyPath + "\"";
    return true;
}

}  // namespace ZyrSc
