/*
 * Turns certificate and request text into OpenSSL objects and renders parts of them for display.
 * Both loaders go through PemOrDer, which differs between them just in the OpenSSL functions it is
 * given. A failure comes back as a null pointer, "?" or an empty string, so callers test the
 * result and find nothing left in OpenSSL's error queue.
 */
#include "hub/certs/CertReading.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <climits>
#include <ctime>

#include "hub/certs/PublicDemoCa.h"

namespace ZyrSc::CertTool {
namespace {

// The BIO reads the caller's bytes in place, so the text must outlive it. A size above INT_MAX is
// refused because the cast could turn it negative, and OpenSSL takes a negative length as "use
// strlen".
OpenSslPtr<BIO> MemoryOf(std::string_view text) {
    return OpenSslPtr<BIO>(text.size() > INT_MAX ? nullptr
                                                 : BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

// The first PEM block `ReadPem` takes, else one DER object that covers the
// whole text.
template <class T, T* (*ReadPem)(BIO*, T**, pem_password_cb*, void*), T* (*Decode)(T**, const unsigned char**, long)>
OpenSslPtr<T> PemOrDer(std::string_view text) {
    const OpenSslPtr<BIO> bio = MemoryOf(text);
    OpenSslPtr<T> object(bio ? ReadPem(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!object && !text.empty() && text.size() <= LONG_MAX) {
        const auto* start = reinterpret_cast<const unsigned char*>(text.data());
        const unsigned char* cursor = start;
        object.reset(Decode(nullptr, &cursor, static_cast<long>(text.size())));
        // The decoder moves the cursor just past what it consumed. An 800-byte object at the start
        // of a 900-byte text leaves it at 800, so the object is dropped rather than accepted with
        // 100 trailing bytes.
        if (object && cursor != start + text.size()) {
            object.reset();
        }
    }
    // Needed after a success too: a DER text first fails the PEM attempt, and that leaves an error
    // queued.
    ERR_clear_error();
    return object;
}

}  // namespace

OpenSslPtr<X509_REQ> LoadCsr(std::string_view text) {
    return PemOrDer<X509_REQ, PEM_read_bio_X509_REQ, d2i_X509_REQ>(text);
}

OpenSslPtr<X509> LoadCertificate(std::string_view text) {
    return PemOrDer<X509, PEM_read_bio_X509, d2i_X509>(text);
}

std::string EntryBaseName(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string NameText(const X509_NAME* name) {
    OpenSslPtr<BIO> bio(BIO_new(BIO_s_mem()));
    if (!bio || name == nullptr ||
        X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB) < 0) {
        ERR_clear_error();
        return "?";
    }
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    ERR_clear_error();
    // The memory BIO's data has no terminating zero, so the length must go with it. The copy is
    // made before the BIO is freed.
    return std::string(data, static_cast<std::size_t>(length > 0 ? length : 0));
}

std::string NotAfterDate(const X509* certificate) {
    std::tm time{};
    // A null must not reach ASN1_TIME_to_tm, which would fill in the current time for it and
    // report success.
    const ASN1_TIME* notAfter = certificate != nullptr ? X509_get0_notAfter(certificate) : nullptr;
    if (notAfter == nullptr || ASN1_TIME_to_tm(notAfter, &time) != 1) {
        ERR_clear_error();
        return "?";
    }
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d", &time);
    return text;
}

std::string ColonFingerprint(X509* certificate) {
    const std::string digits = CertificateFingerprint(certificate);
    std::string text;
    // Writing the bound as i + 1 keeps empty digits from wrapping the unsigned size: the loop does
    // not run and the result is empty. "AB12CD" gives "AB:12:CD".
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        if (!text.empty()) {
            text += ':';
        }
        text.append(digits, i, 2);
    }
    return text;
}

}  // namespace ZyrSc::CertTool
