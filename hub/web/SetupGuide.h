#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "hub/web/HttpRequest.h"
#include "hub/web/HttpResponse.h"
#include "hub/web/SetupGuideParts.h"

namespace ZyrSc {

// The certificate set-up guide: the page GET /setup and its JSON API.
//   GET  /api/setup/info          the document the page is built from
//   GET  /api/setup/issuer/<name> iss-1.pem, iss-1.cer (DER) or iss-2.pem
//   POST /api/inspect             the file inspector (the operator's)
//   POST /api/check-password      tries the HubKey password (the operator's)
//   GET  /api/hub/request         the hub's CARI request zip
//   POST /api/hub/import          checks and installs a CARI response (the operator's)
//   GET  /api/diagnostics?after=n connection events after n, open connections
//   GET  /api/report              the plain-text support report
// The operator's calls pass HubKeyGuard first. Any other path under /api/
// is a JSON 404. Nothing it answers holds a key or a password; only the
// import changes the hub. The HTTP server routes a GET to it on its own
// thread (the only one that builds the page) and a POST on its worker
// thread, one at a time.
class SetupGuide {
public:
    static constexpr const char* kImportAction = "install the hub's certificate (CARI response)";

    explicit SetupGuide(SetupGuideParts parts) : parts_(std::move(parts)) {}

    // True when it answered: the page, and every path under "/api/".
    bool Route(const HttpRequest& request, HttpResponse& response);

    // The events after the cursor as a JSON array.
    std::string EventsJson(std::uint64_t cursor) const;
    // The support report: versions, device, hub URIs, then `certificates`
    // (CertificatesReport), the connections and the recent events.
    std::string ReportText(const std::string& certificates) const;
    // The report's part on the certificate folder: the folder, whether the
    // key has a password, the CSR and the installed files' checks.
    std::string CertificatesReport(const HttpRequest& request) const;

private:
    // Runs `read`, which reads the certificate files, never midway through
    // a change of them: it waits for a change under way to end; false after
    // the 503 answer when it did not end within the guide's wait.
    bool ReadCertificates(HttpResponse& response, const std::function<void()>& read) const;
    void Page(HttpResponse& response);
    void Info(const HttpRequest& request, HttpResponse& response) const;
    void DownloadIssuer(const std::string& name, HttpResponse& response) const;
    void Inspect(const HttpRequest& request, HttpResponse& response);
    void DownloadRequest(HttpResponse& response) const;
    void ImportResponse(const HttpRequest& request, HttpResponse& response);
    void Diagnostics(const HttpRequest& request, HttpResponse& response) const;
    std::string ConnectedJson() const;
    // The command line that makes the hub's key and request, as it works for this hub.
    std::string GenerateCsrCommand() const;

    SetupGuideParts parts_;
    std::string pageHtml_;  // the expanded template, made on the first GET /setup
};

}  // namespace ZyrSc
