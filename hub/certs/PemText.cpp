/*
 * Splits PEM text into blocks under strict rules first, and lets OpenSSL parse them one at a time
 * afterwards. This way stray text or a block of another kind is an error, where OpenSSL's own
 * reader would skip it. The functions that parse or compare clear OpenSSL's error queue before
 * they return, so that a failure here isn't taken for one of a later call.
 */
#include "hub/certs/PemText.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include "hub/certs/FileBytes.h"

namespace ZyrSc {
namespace {

constexpr std::string_view kBegin = "-----BEGIN ";
constexpr std::string_view kDashes = "-----";

bool IsPemWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool OnlyWhitespace(std::string_view text) {
    for (char c : text) {
        if (!IsPemWhitespace(c)) {
            return false;
        }
    }
    return true;
}

// The label comes from the file and ends up in a message, so it is cut to 40 characters and
// anything outside printable ASCII, such as a line break, becomes '?'.
std::string Printable(std::string_view label) {
    std::string shown(label.substr(0, 40));
    for (char& c : shown) {
        const auto octet = static_cast<unsigned char>(c);
        if (octet < 32 || octet > 126) {
            c = '?';
        }
    }
    return shown;
}

}  // namespace

bool ReadPemBlocks(std::string_view text, std::string_view label, std::vector<std::string>& blocks,
                   std::string& message) {
    std::size_t position = 0;
    std::size_t previousEnd = 0;
    for (;;) {
        const std::size_t begin = text.find(kBegin, position);
        // Runs before the end-of-text test, so text after the last block is checked as well. For
        // "x-----BEGIN ..." the gap is "x" and the text is refused; an empty text passes with no
        // blocks.
        if (!OnlyWhitespace(text.substr(
                previousEnd, begin == std::string_view::npos ? std::string_view::npos : begin - previousEnd))) {
            message = "has text outside a PEM block";
            return false;
        }
        if (begin == std::string_view::npos) {
            return true;
        }
        // For a block at position 0 the label starts at 11; "CERTIFICATE" then ends at 22, where
        // the closing dashes are found.
        const std::size_t labelStart = begin + kBegin.size();
        const std::size_t labelEnd =
            text.size() - labelStart < kDashes.size() ? std::string_view::npos : text.find(kDashes, labelStart);
        if (labelEnd == std::string_view::npos) {
            message = "has an unterminated PEM header";
            return false;
        }
        const std::string_view found = text.substr(labelStart, labelEnd - labelStart);
        // The match is exact: with "CERTIFICATE" wanted, "X509 CERTIFICATE" is refused, although
        // OpenSSL would accept it.
        if (found != label) {
            message =
                "holds a \"" + Printable(found) + "\" PEM block (only " + std::string(label) + " is allowed here)";
            return false;
        }
        const std::string endMarker = "-----END " + std::string(label) + "-----";
        const std::size_t end = text.find(endMarker, labelEnd);
        if (end == std::string_view::npos) {
            message = "has a " + std::string(label) + " block with no END line";
            return false;
        }
        const std::size_t blockEnd = end + endMarker.size();
        blocks.emplace_back(text.substr(begin, blockEnd - begin));
        position = previousEnd = blockEnd;
    }
}

bool ParsePemCertificates(std::string_view text, CertificateList& certificates, std::string& message) {
    std::vector<std::string> blocks;
    if (!ReadPemBlocks(text, "CERTIFICATE", blocks, message)) {
        return false;
    }
    for (const std::string& block : blocks) {
        // Each block gets a BIO of its own, so one that doesn't parse is noticed and not passed
        // over.
        OpenSslPtr<BIO> bio(BIO_new_mem_buf(block.data(), static_cast<int>(block.size())));
        OpenSslPtr<X509> certificate(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
        if (!certificate) {
            ERR_clear_error();
            certificates.clear();
            message = "holds a CERTIFICATE block that doesn't parse";
            return false;
        }
        certificates.push_back(std::move(certificate));
    }
    ERR_clear_error();
    return true;
}

OpenSslPtr<EVP_PKEY> LoadPrivateKeyFile(const std::string& path, const KeyPasswordSource& password) {
    std::string text;
    if (path.empty() || !ReadFileBytes(path, text)) {
        return nullptr;
    }
    OpenSslPtr<BIO> bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
    // OpenSSL passes user data as a plain void pointer; the callback casts it back to const and
    // only reads it.
    auto* source = const_cast<KeyPasswordSource*>(&password);
    // The callback is asked only for an encrypted key. Passing one also keeps OpenSSL from
    // prompting on the terminal; without a password it returns 0 and the result is null.
    OpenSslPtr<EVP_PKEY> key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, PemPasswordFromSource, source)
                                 : nullptr);
    // The BIO reads from this very text, so the wipe has to come after the parse.
    OPENSSL_cleanse(text.data(), text.size());
    ERR_clear_error();
    return key;
}

bool CertificateBelongsToKey(X509* certificate, EVP_PKEY* key) {
    // A mismatch queues an OpenSSL error too, though here it is an ordinary answer.
    const bool matches = certificate != nullptr && key != nullptr && X509_check_private_key(certificate, key) == 1;
    ERR_clear_error();
    return matches;
}

std::string CertificatePem(X509* certificate) {
    OpenSslPtr<BIO> bio(BIO_new(BIO_s_mem()));
    if (!bio || certificate == nullptr || PEM_write_bio_X509(bio.get(), certificate) != 1) {
        return {};
    }
    char* data = nullptr;
    // `data` points into the BIO's own buffer and isn't zero-terminated, so it is copied by length
    // before the BIO is freed.
    const long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(length));
}

}  // namespace ZyrSc
