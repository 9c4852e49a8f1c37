/*
 * Checks a certificate authority's CARI response and installs it as the hub's certificate set.
 * CheckCariResponse works on the ZIP in memory and fills ResponseFiles without writing to the
 * folder. ImportCari then compares the certificate with the hub's private key, and only after that
 * does Install change the files. The order matters: Install relies on the checked result having at
 * least one issuer, with the signer first.
 */
#include "hub/certs/CariResponse.h"

#include <openssl/err.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <ctime>

#include "hub/certs/CertCommit.h"
#include "hub/certs/CertLayout.h"
#include "hub/certs/CertReading.h"
#include "hub/certs/CertStagingConfig.h"
#include "hub/certs/CertToolFiles.h"
#include "hub/certs/CertToolKeys.h"
#include "hub/certs/FileBytes.h"
#include "hub/certs/PemText.h"
#include "hub/certs/ZipReader.h"

namespace ZyrSc::CertTool {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    // A text shorter than the prefix is compared whole and so does not match; substr from 0 cannot
    // throw.
    return text.substr(0, prefix.size()) == prefix;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Returns false in every case, so a check can set its message and leave in one statement.
bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// The certificate candidates: the hub port folder's opr-hub.pem, then every
// other entry whose base name begins "opr-", in name order.
std::vector<std::string> Candidates(const CertLayout::HubCertPaths& paths, const ZipArchive& archive) {
    std::vector<std::string> names;
    // Without a hub port folder there is no preferred entry, and the candidates are simply all
    // "opr-" entries.
    const std::string preferred = paths.hubPortFolder.empty() ? std::string() : paths.hubPortFolder + "/opr-hub.pem";
    if (!preferred.empty() && archive.files.count(preferred) != 0) {
        names.push_back(preferred);
    }
    for (const auto& entry : archive.files) {
        // The preferred entry is already in the list; leaving it out here keeps it from being
        // tried and counted twice.
        if (entry.first != preferred && StartsWith(EntryBaseName(entry.first), "opr-")) {
            names.push_back(entry.first);
        }
    }
    return names;
}

bool SignedBy(X509* certificate, X509* issuer) {
    const bool signedBy =
        X509_check_issued(issuer, certificate) == X509_V_OK && X509_verify(certificate, X509_get0_pubkey(issuer)) == 1;
    // Failed checks leave entries in OpenSSL's error queue, which a later, unrelated call could
    // take for its own.
    ERR_clear_error();
    return signedBy;
}

// The set in place of the old one; false after the error line.
bool Install(const CertToolServices& services, const CertLayout::HubCertPaths& paths, const ResponseFiles& files) {
    LogSink& out = services.out;
    const CertStagingConfig config = MakeCertStagingConfig(paths);
    CertCommit commit(services.writer, config);
    std::string message;
    bool keyMoved = false;
    // Runs before the new set is applied; when it fails, the import ends before any folder is made
    // or file replaced.
    if (commit.Recover(message, keyMoved) == CertCommit::Recovery::Failed) {
        out.Print(LogStream::Error, "Error: %s\n", message.c_str());
        return false;
    }
    if (!message.empty()) {
        out.Print(LogStream::Output, "%s\n", message.c_str());
    }
    // The set has two issuer files. With a single issuer both get the same certificate, so the
    // second is not left with an issuer from an earlier set. front() needs a non-empty list, which
    // CheckCariResponse ensures.
    const std::string& second = files.issuerPems.size() > 1 ? files.issuerPems[1] : files.issuerPems.front();
    const std::vector<CertCommit::NewFile> set{{paths.operationalCertificate, files.certificatePem},
                                               {paths.issuerCertificate1, files.issuerPems.front()},
                                               {paths.issuerCertificate2, second}};
    // The folders for all three files are made before Apply, so a folder that cannot be created
    // stops the import while the old set is still in place.
    for (const CertCommit::NewFile& file : set) {
        std::string reason;
        if (!MakeFolders(services, ParentOf(file.path), reason)) {
            out.Print(LogStream::Error, "Error: could not create \"%s\" (%s).\n", ParentOf(file.path).c_str(),
                      reason.c_str());
            return false;
        }
    }
    if (!commit.Apply(set, false, message)) {
        out.Print(LogStream::Error, "Error: %s\n", message.c_str());
        return false;
    }
    if (!message.empty()) {
        out.Print(LogStream::Output, "%s\n", message.c_str());
    }
    return true;
}

}  // namespace

// `files` is to be used only after true: the entry name is filled in midway, before the later
// checks can still fail.
bool CheckCariResponse(const CertLayout::HubCertPaths& paths, std::string_view zip, ResponseFiles& files,
                       std::string& error, const ZyrPlatform::Clock& clock, FingerprintList demoCas) {
    ZipArchive archive;
    if (!ZipReader(zip, archive, error)) {
        return false;
    }
    if (!PathExists(paths.signingRequest)) {
        return Fail(error,
                    "the hub has no certificate signing request to match the response against - run "
                    "--generate-csr first");
    }
    const OpenSslPtr<X509_REQ> request = LoadCsr(ReadWholeFile(paths.signingRequest));
    // The key belongs to `request`, which must therefore live until the candidates have been
    // compared.
    EVP_PKEY* requestKey = request ? X509_REQ_get0_pubkey(request.get()) : nullptr;
    ERR_clear_error();
    if (requestKey == nullptr) {
        return Fail(error, "could not read the hub's certificate signing request " + Quoted(paths.signingRequest));
    }

    const std::vector<std::string> candidates = Candidates(paths, archive);
    if (candidates.empty()) {
        return Fail(error, "the zip has no certificate (no opr-*.pem) - is it a CARI response, not the request?");
    }
    OpenSslPtr<X509> certificate;
    for (const std::string& name : candidates) {
        OpenSslPtr<X509> candidate = LoadCertificate(archive.files.at(name));
        // The key, not the file name, decides which certificate is the hub's. An entry that cannot
        // be read is passed over like one for another key. EVP_PKEY_eq gives negative values for
        // keys of different types, so only 1 counts as equal.
        const bool forTheKey = candidate && EVP_PKEY_eq(X509_get0_pubkey(candidate.get()), requestKey) == 1;
        ERR_clear_error();
        if (forTheKey) {
            certificate = std::move(candidate);
            files.certificateEntry = name;
            break;
        }
    }
    if (!certificate) {
        return Fail(error, "none of the " + std::to_string(candidates.size()) +
                               " certificate(s) in the zip is for this hub's key - the response is for another "
                               "request");
    }
    auto now = static_cast<std::time_t>(ZyrPlatform::UnixSeconds(clock.UnixTime100ns()));
    // The result is negative when the end of validity is before or equal to `now`, so a
    // certificate that ends this very second counts as expired.
    const int expiry = X509_cmp_time(X509_get0_notAfter(certificate.get()), &now);
    ERR_clear_error();
    if (expiry < 0) {
        return Fail(error, "the hub's certificate in the zip expired on " + NotAfterDate(certificate.get()));
    }

    CertificateList issuers;
    for (const auto& [name, bytes] : archive.files) {
        // Both the folder and the base name must fit; other entries are ignored.
        if (!StartsWith(name, "cert1/issuer/") || !StartsWith(EntryBaseName(name), "iss-")) {
            continue;
        }
        OpenSslPtr<X509> issuer = LoadCertificate(bytes);
        // Stricter than for the hub's certificate: one unreadable issuer refuses the whole
        // response instead of being skipped.
        if (!issuer) {
            return Fail(error, Quoted(name) + " in the zip is not a certificate");
        }
        issuers.push_back(std::move(issuer));
    }
    if (issuers.empty()) {
        return Fail(error, "the zip has no issuer certificate (cert1/issuer/iss-*.pem)");
    }
    // Looks at every issuer, not just the signer, because the others would be installed as well.
    // One public demo CA among them is enough to refuse.
    if (std::any_of(issuers.begin(), issuers.end(),
                    [&](const OpenSslPtr<X509>& issuer) { return IsPublicDemoCa(issuer.get(), demoCas); })) {
        return Fail(error, std::string("refused: the zip's issuer certificate is not safe to trust - ") +
                               kPublicDemoCaSentence);
    }
    const auto signer = std::find_if(issuers.begin(), issuers.end(), [&](const OpenSslPtr<X509>& issuer) {
        return SignedBy(certificate.get(), issuer.get());
    });
    if (signer == issuers.end()) {
        return Fail(error, "no issuer certificate in the zip signed the hub's certificate (issued by " +
                               Quoted(NameText(X509_get_issuer_name(certificate.get()))) + ")");
    }
    // Brings the signer to the front and keeps the order of the rest: for A, B with signer B the
    // list becomes B, A. Install then writes B as the first issuer file.
    std::rotate(issuers.begin(), signer, signer + 1);
    // Counted after the signer search, so three issuers of which none signed the certificate give
    // the signer message, not this one.
    if (issuers.size() > 2) {
        return Fail(error, "the zip has " + std::to_string(issuers.size()) +
                               " issuer certificates; the hub holds at most 2 (Issuer_Certificate_Files)");
    }

    // The PEM texts are written anew from the parsed certificates, so other content of a ZIP entry
    // does not reach the installed files.
    files.certificatePem = CertificatePem(certificate.get());
    // Drops issuers left from an earlier use of the same object.
    files.issuerPems.clear();
    for (const OpenSslPtr<X509>& issuer : issuers) {
        files.issuerPems.push_back(CertificatePem(issuer.get()));
    }
    files.subject = NameText(X509_get_subject_name(certificate.get()));
    files.issuer = NameText(X509_get_issuer_name(certificate.get()));
    files.expires = NotAfterDate(certificate.get());
    files.sha256 = ColonFingerprint(certificate.get());
    return true;
}

bool ImportCari(const CertToolServices& services, const std::string& folder, std::uint32_t deviceInstance,
                const std::string& zipPath, std::string_view zip) {
    LogSink& out = services.out;
    const CertLayout::HubCertPaths paths = CertLayout::ResolveHubCertPaths(folder, deviceInstance);
    ResponseFiles files;
    std::string error;
    if (!CheckCariResponse(paths, zip, files, error, services.clock, services.demoCas)) {
        out.Print(LogStream::Error, "Error: %s: %s\n", zipPath.c_str(), error.c_str());
        return false;
    }
    // Reads back the PEM text that is about to be installed, so the key comparison covers exactly
    // that text. If it cannot be read, a null key is passed on.
    const OpenSslPtr<X509> certificate = LoadCertificate(files.certificatePem);
    // The first check compared the certificate with the signing request; this one compares it with
    // the private key, since the request file may belong to a different key. Both HubKey and
    // PendingKey let the import go on.
    switch (MatchHubKey(services, paths, certificate ? X509_get0_pubkey(certificate.get()) : nullptr, error)) {
        case KeyMatch::HubKey:
        case KeyMatch::PendingKey:
            break;
        case KeyMatch::Locked:
            out.Print(LogStream::Error, "Error: %s\n", error.c_str());
            return false;
        case KeyMatch::Neither:
            out.Print(LogStream::Error,
                      "Error: %s: the hub's certificate in the zip is for the certificate signing request \"%s\", "
                      "but not for the private key \"%s\" - the request is not the key's; run --generate-csr again "
                      "and send the new request\n",
                      zipPath.c_str(), paths.signingRequest.c_str(), paths.privateKey.c_str());
            return false;
    }
    // Install has already printed its own error line.
    if (!Install(services, paths, files)) {
        return false;
    }
    out.Print(LogStream::Output,
              "Installed the hub's certificate from %s (%s):\n"
              "  subject      %s\n  issued by    %s\n  expires      %s\n  SHA-256      %s\n"
              "  %s\n  %s\n  %s\n"
              "Restart the hub to use it.\n",
              zipPath.c_str(), files.certificateEntry.c_str(), files.subject.c_str(), files.issuer.c_str(),
              files.expires.c_str(), files.sha256.c_str(),
              CertLayout::DisplayPath(paths.certDir, paths.operationalCertificate).c_str(),
              CertLayout::DisplayPath(paths.certDir, paths.issuerCertificate1).c_str(),
              CertLayout::DisplayPath(paths.certDir, paths.issuerCertificate2).c_str());
    return true;
}

}  // namespace ZyrSc::CertTool
