/*
 * Answers the set-up guide's page and its JSON, download and report requests. Route picks the
 * handler; those that read certificate files run inside ReadCertificates, which answers 503 while
 * a change is being saved, so that they don't mix old and new files. Inspecting, checking the
 * password and importing go through parts_.guard first. An import is checked before the installer
 * callback gets it. What the guide knows of the hub comes through parts_, where some callbacks and
 * the lock may be absent.
 */
#include "hub/web/SetupGuide.h"

#include <openssl/x509.h>

#include <cstdlib>
#include <string_view>
#include <utility>

#include "hub/certs/CariRequest.h"
#include "hub/certs/CertLayout.h"
#include "hub/certs/CertReading.h"
#include "hub/certs/FileBytes.h"
#include "hub/log/LogText.h"
#include "hub/runtime/InspectionOutput.h"
#include "hub/runtime/JsonWriter.h"
#include "hub/runtime/ScEventJson.h"
#include "hub/web/HttpStatus.h"
#include "hub/web/JsonAnswers.h"
#include "hub/web/WebAssets.h"

namespace ZyrSc {
namespace {

constexpr std::string_view kIssuerPrefix = "/api/setup/issuer/";
constexpr std::size_t kLoggedTextLimit = 512;

// JsonAppendMember takes its value as finished JSON, so a flag goes in as a bare word while texts
// pass through JsonString first.
const char* Bool(bool flag) {
    return flag ? "true" : "false";
}

std::string Escaped(std::string_view text) {
    return EscapeForLog(text, kLoggedTextLimit);
}

// The DER octets of the first certificate of a PEM or DER file; empty when it holds none.
std::string CertificateDer(const std::string& path) {
    const std::string contents = ReadWholeFile(path);
    if (contents.empty()) {
        return {};
    }
    const OpenSslPtr<X509> certificate = CertTool::LoadCertificate(contents);
    if (!certificate) {
        return {};
    }
    // The first i2d_X509 call, given no buffer, just returns the length; zero or less means the
    // certificate can't be encoded.
    const int length = i2d_X509(certificate.get(), nullptr);
    if (length <= 0) {
        return {};
    }
    std::string der(static_cast<std::size_t>(length), '\0');
    // i2d_X509 moves the pointer it is given past the last octet written, so it gets this copy;
    // der still starts at the first octet. A second length that differs from the first gives an
    // empty result.
    unsigned char* out = reinterpret_cast<unsigned char*>(der.data());
    return i2d_X509(certificate.get(), &out) == length ? der : std::string();
}

}  // namespace

// True means the request has been dealt with, by an error or refusal too; false leaves it to the
// caller. Method and path are matched together, so GET on /api/inspect ends in the 404 below,
// while POST on /setup returns false.
bool SetupGuide::Route(const HttpRequest& request, HttpResponse& response) {
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    const std::string& path = request.path;
    if (get && (path == "/setup" || path == "/setup/")) {
        Page(response);
    } else if (get && path == "/api/setup/info") {
        ReadCertificates(response, [&] { Info(request, response); });
    } else if (get && path.starts_with(kIssuerPrefix)) {
        // With the prefix cut off, /api/setup/issuer/iss-1.pem passes "iss-1.pem" to
        // DownloadIssuer.
        ReadCertificates(response, [&] { DownloadIssuer(path.substr(kIssuerPrefix.size()), response); });
    } else if (post && path == "/api/inspect") {
        Inspect(request, response);
    } else if (post && path == "/api/check-password") {
        // The ok answer is sent only when the guard accepts; otherwise nothing is added to the
        // response here.
        if (parts_.guard.CheckPassword(request, response, "check the password")) {
            std::string members;
            JsonAppendMember(members, "ok", "true");
            SendJson(response, kHttpOk, JsonObject(members));
        }
    } else if (get && path == "/api/hub/request") {
        ReadCertificates(response, [&] { DownloadRequest(response); });
    } else if (post && path == "/api/hub/import") {
        ImportResponse(request, response);
    } else if (get && path == "/api/diagnostics") {
        Diagnostics(request, response);
    } else if (get && path == "/api/report") {
        // Only the certificate part is gathered inside ReadCertificates. The events and connected
        // devices are added afterwards, so the certificate lock isn't kept for them. On false the
        // 503 is already in the response.
        std::string certificates;
        if (ReadCertificates(response, [&] { certificates = CertificatesReport(request); })) {
            response.status = kHttpOk;
            response.contentType = "text/plain; charset=utf-8";
            response.body = ReportText(certificates);
            response.headers.emplace_back("cache-control", "no-store");
        }
    } else if (path.starts_with("/api/")) {
        // Catches every other path under /api/, whatever the method, so it must stay behind the
        // branches for known paths.
        SendJsonError(response, kHttpNotFound, "unknown API path " + path, "See docs/manual.md, \"Set-up guide API\".",
                      "");
    } else {
        return false;
    }
    return true;
}

// True means read has run and its results may be used; false means the 503 is in the response and
// the caller must add nothing. With no lock configured, read runs at once.
bool SetupGuide::ReadCertificates(HttpResponse& response, const std::function<void()>& read) const {
    if (parts_.certificateChangeLock == nullptr) {
        read();
        return true;
    }
    if (parts_.certificateChangeLock->ReadSettled(read, parts_.certificateChangeWait)) {
        return true;
    }
    SendJsonError(response, kHttpServiceUnavailable, "a change of the hub's certificates is being saved",
                  "Try again in a moment.", "");
    response.headers.emplace_back("retry-after", "1");
    return false;
}

void SetupGuide::Page(HttpResponse& response) {
    // The page is built on the first request and kept, the empty string standing for not built
    // yet. The key script goes in after Expand, so marker texts inside the script are left as they
    // are.
    if (pageHtml_.empty()) {
        pageHtml_ = PageChrome::ReplaceAll(parts_.chrome.Expand(kSetupPageTemplate), "/*@SETUP_KEY_SCRIPT@*/",
                                           kSetupKeyScriptAsset);
    }
    response.status = kHttpOk;
    response.contentType = "text/html; charset=utf-8";
    response.body = pageHtml_;
    // Assigning the list drops headers set before. The policy has to be the inline one, since the
    // page carries its script in itself.
    response.headers = {{"cache-control", "no-store"},
                        {"x-content-type-options", "nosniff"},
                        {"content-security-policy", PageChrome::InlineScriptCsp()}};
}

void SetupGuide::Info(const HttpRequest& request, HttpResponse& response) const {
    const CertLayout::HubCertPaths& paths = parts_.paths;
    const HubKeyGate gate = parts_.guard.ComputeGate(request);
    std::string members;
    JsonAppendMember(members, "app", JsonString(parts_.productName));
    JsonAppendMember(members, "version", JsonString(parts_.version));
    JsonAppendMember(members, "stack", JsonString(parts_.stackVersion));
    JsonAppendMember(members, "deviceName", JsonString(parts_.deviceName));
    JsonAppendMember(members, "deviceInstance", std::to_string(parts_.deviceInstance));
    JsonAppendMember(members, "scPort", std::to_string(parts_.scPort));
    std::string uris;
    for (const std::string& uri : parts_.listHubUris()) {
        JsonAppendItem(uris, JsonString(uri));
    }
    JsonAppendMember(members, "hubUris", JsonArray(uris));
    JsonAppendMember(members, "certDir", JsonString(paths.certDir));
    JsonAppendMember(members, "layout", JsonString(CertLayout::LayoutName(paths)));
    JsonAppendMember(members, "hubPortFolder", JsonString(paths.hubPortFolder));
    std::string commands;
    JsonAppendMember(commands, "generateCsr", JsonString(GenerateCsrCommand()));
    JsonAppendMember(commands, "importCari", JsonString(parts_.certificateCommand + " --import-cari <response.zip>"));
    JsonAppendMember(members, "commands", JsonObject(commands));

    // The gate is worked out for this request, and youAreLoopback and tls describe the client's
    // own connection, so this part of the answer holds for this client alone.
    std::string gateMembers;
    JsonAppendMember(gateMembers, "passwordProtectedKey", Bool(gate.passwordProtectedKey));
    JsonAppendMember(gateMembers, "allowedHere", Bool(gate.allowedHere));
    JsonAppendMember(gateMembers, "youAreLoopback", Bool(request.isLoopback));
    JsonAppendMember(gateMembers, "tls", Bool(request.isHttps));
    JsonAppendMember(gateMembers, "explanation", JsonString(gate.explanation));
    JsonAppendMember(members, "gate", JsonObject(gateMembers));

    std::string hub;
    JsonAppendMember(hub, "present", Bool(IsRegularFile(paths.operationalCertificate)));
    JsonAppendMember(hub, "path", JsonString(CertLayout::DisplayPath(paths.certDir, paths.operationalCertificate)));
    // CheckInstalledFiles appends its findings to the same object, behind present and path; true
    // marks the hub's own certificate, false an issuer.
    CertInspect::CheckInstalledFiles(hub, paths.operationalCertificate, "Hub certificate (opr-hub.pem)", true, paths,
                                     parts_.clock);
    JsonAppendMember(members, "hubCertificate", JsonObject(hub));

    std::string csr;
    JsonAppendMember(csr, "present", Bool(IsRegularFile(paths.signingRequest)));
    JsonAppendMember(csr, "path", JsonString(CertLayout::DisplayPath(paths.certDir, paths.signingRequest)));
    JsonAppendMember(csr, "url", JsonString("/api/hub/request"));
    JsonAppendMember(members, "hubRequest", JsonObject(csr));

    std::string issuers;
    const std::pair<const std::string*, const char*> slots[] = {
        {&paths.issuerCertificate1, "Issuer slot 1 (iss-1.pem)"},
        {&paths.issuerCertificate2, "Issuer slot 2 (iss-2.pem)"}};
    for (int slot = 1; slot <= 2; ++slot) {
        const auto& [file, label] = slots[slot - 1];
        // Slot 1 is reported even with its file missing, so the page can show the gap; slot 2
        // appears only when its file exists. The array counts from 0, so slot 2 reads slots[1].
        if (slot == 2 && !IsRegularFile(*file)) {
            break;
        }
        std::string issuer;
        JsonAppendMember(issuer, "slot", std::to_string(slot));
        JsonAppendMember(issuer, "path", JsonString(CertLayout::DisplayPath(paths.certDir, *file)));
        CertInspect::CheckInstalledFiles(issuer, *file, label, false, paths, parts_.clock);
        JsonAppendItem(issuers, JsonObject(issuer));
    }
    JsonAppendMember(members, "issuers", JsonArray(issuers));
    SendJson(response, kHttpOk, JsonObject(members));
}

void SetupGuide::DownloadIssuer(const std::string& name, HttpResponse& response) const {
    std::string content;
    // The name is compared with fixed names and never joined to a path, so a request can't choose
    // another file. Any other name leaves content empty and gets the same 404 as an empty file.
    if (name == "iss-1.pem") {
        content = ReadWholeFile(parts_.paths.issuerCertificate1);
    } else if (name == "iss-2.pem") {
        content = ReadWholeFile(parts_.paths.issuerCertificate2);
    } else if (name == "iss-1.cer") {
        content = CertificateDer(parts_.paths.issuerCertificate1);
    }
    if (content.empty()) {
        SendJsonError(response, kHttpNotFound, name + " is not there", "The hub has no such issuer file.", "");
        return;
    }
    response.status = kHttpOk;
    response.contentType = name.find(".cer") != std::string::npos ? "application/pkix-cert" : "application/x-pem-file";
    response.body = std::move(content);
    response.headers = {{"content-disposition", "attachment; filename=\"" + name + "\""}};
}

void SetupGuide::Inspect(const HttpRequest& request, HttpResponse& response) {
    // On a refusal the handler stops with nothing added; Route still returns true.
    if (!parts_.guard.RequireOperator(request, response, "inspect a file")) {
        return;
    }
    SendJson(response, kHttpOk,
             CertInspect::InspectUpload(request.body, QueryValue(request, "name"), parts_.paths, parts_.clock));
}

std::string SetupGuide::GenerateCsrCommand() const {
    // One place for the command, so the info answer, the 404 hint and the report name the same
    // one.
    return parts_.certificateCommand + " --generate-csr";
}

void SetupGuide::DownloadRequest(HttpResponse& response) const {
    std::string zip;
    std::string error;
    // Whatever makes WriteCariRequest fail, the answer is this 404, with its error carried along
    // as the last argument.
    if (!CertTool::WriteCariRequest(parts_.paths, CertTool::LocalZipTimestamp(parts_.clock), zip, error)) {
        SendJsonError(response, kHttpNotFound, "the hub has no certificate request yet",
                      "On the hub's computer, run " + GenerateCsrCommand() +
                          " once (see the manual), then reload "
                          "this page.",
                      error);
        return;
    }
    SendDownload(response, "hub-cari-request.zip", "application/zip", std::move(zip));
}

void SetupGuide::ImportResponse(const HttpRequest& request, HttpResponse& response) {
    const std::string action = kImportAction;
    if (!parts_.guard.RequireOperator(request, response, action)) {
        return;
    }
    // The cheap tests come first: an empty body gets 400 and a hub without an installer 500,
    // before the zip is looked into.
    if (request.body.empty()) {
        SendJsonError(response, kHttpBadRequest, "no file was sent",
                      "Choose the CARI response zip your Certificate Authority sent back.", "");
        return;
    }
    if (!parts_.installCariResponse) {
        SendJsonError(response, kHttpInternalServerError, "this hub can't install a certificate from the set-up guide",
                      "Use --import-cari <zip> on the command line instead (see the manual).", "");
        return;
    }
    CertTool::ResponseFiles files;
    std::string error;
    // Nothing is installed unless this check passes; it fills files, which the installer callback,
    // the log line and the answer then use.
    if (!CertTool::CheckCariResponse(parts_.paths, request.body, files, error, parts_.clock)) {
        LogSetupGuide(parts_.log, request, "REFUSED " + action + " - " + Escaped(error));
        SendJsonError(response, kHttpBadRequest, "this file can't be installed: " + error,
                      "Use the CARI response your Certificate Authority made from THIS hub's request (step 2). The "
                      "file inspector shows what is in the zip.",
                      "");
        return;
    }
    std::string message;
    int status = parts_.installCariResponse(files, message);
    // The value goes out as the HTTP status, so a callback result outside 200 to 599 becomes 500:
    // 0 and 700 both do.
    if (status < 200 || status > 599) {
        status = kHttpInternalServerError;
    }
    // Only 200 counts as installed. Any other status, 409 for example, skips this block and is
    // logged and sent as a failure.
    if (status == kHttpOk) {
        // Subject and issuer are text from the uploaded certificate, so they are escaped before
        // they go into the log.
        LogSetupGuide(parts_.log, request,
                      "installed the hub's certificate from a CARI response: \"" + Escaped(files.subject) +
                          "\", issued by \"" + Escaped(files.issuer) + "\", valid until " + Escaped(files.expires) +
                          ", SHA-256 " + Escaped(files.sha256));
        std::string members;
        JsonAppendMember(members, "ok", "true");
        JsonAppendMember(members, "subject", JsonString(files.subject));
        JsonAppendMember(members, "issuer", JsonString(files.issuer));
        JsonAppendMember(members, "notAfter", JsonString(files.expires));
        JsonAppendMember(members, "fingerprint", JsonString(files.sha256));
        JsonAppendMember(members, "issuers", std::to_string(files.issuerPems.size()));
        JsonAppendMember(members, "source", JsonString(files.certificateEntry));
        JsonAppendMember(members, "message", JsonString(message));
        SendJson(response, kHttpOk, JsonObject(members));
        return;
    }
    LogSetupGuide(parts_.log, request,
                  "FAILED " + action + " (HTTP " + std::to_string(status) + ") - " + Escaped(message));
    // A status of 500 or more points the user to the hub's folder and log; a lower one says that
    // nothing was changed, so the installer callback may return one only when that holds.
    SendJsonError(response, status, "the certificate was not installed: " + message,
                  status >= kHttpInternalServerError
                      ? "Check that the hub can write to its certificate folder, and the hub's log."
                      : "Nothing was changed. Fix the problem above and try again.",
                  "");
}

// Without an eventsAfter callback the result is an empty array, so clients needn't handle a
// missing member.
std::string SetupGuide::EventsJson(std::uint64_t cursor) const {
    std::string items;
    if (parts_.eventsAfter) {
        for (const ScEvent& event : parts_.eventsAfter(cursor)) {
            JsonAppendItem(items, ScEventToJson(event));
        }
    }
    return JsonArray(items);
}

std::string SetupGuide::ConnectedJson() const {
    // The callback's text goes in as finished JSON, unescaped; without a callback the list is
    // empty.
    return parts_.connectedDevicesJson ? parts_.connectedDevicesJson() : JsonArray("");
}

void SetupGuide::Diagnostics(const HttpRequest& request, HttpResponse& response) const {
    const std::string after = QueryValue(request, "after");
    // strtoull gives 0 for text without a leading number, 12 for "12abc", and the largest value
    // when the number is too big, so no input is an error here.
    const std::uint64_t cursor = std::strtoull(after.c_str(), nullptr, 10);
    std::string members;
    JsonAppendMember(members, "events", EventsJson(cursor));
    JsonAppendMember(members, "connected", ConnectedJson());
    SendJson(response, kHttpOk, JsonObject(members));
}

std::string SetupGuide::CertificatesReport(const HttpRequest& request) const {
    const CertLayout::HubCertPaths& paths = parts_.paths;
    const HubKeyGate gate = parts_.guard.ComputeGate(request);
    std::string report = "Certificate folder: " + paths.certDir + " (" + CertLayout::LayoutName(paths) + ")\n";
    report += std::string("Hub key password-protected: ") + (gate.passwordProtectedKey ? "yes" : "no") + "\n";
    report += "Hub certificate request (CSR): " +
              (IsRegularFile(paths.signingRequest) ? CertLayout::DisplayPath(paths.certDir, paths.signingRequest)
                                                   : "none - run " + GenerateCsrCommand()) +
              "\n\n";
    // Puts the JSON findings of the same check that Info uses into the plain text, with a blank
    // line after them.
    const auto installed = [&](const std::string& path, std::string_view label, bool hubMode) {
        std::string members;
        CertInspect::CheckInstalledFiles(members, path, label, hubMode, paths, parts_.clock);
        return JsonObject(members) + "\n\n";
    };
    report += "--- Hub certificate (" + CertLayout::DisplayPath(paths.certDir, paths.operationalCertificate) +
              ") ---\n" + installed(paths.operationalCertificate, "hub", true);
    report += "--- Issuer slot 1 ---\n" + installed(paths.issuerCertificate1, "iss-1", false);
    // As in Info, slot 1 has a section even without a file, slot 2 only with one.
    if (IsRegularFile(paths.issuerCertificate2)) {
        report += "--- Issuer slot 2 ---\n" + installed(paths.issuerCertificate2, "iss-2", false);
    }
    return report;
}

// certificates is the finished text from CertificatesReport and ends in a blank line, so the next
// heading can follow directly.
std::string SetupGuide::ReportText(const std::string& certificates) const {
    std::string report = "BACnet/SC hub diagnostic report (no keys or passwords in it)\n";
    report += std::string(60, '=') + "\n";
    report += parts_.productName + " v" + parts_.version + ", Zyr BACnet Stack " + parts_.stackVersion + "\n";
    report += "Device: " + parts_.deviceName + " (instance " + std::to_string(parts_.deviceInstance) + ")\n";
    report += "Hub URI(s) for devices:";
    for (const std::string& uri : parts_.listHubUris()) {
        report += " " + uri;
    }
    report += "\n" + certificates;
    report += "--- Connected devices ---\n" + ConnectedJson() + "\n\n";
    report += "--- Recent BACnet/SC connection events (oldest first) ---\n";
    if (parts_.eventsAfter) {
        // Asks with cursor 0, the value Diagnostics uses when the client gives no number.
        for (const ScEvent& event : parts_.eventsAfter(0)) {
            // A peer's texts never start a line of their own.
            report += Escaped(event.time) + "  " + Escaped(event.kind) + "  " + Escaped(event.address) + "  " +
                      Escaped(event.subject);
            if (!event.issuer.empty()) {
                report += " (issuer " + Escaped(event.issuer) + ")";
            }
            report += "  " + Escaped(event.detail) + "\n";
        }
    }
    return report;
}

}  // namespace ZyrSc
