/*
 * Prepares what the hub sends to a certificate authority: a private key, a signing request for it
 * and the zip that carries the request. GenerateCsr drives the run and decides from the files on
 * disk whether MakeNew creates the pair or KeepExisting checks the one already there. Both ways
 * then meet at the readme and the archive, so running the command again rebuilds the zip from the
 * same key. Failures in OpenSSL calls are reported from the thread's error queue, which therefore
 * must not be cleared before the report.
 */
#include "hub/certs/CsrGeneration.h"

#include <openssl/crypto.h>
#include <openssl/err.h>

#include <algorithm>
#include <vector>

#include "hub/certs/CariRequest.h"
#include "hub/certs/CertLayout.h"
#include "hub/certs/CertReading.h"
#include "hub/certs/CertToolFiles.h"
#include "hub/certs/CertToolKeys.h"
#include "hub/certs/CertToolTexts.h"
#include "hub/certs/FileBytes.h"
#include "hub/certs/SigningRequest.h"

namespace ZyrSc::CertTool {
namespace {

using ZyrPlatform::FileAccess;

// The host of a URI: after "://" when there is one, up to the first ":" or "/".
std::string UriHost(const std::string& uri) {
    // For scheme wss, host hub1 and port 4443, "://" is found at offset 3, the rest starts at
    // offset 6 with "hub1:4443", and the cut at ":" leaves "hub1". With neither ":" nor "/" the
    // whole rest is returned.
    std::string rest = uri;
    const std::size_t scheme = uri.find("://");
    if (uri.size() >= 3 && scheme != std::string::npos) {
        rest = uri.substr(scheme + 3);
    }
    return rest.substr(0, rest.find_first_of(":/"));
}

// The value is given as text without a configuration database, so it can't refer to a section of
// one. The result is null when OpenSSL can't parse the value, with the reason left in the error
// queue.
OpenSslPtr<X509_EXTENSION> Extension(X509V3_CTX& context, int nid, const std::string& value) {
    return OpenSslPtr<X509_EXTENSION>(X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str()));
}

// The existing key and request, when the request is for the key (or for
// the pending key); false after the error line.
bool KeepExisting(const CertToolServices& services, const CertLayout::HubCertPaths& paths) {
    const OpenSslPtr<X509_REQ> request = LoadCsr(ReadWholeFile(paths.signingRequest));
    if (!request) {
        return true;  // the request archive says what is wrong with it
    }
    std::string message;
    // May ask for the key's password on the console, as the hub key is unlocked for the
    // comparison. The public key stays owned by `request`.
    switch (MatchHubKey(services, paths, X509_REQ_get0_pubkey(request.get()), message)) {
        case KeyMatch::HubKey:
        case KeyMatch::PendingKey:
            return true;
        case KeyMatch::Locked:
            services.out.Print(LogStream::Error, "Error: %s\n", message.c_str());
            return false;
        case KeyMatch::Neither:
            break;
    }
    services.out.Print(LogStream::Error,
                       "Error: the certificate signing request \"%s\" is not for the private key \"%s\". Not "
                       "sending it to a CA. To start again, move both away and run --generate-csr again.\n",
                       paths.signingRequest.c_str(), paths.privateKey.c_str());
    return false;
}

// A new key and its request, the request in place first; false after the error line.
bool MakeNew(const CertToolServices& services, const CertLayout::HubCertPaths& paths, const std::string& deviceName,
             const std::string& hubUri, const std::string& hostName) {
    const OpenSslPtr<EVP_PKEY> key = GenerateHubKey();
    if (!key) {
        ReportOpenSslError(services.out, "could not generate an ECDSA P-256 key");
        return false;
    }
    const OpenSslPtr<X509_REQ> request =
        MakeCsr(services.out, key.get(), deviceName, SubjectAltNames(hubUri, hostName));
    if (!request) {
        return false;
    }
    // Holds the private key as text, so each way out from here wipes it before the string frees
    // its memory, including the one where just the request failed.
    std::string keyPem = KeyPemToWrite(services, key.get());
    const std::string requestPem = SigningRequestPem(request.get());
    if (keyPem.empty() || requestPem.empty()) {
        OPENSSL_cleanse(keyPem.data(), keyPem.size());
        ReportOpenSslError(services.out, "could not make the certificate signing request");
        return false;
    }
    std::string ignored;
    MakeFolders(services, CertLayout::JoinPath(paths.certDir, paths.hubPortFolder + "/hub"), ignored);

    CertFileWriter& writer = services.writer;
    std::string message;
    // The order matters: the key goes to a temporary file, the request goes into place, and the
    // key is moved into place last. If the process stops in between, there is a request without a
    // key, and the next run makes a new pair. A key without a request would instead be refused by
    // GenerateCsr.
    const bool keyWritten = writer.WriteTempFile(paths.privateKey, keyPem, FileAccess::OwnerOnly, message);
    OPENSSL_cleanse(keyPem.data(), keyPem.size());
    // Names the file of the step under way, for the error line, and becomes null once all three
    // steps are done. If writing the request fails, for example, it points to the signing
    // request's path.
    const std::string* failed = &paths.privateKey;
    if (keyWritten) {
        failed = &paths.signingRequest;
        if (writer.WriteFileAtomically(paths.signingRequest, requestPem, FileAccess::Default, message)) {
            failed = &paths.privateKey;
            if (writer.ReplaceFile(paths.privateKey, message)) {
                failed = nullptr;
            }
        }
    }
    if (failed != nullptr) {
        // Removes the temporary key file, so no copy of an unused private key stays on disk. A
        // request already put in place may remain; the next run replaces it.
        writer.RemoveTemp(paths.privateKey);
        services.out.Print(LogStream::Error, "Error: could not create \"%s\" (%s).\n", failed->c_str(),
                           message.c_str());
        return false;
    }
    services.out.Print(LogStream::Output,
                       "Made a new private key and certificate signing request for this hub (CN=%s):\n"
                       "  %s   the private key - KEEP PRIVATE\n"
                       "  %s   the request\n",
                       deviceName.c_str(), CertLayout::DisplayPath(paths.certDir, paths.privateKey).c_str(),
                       CertLayout::DisplayPath(paths.certDir, paths.signingRequest).c_str());
    return true;
}

}  // namespace

std::string OpenSslErrorText() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) {
        return {};
    }
    char text[256] = {};
    ERR_error_string_n(code, text, sizeof text);
    return std::string(" (") + text + ")";
}

void ReportOpenSslError(LogSink& out, const std::string& text) {
    // Fetched before printing because it empties the queue. The text is passed as an argument, not
    // as the format, so a percent sign in it does no harm.
    const std::string detail = OpenSslErrorText();
    out.Print(LogStream::Error, "Error: %s%s\n", text.c_str(), detail.c_str());
}

std::string SubjectAltNames(const std::string& hubUri, const std::string& hostName) {
    std::vector<std::string> names{"DNS:localhost", "IP:127.0.0.1",
                                   "DNS:" + (hostName.empty() ? std::string("localhost") : hostName)};
    const std::string host = UriHost(hubUri);
    // UriHost cuts at the first ":", so of a bracketed IPv6 address just a fragment beginning with
    // "[" arrives here, which is no usable name.
    if (!host.empty() && host.front() != '[') {
        const bool address = host.find_first_not_of("0123456789.") == std::string::npos;
        names.push_back((address ? "IP:" : "DNS:") + host);
    }
    std::string joined;
    std::vector<std::string> seen;
    for (const std::string& name : names) {
        // Compares whole entries, prefix included, and keeps the order of first appearance.
        if (std::find(seen.begin(), seen.end(), name) == seen.end()) {
            seen.push_back(name);
            joined += (joined.empty() ? "" : ",") + name;
        }
    }
    return joined;
}

OpenSslPtr<X509_REQ> MakeCsr(LogSink& out, EVP_PKEY* key, const std::string& commonName,
                             const std::string& subjectAltNames) {
    OpenSslPtr<X509_NAME> subject(X509_NAME_new());
    // An empty request that serves just as the subject of the extension context; the one returned
    // is made by MakeSigningRequest.
    OpenSslPtr<X509_REQ> context(X509_REQ_new());
    OpenSslPtr<STACK_OF(X509_EXTENSION)> extensions(sk_X509_EXTENSION_new_null());
    X509V3_CTX conf;
    X509V3_set_ctx_nodb(&conf);
    X509V3_set_ctx(&conf, nullptr, nullptr, context.get(), nullptr, 0);
    OpenSslPtr<X509_EXTENSION> alternativeNames;
    OpenSslPtr<X509_EXTENSION> keyUsage;
    // The allocation checks come first so that no null pointer reaches the name call. OpenSSL
    // refuses a common name of more than 64 characters, which then ends in the error line below.
    bool made = subject && context && extensions &&
                X509_NAME_add_entry_by_txt(subject.get(), "CN", MBSTRING_UTF8,
                                           reinterpret_cast<const unsigned char*>(commonName.c_str()),
                                           static_cast<int>(commonName.size()), -1, 0) == 1;
    if (made) {
        alternativeNames = Extension(conf, NID_subject_alt_name, subjectAltNames);
        keyUsage = alternativeNames ? Extension(conf, NID_ext_key_usage, "serverAuth,clientAuth") : nullptr;
        // The stack stores the pointers without copying the extensions, so both have to live until
        // the request is made. A push returns the new element count, or 0 or less on failure.
        made = keyUsage && sk_X509_EXTENSION_push(extensions.get(), alternativeNames.get()) > 0 &&
               sk_X509_EXTENSION_push(extensions.get(), keyUsage.get()) > 0;
    }
    OpenSslPtr<X509_REQ> request = made ? MakeSigningRequest(key, subject.get(), extensions.get()) : nullptr;
    if (!request) {
        ReportOpenSslError(out, "could not make the certificate signing request");
    }
    // Comes after the report, which needs the queue, and also removes errors left over from a
    // successful run.
    ERR_clear_error();
    return request;
}

bool GenerateCsr(const CertToolServices& services, const std::string& folder, std::uint32_t deviceInstance,
                 const std::string& deviceName, const std::string& hubUri, const std::string& hostName) {
    const CertLayout::HubCertPaths paths = CertLayout::ResolveHubCertPaths(folder, deviceInstance);
    LogSink& out = services.out;
    // Checked before anything is written, so a folder with another layout stays as it was.
    if (paths.layout != CertLayout::LayoutKind::Cari) {
        out.Print(LogStream::Error, "Error: \"%s\" uses an older certificate layout. Run --migrate-certs first.\n",
                  folder.c_str());
        return false;
    }
    // The key file decides: key and request are kept after the check, a key alone is refused, and
    // without a key a new pair is made even if an old request is still there.
    if (PathExists(paths.privateKey)) {
        if (!PathExists(paths.signingRequest)) {
            out.Print(LogStream::Error,
                      "Error: \"%s\" exists but there is no certificate signing request next to it. Not overwriting "
                      "the key. To start again, move the key away and run --generate-csr again.\n",
                      paths.privateKey.c_str());
            return false;
        }
        if (!KeepExisting(services, paths)) {
            return false;
        }
        out.Print(LogStream::Output,
                  "This hub already has a key and a certificate signing request; using them:\n  %s\n",
                  CertLayout::DisplayPath(paths.certDir, paths.signingRequest).c_str());
    } else if (!MakeNew(services, paths, deviceName, hubUri, hostName)) {
        return false;
    }

    // An existing readme is left alone, and a failure to write a new one doesn't stop the command.
    if (!PathExists(paths.readmeTxt)) {
        WriteWholeFile(services, paths.readmeTxt, kCertFolderReadme, false);
    }
    std::string archive;
    std::string error;
    // The zip is completed in memory before its file is written, so a failure here leaves an
    // archive from an earlier run in place.
    if (!WriteCariRequest(paths, LocalZipTimestamp(services.clock), archive, error)) {
        out.Print(LogStream::Error, "Error: %s\n", error.c_str());
        return false;
    }
    const std::string archivePath = CertLayout::JoinPath(folder, "hub-cari-request.zip");
    if (!WriteWholeFile(services, archivePath, archive, false)) {
        return false;
    }
    out.Print(LogStream::Output,
              "\nWrote the CARI request: %s\nNext:\n"
              "  1. Send it to your Certificate Authority (the Brenvik BACnet SC Certificate Authority,\n"
              "     BACnet International's BACCARI, or any CARI-compatible CA).\n"
              "  2. Install the CA's response:  --import-cari <response.zip>  (or on the /setup page).\n",
              archivePath.c_str());
    return true;
}

}  // namespace ZyrSc::CertTool
