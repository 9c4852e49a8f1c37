#include "hub/certs/CertInspector.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/pkcs7.h>
#include <openssl/provider.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "hub/certs/CertDescription.h"
#include "hub/certs/CsrGeneration.h"

namespace ZyrSc::CertInspect {
namespace {

const unsigned char* Octets(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

// Parses one object from the start of `der` with an OpenSSL d2i function;
// bytes after it are ignored.
template <class T, T* (*Decode)(T**, const unsigned char**, long)>
OpenSslPtr<T> FromDer(std::string_view der) {
    if (der.empty() || der.size() > LONG_MAX) {
        return nullptr;
    }
    const unsigned char* cursor = Octets(der);
    return OpenSslPtr<T>(Decode(nullptr, &cursor, static_cast<long>(der.size())));
}

OpenSslPtr<EVP_PKEY> PrivateKeyFromDer(std::string_view der) {
    if (der.empty() || der.size() > LONG_MAX) {
        return nullptr;
    }
    const unsigned char* cursor = Octets(der);
    return OpenSslPtr<EVP_PKEY>(d2i_AutoPrivateKey(nullptr, &cursor, static_cast<long>(der.size())));
}

std::string DerOf(X509* certificate) {
    unsigned char* der = nullptr;
    const int length = i2d_X509(certificate, &der);
    std::string bytes =
        length > 0 ? std::string(reinterpret_cast<const char*>(der), static_cast<std::size_t>(length)) : std::string();
    OPENSSL_free(der);
    return bytes;
}

InspectionItem& Append(InspectionItems& items, std::string_view kind, std::string_view label) {
    InspectionItem item;
    item.kind = std::string(kind);
    item.label = std::string(label);
    items.push_back(std::move(item));
    return items.back();
}

void AppendCutShort(InspectionItems& items, std::string_view label) {
    AddCheck(Append(items, "unknown", label), "Objects", "warn",
             "only the first " + std::to_string(kMaxObjectsPerFile) + " objects of the file were inspected",
             "Split the file: put each certificate, request or key in a file of its own.");
}

// ---- PKCS#12 key-derivation bounds ------------------------------------------

bool IterationsWithin(const ASN1_INTEGER* iterations) {
    // A missing count means one round.
    return iterations == nullptr ||
           (ASN1_INTEGER_get(iterations) > 0 && ASN1_INTEGER_get(iterations) <= kMaxPkcs12Iterations);
}

template <class T, T* (*Decode)(T**, const unsigned char**, long), void (*Free)(T*)>
std::unique_ptr<T, void (*)(T*)> SequenceParameter(const X509_ALGOR* algorithm) {
    int type = 0;
    const void* value = nullptr;
    X509_ALGOR_get0(nullptr, &type, &value, algorithm);
    T* decoded = nullptr;
    if (type == V_ASN1_SEQUENCE && value != nullptr) {
        const auto* sequence = static_cast<const ASN1_STRING*>(value);
        const unsigned char* cursor = ASN1_STRING_get0_data(sequence);
        decoded = Decode(nullptr, &cursor, ASN1_STRING_length(sequence));
    }
    return std::unique_ptr<T, void (*)(T*)>(decoded, Free);
}

// True when deriving the key of a password-based encryption algorithm costs
// no more than the bound: PBES2 with PBKDF2, or a PKCS#5 v1 / PKCS#12 scheme.
bool PbeWithinBound(const X509_ALGOR* algorithm) {
    if (algorithm == nullptr) {
        return false;
    }
    const ASN1_OBJECT* object = nullptr;
    X509_ALGOR_get0(&object, nullptr, nullptr, algorithm);
    if (OBJ_obj2nid(object) == NID_pbes2) {
        const auto pbes2 = SequenceParameter<PBE2PARAM, d2i_PBE2PARAM, PBE2PARAM_free>(algorithm);
        if (!pbes2 || pbes2->keyfunc == nullptr) {
            return false;
        }
        const ASN1_OBJECT* kdf = nullptr;
        X509_ALGOR_get0(&kdf, nullptr, nullptr, pbes2->keyfunc);
        if (OBJ_obj2nid(kdf) != NID_id_pbkdf2) {
            return false;
        }
        const auto pbkdf2 = SequenceParameter<PBKDF2PARAM, d2i_PBKDF2PARAM, PBKDF2PARAM_free>(pbes2->keyfunc);
        return pbkdf2 && IterationsWithin(pbkdf2->iter);
    }
    const auto pbe = SequenceParameter<PBEPARAM, d2i_PBEPARAM, PBEPARAM_free>(algorithm);
    return pbe && IterationsWithin(pbe->iter);
}

struct BagStackFree {
    void operator()(STACK_OF(PKCS12_SAFEBAG) * bags) const { sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free); }
};
struct Pkcs7StackFree {
    void operator()(STACK_OF(PKCS7) * safes) const { sk_PKCS7_pop_free(safes, PKCS7_free); }
};
using BagList = std::unique_ptr<STACK_OF(PKCS12_SAFEBAG), BagStackFree>;

bool BagsWithinBound(const STACK_OF(PKCS12_SAFEBAG) * bags, std::size_t& seen, int depth) {
    const int count = sk_PKCS12_SAFEBAG_num(bags);
    for (int i = 0; i < count; ++i) {
        if (++seen > kMaxObjectsPerFile || depth > 4) {
            return false;
        }
        const PKCS12_SAFEBAG* bag = sk_PKCS12_SAFEBAG_value(bags, i);
        const int nid = PKCS12_SAFEBAG_get_nid(bag);
        if (nid == NID_pkcs8ShroudedKeyBag) {
            const X509_ALGOR* algorithm = nullptr;
            X509_SIG_get0(PKCS12_SAFEBAG_get0_pkcs8(bag), &algorithm, nullptr);
            if (!PbeWithinBound(algorithm)) {
                return false;
            }
        } else if (nid == NID_safeContentsBag && !BagsWithinBound(PKCS12_SAFEBAG_get0_safes(bag), seen, depth + 1)) {
            return false;
        }
    }
    return true;
}

// True when no key derivation the file can ask of an empty-password opening
// exceeds the bound: its MAC, each encrypted safe and each shrouded key bag,
// the latter found by decrypting the safes whose own count was checked.
bool Pkcs12WithinBound(PKCS12* pkcs12) {
    const ASN1_INTEGER* macIterations = nullptr;
    PKCS12_get0_mac(nullptr, nullptr, nullptr, &macIterations, pkcs12);
    if (!IterationsWithin(macIterations)) {
        return false;
    }
    const std::unique_ptr<STACK_OF(PKCS7), Pkcs7StackFree> safes(PKCS12_unpack_authsafes(pkcs12));
    if (!safes) {
        return true;  // nothing to derive keys for; opening fails on its own
    }
    std::size_t seen = 0;
    const int count = sk_PKCS7_num(safes.get());
    for (int i = 0; i < count; ++i) {
        if (++seen > kMaxObjectsPerFile) {
            return false;
        }
        PKCS7* safe = sk_PKCS7_value(safes.get(), i);
        BagList bags;
        const int nid = OBJ_obj2nid(safe->type);
        if (nid == NID_pkcs7_data) {
            bags.reset(PKCS12_unpack_p7data(safe));
        } else if (nid == NID_pkcs7_encrypted) {
            if (safe->d.encrypted == nullptr || safe->d.encrypted->enc_data == nullptr ||
                !PbeWithinBound(safe->d.encrypted->enc_data->algorithm)) {
                return false;
            }
            bags.reset(PKCS12_unpack_p7encdata(safe, "", 0));
            if (!bags) {
                bags.reset(PKCS12_unpack_p7encdata(safe, nullptr, 0));
            }
        }
        if (bags && !BagsWithinBound(bags.get(), seen, 0)) {
            return false;
        }
    }
    return true;
}

// ---- PKCS#12 -------------------------------------------------------------------

struct CertificateStackFree {
    void operator()(STACK_OF(X509) * certificates) const { sk_X509_pop_free(certificates, X509_free); }
};

// Older exports (Windows before 2019, OpenSSL 1.x) encrypt the certificate
// bag with RC2-40 or 3DES, which only OpenSSL's legacy provider has: it is
// loaded once, beside the default provider, the first time a .pfx is read.
bool LegacyAlgorithmsLoaded() {
    // Kept for the process: the provider stays loaded until OpenSSL ends.
    static OSSL_PROVIDER* const legacy = OSSL_PROVIDER_try_load(nullptr, "legacy", 1);
    ERR_clear_error();
    return legacy != nullptr;
}

bool OpensWithEmptyPassword(PKCS12* pkcs12, EVP_PKEY** key, X509** certificate, STACK_OF(X509) * *chain) {
    return PKCS12_parse(pkcs12, "", key, certificate, chain) == 1 ||
           PKCS12_parse(pkcs12, nullptr, key, certificate, chain) == 1;
}

// An empty password that the file's MAC accepts (or a file without a MAC)
// is the right one: a file that still does not open fails for another reason.
bool EmptyPasswordIsRight(PKCS12* pkcs12) {
    const bool right = PKCS12_mac_present(pkcs12) == 0 || PKCS12_verify_mac(pkcs12, "", 0) == 1 ||
                       PKCS12_verify_mac(pkcs12, nullptr, 0) == 1;
    ERR_clear_error();
    return right;
}

void InspectPkcs12(InspectionItems& items, PKCS12* pkcs12, std::string_view label, InspectionBudget& budget) {
    const std::string base(label);
    const bool legacy = LegacyAlgorithmsLoaded();
    const bool withinBound = Pkcs12WithinBound(pkcs12);
    ERR_clear_error();
    EVP_PKEY* rawKey = nullptr;
    X509* rawCertificate = nullptr;
    STACK_OF(X509)* rawChain = nullptr;
    const bool opened = withinBound && OpensWithEmptyPassword(pkcs12, &rawKey, &rawCertificate, &rawChain);
    const std::string reason = opened ? std::string() : CertTool::OpenSslErrorText();
    const OpenSslPtr<EVP_PKEY> key(rawKey);
    const OpenSslPtr<X509> certificate(rawCertificate);
    const std::unique_ptr<STACK_OF(X509), CertificateStackFree> chain(rawChain);
    ERR_clear_error();

    InspectionItem& item = Append(items, "pkcs12", base + " (PKCS#12 / .pfx)");
    if (!withinBound) {
        AddCheck(item, "Opens with an empty password", "fail",
                 "its key derivation asks for more than " + std::to_string(kMaxPkcs12Iterations) +
                     " rounds (or a scheme the inspector does not run), so it was not opened",
                 "Export the certificate and key as PEM instead.");
        return;
    }
    if (!opened && EmptyPasswordIsRight(pkcs12)) {
        AddCheck(item, "Opens with an empty password", "fail",
                 std::string("its password is empty, but it could not be read") + reason +
                     (legacy ? "" : "; this build of the hub has no legacy algorithms (RC2, 3DES) for older exports"),
                 "Export it again with AES-256 encryption (Windows: AES256-SHA256; OpenSSL 3: openssl pkcs12 "
                 "-export without -legacy), or export the certificate and key as PEM.");
        return;
    }
    if (!opened) {
        AddCheck(item, "Opens with an empty password", "fail", "it needs a password",
                 "The inspector only opens .pfx files with an empty password. Export the certificate and key as PEM "
                 "instead.");
        return;
    }
    AddCheck(item, "Opens with an empty password", "pass", "YABE and the hub's own .pfx files use an empty password",
             "");
    if (certificate) {
        if (!budget.Take()) {
            return;
        }
        InspectPemBlock(items, "CERTIFICATE", DerOf(certificate.get()), base + ": certificate");
    }
    const int chainCount = chain ? sk_X509_num(chain.get()) : 0;
    for (int i = 0; i < chainCount; ++i) {
        if (static_cast<std::size_t>(i) >= kMaxObjectsPerFile) {
            AppendCutShort(items, base);
            break;
        }
        if (!budget.Take()) {
            return;
        }
        InspectPemBlock(items, "CERTIFICATE", DerOf(sk_X509_value(chain.get(), i)),
                        base + ": chain certificate " + std::to_string(i + 1));
    }
    if (key && budget.Take()) {
        InspectPrivateKey(items, key.get(), base + ": private key");
    }
    ERR_clear_error();
}

void InspectCrl(InspectionItems& items, std::string_view der, std::string_view label) {
    InspectionItem& item = Append(items, "crl", label);
    const auto crl = FromDer<X509_CRL, d2i_X509_CRL>(der);
    ERR_clear_error();
    if (!crl) {
        return;
    }
    const ASN1_TIME* nextUpdate = X509_CRL_get0_nextUpdate(crl.get());
    const STACK_OF(X509_REVOKED)* revoked = X509_CRL_get_REVOKED(crl.get());
    AddField(item, "Issuer", NameToString(X509_CRL_get_issuer(crl.get())));
    AddField(item, "Last update", FormatAsn1Time(X509_CRL_get0_lastUpdate(crl.get())));
    AddField(item, "Next update", FormatAsn1Time(nextUpdate));
    AddField(item, "Revoked certificates", std::to_string(revoked != nullptr ? sk_X509_REVOKED_num(revoked) : 0));
    if (nextUpdate == nullptr || !HasPassed(nextUpdate)) {
        AddCheck(item, "Current", "pass", "before its next-update date", "");
    } else {
        AddCheck(item, "Current", "fail", "past its next-update date",
                 "Publish a fresh CRL; while this one is installed the hub refuses every device from its issuer.");
    }
    ERR_clear_error();
}

}  // namespace

std::vector<PemBlock> SplitPemBlocks(std::string_view text, std::size_t limit) {
    std::vector<PemBlock> blocks;
    const OpenSslPtr<BIO> bio(text.size() <= INT_MAX ? BIO_new_mem_buf(text.data(), static_cast<int>(text.size()))
                                                     : nullptr);
    while (bio && blocks.size() < limit) {
        char* name = nullptr;
        char* header = nullptr;
        unsigned char* data = nullptr;
        long length = 0;
        if (PEM_read_bio(bio.get(), &name, &header, &data, &length) != 1) {
            break;
        }
        PemBlock block;
        block.type = name != nullptr ? name : "";
        const std::string_view headerText = header != nullptr ? header : "";
        if (headerText.size() >= 9 && headerText.find("ENCRYPTED") != std::string_view::npos) {
            block.type += " (ENCRYPTED)";
        }
        block.der.assign(reinterpret_cast<const char*>(data), length > 0 ? static_cast<std::size_t>(length) : 0);
        OPENSSL_free(name);
        OPENSSL_free(header);
        OPENSSL_free(data);
        blocks.push_back(std::move(block));
    }
    ERR_clear_error();
    return blocks;
}

void InspectPemBlock(InspectionItems& items, std::string_view type, std::string_view der, std::string_view label) {
    if (type == "CERTIFICATE" || type == "TRUSTED CERTIFICATE") {
        auto certificate = FromDer<X509, d2i_X509>(der);
        ERR_clear_error();
        if (!certificate) {
            AddCheck(Append(items, "unknown", label), "Parses", "fail", "a CERTIFICATE block that OpenSSL can't read",
                     "The file is damaged.");
            return;
        }
        InspectionItem& item = Append(items, "certificate", label);
        DescribeCertificate(item, certificate.get());
        item.certificate = std::move(certificate);
    } else if (type == "CERTIFICATE REQUEST" || type == "NEW CERTIFICATE REQUEST") {
        auto request = FromDer<X509_REQ, d2i_X509_REQ>(der);
        ERR_clear_error();
        if (!request) {
            AddCheck(Append(items, "unknown", label), "Parses", "fail",
                     "a CERTIFICATE REQUEST block that OpenSSL can't read", "The file is damaged.");
            return;
        }
        InspectionItem& item = Append(items, "csr", label);
        DescribeCsr(item, request.get());
        item.request = std::move(request);
    } else if (type == "ENCRYPTED PRIVATE KEY" || type.find("(ENCRYPTED)") != std::string_view::npos) {
        InspectionItem& item = Append(items, "encrypted-private-key", label);
        AddField(item, "Key", "encrypted (password-protected) - its contents can't be shown without the password");
        AddCheck(item, "Readable", "info", "a password-protected private key",
                 "The hub can use one: it asks for the password at start-up on the console (3 tries), or reads "
                 "sc-key-password from its "
                 "config file.");
    } else if (type.find("PRIVATE KEY") != std::string_view::npos) {
        const auto key = PrivateKeyFromDer(der);
        ERR_clear_error();
        if (!key) {
            AddCheck(Append(items, "unknown", label), "Parses", "fail",
                     "a " + std::string(type) + " block that OpenSSL can't read", "The file is damaged.");
            return;
        }
        InspectPrivateKey(items, key.get(), label);
    } else if (type == "X509 CRL") {
        InspectCrl(items, der, label);
    } else {
        InspectionItem& item = Append(items, "unknown", label);
        AddField(item, "PEM block", type);
        AddCheck(item, "Recognised", "info",
                 "a \"" + std::string(type) + "\" block - not a certificate, CSR, key or CRL", "");
    }
    ERR_clear_error();
}

void InspectFile(InspectionItems& items, std::string_view data, std::string_view label, InspectionBudget& budget) {
    if (!budget.Take()) {
        return;
    }
    const std::string base(label);
    if (data.find("-----BEGIN") != std::string_view::npos) {
        // One block more than may be read, so that a cut is seen.
        const std::vector<PemBlock> blocks = SplitPemBlocks(data, std::min(kMaxObjectsPerFile, budget.Left() + 1) + 1);
        if (blocks.empty()) {
            AddCheck(Append(items, "unknown", label), "Parses", "fail",
                     "it has a -----BEGIN line but no PEM block OpenSSL can read",
                     "The file is damaged or was edited - get a fresh copy.");
            return;
        }
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (i == kMaxObjectsPerFile) {
                AppendCutShort(items, label);
                break;
            }
            if (i > 0 && !budget.Take()) {
                break;
            }
            const std::string blockLabel =
                blocks.size() == 1 ? base : base + " (block " + std::to_string(i + 1) + ": " + blocks[i].type + ")";
            InspectPemBlock(items, blocks[i].type, blocks[i].der, blockLabel);
        }
        return;
    }
    if (FromDer<X509, d2i_X509>(data)) {
        ERR_clear_error();
        InspectPemBlock(items, "CERTIFICATE", data, base + " (DER)");
        return;
    }
    if (FromDer<X509_REQ, d2i_X509_REQ>(data)) {
        ERR_clear_error();
        InspectPemBlock(items, "CERTIFICATE REQUEST", data, base + " (DER)");
        return;
    }
    if (const auto pkcs12 = FromDer<PKCS12, d2i_PKCS12>(data)) {
        ERR_clear_error();
        InspectPkcs12(items, pkcs12.get(), label, budget);
        return;
    }
    if (const auto key = PrivateKeyFromDer(data)) {
        ERR_clear_error();
        InspectPrivateKey(items, key.get(), base + " (DER)");
        return;
    }
    ERR_clear_error();
    std::string detail = "not a certificate, CSR, private key, .pfx or CARI zip";
    if (data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0xFF &&
        static_cast<unsigned char>(data[1]) == 0xFE) {
        detail += " (it looks like UTF-16 text - save it as UTF-8 or ANSI)";
    }
    detail += " (" + std::to_string(data.size()) + " bytes)";
    AddCheck(
        Append(items, "unknown", label), "Recognised", "fail", detail,
        "Certificates and CSRs are PEM (text starting with -----BEGIN) or DER (binary). A CARI file is a .zip with "
        "a cert1/ folder.");
}

}  // namespace ZyrSc::CertInspect
