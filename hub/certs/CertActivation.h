#pragma once

#include <string>

#include "hub/certs/CertServices.h"
#include "hub/certs/CertStaging.h"

namespace ZyrSc {

// Puts a validated certificate set into effect and keeps the transport's
// trust in step with it. Main thread only.
class CertActivation {
public:
    CertActivation(CertStaging& staging, const CertServices& services) : staging_(staging), services_(services) {}

    // Commits every staged write as one set (see CertCommit), with the
    // trusted issuers the set gives (see WriteTrustedIssuers): all
    // temporaries are written first, then moved over their files one by one,
    // and the pending key moves over the private key last when the
    // validation chose it. A failure puts back the files already replaced,
    // so the disk holds the old set or the new one, and after any crash the
    // next start finds one of them; the staging then stays. On success the
    // staging is empty. A commit an earlier run left unfinished is finished
    // or undone first.
    bool ApplyStagedWrites(std::string& message);

    // Moves the pending key file over the private key file.
    bool PromotePendingKey(std::string& message);

    // Rewrites `path` with every issuer certificate of the issuer slots
    // (staged contents first), each once.
    bool WriteTrustedIssuers(const std::string& path, std::string& message);

    // True while an installed issuer certificate is a public demo CA. Staged
    // contents do not count: any peer can stage a write, and the validation
    // refuses to activate a set with a demo CA.
    bool HasUnsafeIssuerCertificate() const;

    // At start-up, before the transport loads any certificate: finishes or
    // undoes a commit that was cut short, so that the old or the new set is
    // in force. False when it could not; the message says what was done.
    bool FinishInterruptedCommit(std::string& message);

    // At start-up: when the operational certificate on disk belongs to the
    // pending key rather than the current one (an activation that did not
    // finish), the pending key takes the private key's place; the message
    // then says so.
    bool AdoptPendingKey(std::string& message);

private:
    // Every issuer certificate of the issuer slots as PEM, each once; empty for none.
    std::string TrustedIssuersText() const;
    // Tells the holder of the key's password that the pending key's password is now the key's.
    void HoldNewKeyPassword() const;

    CertStaging& staging_;
    const CertServices& services_;
};

}  // namespace ZyrSc
