/*
 * Turns parsed OpenSSL objects into labelled text fields and checks on an inspection item. The
 * entry points for certificates, requests and private keys build an item from small formatting
 * helpers, many of which return placeholder text where a part is missing or unreadable. OpenSSL
 * keeps failures in a per-thread error queue, so the code clears it after calls that may fail; a
 * stale entry could otherwise be taken for the failure of a later, unrelated call.
 */
#include "hub/certs/CertDescription.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/objects.h>

#include <ctime>
#include <memory>

#include "hub/certs/CertReading.h"

namespace ZyrSc::CertInspect {
namespace {

// A missing serial, or one that cannot be converted, becomes "?". BN_bn2hex allocates its result,
// so the text is copied before the buffer is freed; OPENSSL_free accepts null.
std::string SerialText(const ASN1_INTEGER* serial) {
    OpenSslPtr<BIGNUM> number(serial != nullptr ? ASN1_INTEGER_to_BN(serial, nullptr) : nullptr);
    char* hex = number ? BN_bn2hex(number.get()) : nullptr;
    std::string text = hex != nullptr ? hex : "?";
    OPENSSL_free(hex);
    ERR_clear_error();
    return text;
}

std::string SignatureAlgorithm(int nid) {
    const char* name = OBJ_nid2ln(nid);
    return name != nullptr ? name : "undefined";
}

// The day count is cut toward zero, so an end 5 hours ago reads "expired 0 days ago" and one 5
// hours ahead "0 days left". HasPassed also looks at the seconds and so picks the right wording.
std::string ValidUntil(const ASN1_TIME* notAfter) {
    int seconds = 0;
    const int days = DaysUntil(notAfter, &seconds);
    const std::string left =
        HasPassed(notAfter) ? "expired " + std::to_string(-days) + " days ago" : std::to_string(days) + " days left";
    return FormatAsn1Time(notAfter) + " (" + left + ")";
}

// X509_REQ_get_extensions hands the caller a stack it owns, so the elements are freed along with
// the stack.
struct ExtensionStackFree {
    void operator()(STACK_OF(X509_EXTENSION) * extensions) const {
        sk_X509_EXTENSION_pop_free(extensions, X509_EXTENSION_free);
    }
};

}  // namespace

void DescribeCertificate(InspectionItem& item, X509* certificate) {
    AddField(item, "Subject", NameToString(X509_get_subject_name(certificate)));
    AddField(item, "Issuer", NameToString(X509_get_issuer_name(certificate)));
    AddField(item, "Serial number", SerialText(X509_get0_serialNumber(certificate)));
    // X.509 counts versions from zero: a stored 2 is shown as "v3".
    AddField(item, "Version", std::string("v").append(std::to_string(X509_get_version(certificate) + 1)));
    AddField(item, "Valid from", FormatAsn1Time(X509_get0_notBefore(certificate)));
    AddField(item, "Valid until", ValidUntil(X509_get0_notAfter(certificate)));
    AddField(item, "Public key", KeyDescription(X509_get0_pubkey(certificate)));
    AddField(item, "Signature algorithm", SignatureAlgorithm(X509_get_signature_nid(certificate)));
    AddField(item, "SHA-256 fingerprint", Fingerprint(certificate, EVP_sha256()));
    AddField(item, "SHA-1 fingerprint", Fingerprint(certificate, EVP_sha1()));
    const int count = X509_get_ext_count(certificate);
    for (int i = 0; i < count; ++i) {
        // The pointer is borrowed from the certificate and must not be freed.
        X509_EXTENSION* extension = X509_get_ext(certificate, i);
        AddField(item, ExtensionLabel(extension), ExtensionValue(extension));
    }
    ERR_clear_error();
}

void DescribeCsr(InspectionItem& item, X509_REQ* request) {
    EVP_PKEY* key = X509_REQ_get0_pubkey(request);
    AddField(item, "Subject", NameToString(X509_REQ_get_subject_name(request)));
    AddField(item, "Public key", KeyDescription(key));
    AddField(item, "Signature algorithm", SignatureAlgorithm(X509_REQ_get_signature_nid(request)));
    const std::unique_ptr<STACK_OF(X509_EXTENSION), ExtensionStackFree> extensions(X509_REQ_get_extensions(request));
    const int requested = extensions ? sk_X509_EXTENSION_num(extensions.get()) : 0;
    for (int i = 0; i < requested; ++i) {
        X509_EXTENSION* extension = sk_X509_EXTENSION_value(extensions.get(), i);
        AddField(item, "Requested: " + ExtensionLabel(extension), ExtensionValue(extension));
    }
    ERR_clear_error();
    // X509_REQ_verify can also return a negative value on an error, so only 1 counts as valid. A
    // request whose key cannot be decoded is reported as having an invalid signature.
    const bool signatureValid = key != nullptr && X509_REQ_verify(request, key) == 1;
    ERR_clear_error();
    AddField(item, "Signature", signatureValid ? "valid" : "INVALID");

    if (signatureValid) {
        AddCheck(item, "Signature", "pass",
                 "made with the private key of the public key above - the requester holds that key", "");
    } else {
        AddCheck(item, "Signature", "fail", "the request's signature does not verify",
                 "The CSR is damaged, or wasn't made with its own key. Make a new CSR on the device.");
    }
    if (key != nullptr) {
        CheckKeyStrength(item, key);
    }
    if (X509_NAME_entry_count(X509_REQ_get_subject_name(request)) > 0) {
        AddCheck(item, "Subject", "pass", "the certificate will carry this subject", "");
    } else {
        AddCheck(item, "Subject", "fail", "the subject is empty",
                 "Give the CSR a subject, e.g. CN=<device name>, so the hub's log can name the device.");
    }
    if (requested > 0) {
        AddCheck(item, "Requested extensions", "info",
                 "the hub's CA ignores these: a device certificate gets 825 days, digitalSignature, EKU clientAuth "
                 "(plus serverAuth on a CARI hub/ port)",
                 "");
    }
}

void InspectPrivateKey(InspectionItems& items, EVP_PKEY* key, std::string_view label) {
    InspectionItem item;
    item.kind = "private-key";
    item.label = std::string(label);
    AddField(item, "Key", KeyDescription(key));
    AddCheck(item, "Private", "warn", "this is a private key: anyone who has it can pose as its device",
             "Keep it on its device. The hub didn't store it - but don't upload a production key to any tool.");
    CheckKeyStrength(item, key);
    // The item takes a reference of its own, so the caller still has to free its key. If the count
    // cannot be raised, the item keeps its fields and checks but no key, and CheckKeyMatch passes
    // over it.
    if (key != nullptr && EVP_PKEY_up_ref(key) == 1) {
        item.key.reset(key);
    }
    items.push_back(std::move(item));
}

// A null key gets type EVP_PKEY_NONE and 0 bits and so fails. Each type has its own limit: a
// 256-bit EC key passes, a 1024-bit RSA key fails, and other types such as Ed25519 fail whatever
// their size.
void CheckKeyStrength(InspectionItem& item, EVP_PKEY* key) {
    const int type = key != nullptr ? EVP_PKEY_get_base_id(key) : EVP_PKEY_NONE;
    const int bits = key != nullptr ? EVP_PKEY_get_bits(key) : 0;
    const bool strong = (type == EVP_PKEY_EC && bits >= 256) || (type == EVP_PKEY_RSA && bits >= 2048);
    if (strong) {
        AddCheck(item, "Key strength", "pass", KeyDescription(key), "");
    } else {
        AddCheck(item, "Key strength", "fail", KeyDescription(key) + " is too weak or not supported for BACnet/SC",
                 "Make a new key: ECDSA P-256 (recommended) or RSA 2048-bit or stronger, and a new CSR for it.");
    }
}

std::string KeyDescription(EVP_PKEY* key) {
    if (key == nullptr) {
        return "?";
    }
    const std::string bits = std::to_string(EVP_PKEY_get_bits(key));
    const int type = EVP_PKEY_get_base_id(key);
    if (type == EVP_PKEY_EC) {
        char group[64] = {};
        std::size_t length = 0;
        // If OpenSSL gives no group name, or one too long for the buffer, the name stays empty and
        // the description still shows the size.
        if (EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof group, &length) != 1) {
            group[0] = '\0';
        }
        ERR_clear_error();
        const std::string groupName = group;
        // A curve without a NIST name here shows its OpenSSL name twice, for example "ECDSA
        // brainpoolP256r1 (brainpoolP256r1, 256-bit)".
        const std::string curve = groupName == "prime256v1"  ? "P-256"
                                  : groupName == "secp384r1" ? "P-384"
                                  : groupName == "secp521r1" ? "P-521"
                                                             : groupName;
        return "ECDSA " + curve + " (" + groupName + ", " + bits + "-bit)";
    }
    if (type == EVP_PKEY_RSA) {
        return "RSA " + bits + "-bit";
    }
    const char* name = EVP_PKEY_get0_type_name(key);
    return std::string(name != nullptr ? name : "?") + " " + bits + "-bit";
}

std::string ExtensionLabel(X509_EXTENSION* extension) {
    const ASN1_OBJECT* object = X509_EXTENSION_get_object(extension);
    const int nid = OBJ_obj2nid(object);
    const char* longName = nid != NID_undef ? OBJ_nid2ln(nid) : nullptr;
    char dotted[80] = {};
    if (OBJ_obj2txt(dotted, sizeof dotted, object, 1) < 0) {
        dotted[0] = '\0';
    }
    ERR_clear_error();
    std::string label = std::string(longName != nullptr ? longName : "Extension") + " (" + dotted + ")";
    if (X509_EXTENSION_get_critical(extension) == 1) {
        label += ", critical";
    }
    return label;
}

std::string ExtensionValue(X509_EXTENSION* extension) {
    // MemBioToString frees the BIO on the success path; the BIO_free further down covers the
    // failure path, where the pointer may be null.
    BIO* bio = BIO_new(BIO_s_mem());
    if (bio != nullptr && X509V3_EXT_print(bio, extension, 0, 0) == 1) {
        std::string text = MemBioToString(bio);
        for (char& c : text) {
            if (c == '\n') {
                c = ' ';
            }
        }
        // When nothing but spaces is left, find_last_not_of gives npos, npos + 1 wraps to 0 and
        // the whole text is erased.
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    BIO_free(bio);
    ERR_clear_error();
    // With flags 0, X509V3_EXT_print fails for an extension it has no printer for or cannot
    // decode, so the bytes of the value are shown as they are.
    const ASN1_OCTET_STRING* data = X509_EXTENSION_get_data(extension);
    const std::string_view content = data != nullptr
                                         ? std::string_view(reinterpret_cast<const char*>(ASN1_STRING_get0_data(data)),
                                                            static_cast<std::size_t>(ASN1_STRING_length(data)))
                                         : std::string_view();
    return "(raw) " + HexBytes(content, "");
}

// The digest covers the whole certificate, signature included, so a renewed certificate has a new
// fingerprint even when it keeps its key.
std::string Fingerprint(X509* certificate, const EVP_MD* digest) {
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (certificate == nullptr || X509_digest(certificate, digest, bytes, &length) != 1) {
        ERR_clear_error();
        return "";
    }
    return HexBytes(std::string_view(reinterpret_cast<const char*>(bytes), length), ":");
}

std::string HexBytes(std::string_view bytes, std::string_view separator) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * (2 + separator.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) {
            text += separator;
        }
        // Without the cast a byte of 0x80 or more could be a negative char and index before the
        // table. The bytes 0x0A 0xFF with ":" give "0A:FF".
        const auto octet = static_cast<unsigned char>(bytes[i]);
        text += kDigits[octet >> 4];
        text += kDigits[octet & 0x0F];
    }
    return text;
}

std::string FormatAsn1Time(const ASN1_TIME* time) {
    std::tm parts{};
    // ASN1_TIME_to_tm takes a null time as the current time, so the null test keeps a missing date
    // from being shown as now.
    if (time == nullptr || ASN1_TIME_to_tm(time, &parts) != 1) {
        ERR_clear_error();
        return "?";
    }
    char text[40];
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts) == 0) {
        return "?";
    }
    return text;
}

std::string NameToString(const X509_NAME* name) {
    return CertTool::NameText(name);
}

std::string MemBioToString(BIO* bio) {
    char* data = nullptr;
    // The data pointer leads into the BIO's own buffer, so the text is copied before the BIO is
    // freed. The caller must not use or free the BIO afterwards; a null BIO gives an empty string.
    const long length = bio != nullptr ? BIO_get_mem_data(bio, &data) : 0;
    std::string text = length > 0 ? std::string(data, static_cast<std::size_t>(length)) : std::string();
    BIO_free(bio);
    return text;
}

int DaysUntil(const ASN1_TIME* time, int* seconds) {
    int days = 0;
    int rest = 0;
    // A null start means now to ASN1_TIME_diff. A time that cannot be read leaves both parts 0,
    // which HasPassed takes as not passed.
    if (time == nullptr || ASN1_TIME_diff(&days, &rest, nullptr, time) != 1) {
        days = 0;
        rest = 0;
        ERR_clear_error();
    }
    if (seconds != nullptr) {
        *seconds = rest;
    }
    return days;
}

bool HasPassed(const ASN1_TIME* time) {
    int seconds = 0;
    const int days = DaysUntil(time, &seconds);
    // The seconds decide within the last day: 3 hours ago is 0 days and -10800 seconds, which the
    // days alone would not show as past.
    return days < 0 || (days == 0 && seconds < 0);
}

}  // namespace ZyrSc::CertInspect
