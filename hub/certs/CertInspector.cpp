/*
 * Turns the bytes of one file into inspection items, each with fields and pass, warn, fail or info
 * checks. InspectFile looks for PEM text first and otherwise tries the bytes as a DER certificate,
 * request, PKCS#12 file and private key, in that order. Whatever is found as a certificate or
 * request goes through InspectPemBlock, so it is described alike whether it came from PEM, DER or
 * a .pfx. PKCS#12 files take a longer path: their cost is summed, then the MAC is tried, then
 * safes and bags are walked. One InspectionBudget is shared along the way and is asked before each
 * object and key derivation.
 */
#include "hub/certs/CertInspector.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/pkcs7.h>
#include <openssl/provider.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "hub/certs/CertDescription.h"
#include "hub/certs/CsrGeneration.h"

namespace ZyrSc::CertInspect {
namespace {

// OpenSSL wants unsigned bytes. This is a cast and not a copy, so the pointer is good only while
// the viewed bytes live.
const unsigned char* Octets(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

// Parses one object from the start of `der` with an OpenSSL d2i function;
// bytes after it are ignored.
template <class T, T* (*Decode)(T**, const unsigned char**, long)>
OpenSslPtr<T> FromDer(std::string_view der) {
    // The d2i functions take their length as a long, so a larger size would be mangled by the cast
    // below. Too large, empty and undecodable input all come back as null.
    if (der.empty() || der.size() > LONG_MAX) {
        return nullptr;
    }
    // d2i moves the pointer it is given past the object it read, hence a local cursor.
    const unsigned char* cursor = Octets(der);
    return OpenSslPtr<T>(Decode(nullptr, &cursor, static_cast<long>(der.size())));
}

// d2i_AutoPrivateKey works out the key type from the ASN.1 structure, so RSA, EC and PKCS#8 bodies
// can come in without their PEM type.
OpenSslPtr<EVP_PKEY> PrivateKeyFromDer(std::string_view der) {
    if (der.empty() || der.size() > LONG_MAX) {
        return nullptr;
    }
    const unsigned char* cursor = Octets(der);
    return OpenSslPtr<EVP_PKEY>(d2i_AutoPrivateKey(nullptr, &cursor, static_cast<long>(der.size())));
}

std::string DerOf(X509* certificate) {
    // With a null output pointer i2d_X509 allocates the buffer itself, and it must be released
    // with OPENSSL_free after the copy. On failure the length is not positive and the result is an
    // empty string, which FromDer later turns into null.
    unsigned char* der = nullptr;
    const int length = i2d_X509(certificate, &der);
    std::string bytes =
        length > 0 ? std::string(reinterpret_cast<const char*>(der), static_cast<std::size_t>(length)) : std::string();
    OPENSSL_free(der);
    return bytes;
}

// The reference is to the element inside `items`. Treat it as good only until the next Append,
// since a growing list may move its elements; the callers here finish with it first.
InspectionItem& Append(InspectionItems& items, std::string_view kind, std::string_view label) {
    InspectionItem item;
    item.kind = std::string(kind);
    item.label = std::string(label);
    items.push_back(std::move(item));
    return items.back();
}

// The notice is an item of its own, so it stands after the objects that were read instead of being
// attached to one of them. Callers leave their loop after adding it.
void AppendCutShort(InspectionItems& items, std::string_view label) {
    AddCheck(Append(items, "unknown", label), "Objects", "warn",
             "only the first " + std::to_string(kMaxObjectsPerFile) + " objects of the file were inspected",
             "Split the file: put each certificate, request or key in a file of its own.");
}

// ---- PKCS#12 -------------------------------------------------------------------
//
// A .pfx file is opened the way OpenSSL's PKCS12_parse opens it under an
// empty password (the MAC checked first, the first key taken, the
// certificate that matches it picked out), but walked here, so that each
// key derivation (the MAC, each encrypted safe, the key's shrouded bag) is
// charged to the budget before it runs.

struct BagStackFree {
    // pop_free releases the bags as well as the stack; freeing just the stack would leak its
    // elements.
    void operator()(STACK_OF(PKCS12_SAFEBAG) * bags) const { sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free); }
};
struct Pkcs7StackFree {
    void operator()(STACK_OF(PKCS7) * safes) const { sk_PKCS7_pop_free(safes, PKCS7_free); }
};
using BagList = std::unique_ptr<STACK_OF(PKCS12_SAFEBAG), BagStackFree>;
using SafeList = std::unique_ptr<STACK_OF(PKCS7), Pkcs7StackFree>;

// Nested safe-contents bags deeper than this are not read.
constexpr int kMaxBagDepth = 4;

// The rounds of a derivation: a missing count means one round; 0 for a
// count beyond the bound.
std::uint64_t Rounds(const ASN1_INTEGER* iterations) {
    // An absent count is valid in PKCS#12, where the field defaults to 1.
    if (iterations == nullptr) {
        return 1;
    }
    // ASN1_INTEGER_get gives -1 for a number that does not fit a long, so huge counts fall into
    // the same 0 as zero and negative ones. Callers must read 0 as "do not derive", not as "free".
    const long count = ASN1_INTEGER_get(iterations);
    return count > 0 && count <= kMaxPkcs12Iterations ? static_cast<std::uint64_t>(count) : 0;
}

// Decodes the parameters of an algorithm identifier into the structure that `Decode` knows. The
// caller owns the result; it is null when the parameters are absent, are not a SEQUENCE or do not
// decode.
template <class T, T* (*Decode)(T**, const unsigned char**, long), void (*Free)(T*)>
std::unique_ptr<T, void (*)(T*)> SequenceParameter(const X509_ALGOR* algorithm) {
    int type = 0;
    const void* value = nullptr;
    X509_ALGOR_get0(nullptr, &type, &value, algorithm);
    T* decoded = nullptr;
    // What `value` points to depends on `type`. Only after this test may it be read as an
    // ASN1_STRING, whose content is the DER of the sequence.
    if (type == V_ASN1_SEQUENCE && value != nullptr) {
        const auto* sequence = static_cast<const ASN1_STRING*>(value);
        const unsigned char* cursor = ASN1_STRING_get0_data(sequence);
        decoded = Decode(nullptr, &cursor, ASN1_STRING_length(sequence));
    }
    return std::unique_ptr<T, void (*)(T*)>(decoded, Free);
}

// The rounds a password-based encryption algorithm derives its key with
// (PBES2 with PBKDF2, or a PKCS#5 v1 / PKCS#12 scheme); 0 for a count
// beyond the bound or a scheme the inspector does not run.
std::uint64_t PbeRounds(const X509_ALGOR* algorithm) {
    if (algorithm == nullptr) {
        return 0;
    }
    const ASN1_OBJECT* object = nullptr;
    X509_ALGOR_get0(&object, nullptr, nullptr, algorithm);
    // PBES2 nests its algorithms: the outer parameters name a key derivation, which has parameters
    // of its own. For PBKDF2 with 2048 iterations the path is pbes2->keyfunc, then pbkdf2->iter,
    // then Rounds, giving 2048 if that is within the bound. Another derivation, such as scrypt,
    // gives 0.
    if (OBJ_obj2nid(object) == NID_pbes2) {
        const auto pbes2 = SequenceParameter<PBE2PARAM, d2i_PBE2PARAM, PBE2PARAM_free>(algorithm);
        if (!pbes2 || pbes2->keyfunc == nullptr) {
            return 0;
        }
        const ASN1_OBJECT* kdf = nullptr;
        X509_ALGOR_get0(&kdf, nullptr, nullptr, pbes2->keyfunc);
        if (OBJ_obj2nid(kdf) != NID_id_pbkdf2) {
            return 0;
        }
        const auto pbkdf2 = SequenceParameter<PBKDF2PARAM, d2i_PBKDF2PARAM, PBKDF2PARAM_free>(pbes2->keyfunc);
        return pbkdf2 ? Rounds(pbkdf2->iter) : 0;
    }
    // The older schemes keep salt and iteration count directly in their parameters. An algorithm
    // whose parameters do not decode that way ends as 0 too.
    const auto pbe = SequenceParameter<PBEPARAM, d2i_PBEPARAM, PBEPARAM_free>(algorithm);
    return pbe ? Rounds(pbe->iter) : 0;
}

// The algorithm of an encrypted safe; null when it has none.
const X509_ALGOR* SafeAlgorithm(const PKCS7* safe) {
    // `d` is a union, so this may be called only for a safe whose type is NID_pkcs7_encrypted;
    // both callers test that first. PbeRounds accepts the null.
    return safe->d.encrypted != nullptr && safe->d.encrypted->enc_data != nullptr
               ? safe->d.encrypted->enc_data->algorithm
               : nullptr;
}

// Opened also means "carry on" between the helpers. Any other value ends the walk at once and is
// handed up unchanged to InspectPkcs12, which words it as a check.
enum class Pkcs12Outcome : std::uint8_t {
    Opened,         // the parts are out
    NeedsPassword,  // the MAC refuses the empty password in both its forms
    Unreadable,     // the empty password is right (or there is no MAC), yet a part could not be read
    Unbounded,      // a derivation beyond kMaxPkcs12Iterations, a scheme not run, too many parts
    CutShort,       // the budget refused a derivation, or the file before any
};

// What a .pfx file holds, taken out under the empty password.
struct Pkcs12Parts {
    // Null when the file holds no key; all its certificates then end up in `chain`.
    OpenSslPtr<EVP_PKEY> key;
    OpenSslPtr<X509> certificate;         // the key's, when the file holds it
    std::vector<OpenSslPtr<X509>> chain;  // the other certificates, in the file's order
    std::vector<OpenSslPtr<X509>> found;  // every certificate, before the key's is picked out
};

// The walk through the bags of one file: its password, once the MAC chose one.
struct Pkcs12Walk {
    // Budget and parts are borrowed from OpenPkcs12's caller. After an early return the parts may
    // be half filled, so they are used only when the outcome is Opened.
    InspectionBudget& budget;
    Pkcs12Parts& parts;
    // Null and "" are different passwords here: PKCS#12's own key derivation feeds "" in as a
    // two-byte terminator and null as nothing, so the derived keys differ.
    const char* password = nullptr;
    // One running total for the whole file and not per safe, so nesting or splitting bags does not
    // raise the limit. Two safes with three bags between them make 5.
    std::size_t seen = 0;  // safes and bags
};

// Takes the key out of a plain or a shrouded key bag. The plain one costs no derivation; the
// shrouded one is charged here, because its rounds become visible only once the safe around it has
// been unpacked.
Pkcs12Outcome TakeKey(Pkcs12Walk& walk, const PKCS12_SAFEBAG* bag, int nid) {
    const PKCS8_PRIV_KEY_INFO* info = nullptr;
    std::unique_ptr<PKCS8_PRIV_KEY_INFO, void (*)(PKCS8_PRIV_KEY_INFO*)> decrypted(nullptr, PKCS8_PRIV_KEY_INFO_free);
    if (nid == NID_keyBag) {
        // Borrowed from the bag, whereas the decrypted form below is owned by `decrypted`. `info`
        // therefore never frees anything.
        info = PKCS12_SAFEBAG_get0_p8inf(bag);
    } else {
        const X509_ALGOR* algorithm = nullptr;
        X509_SIG_get0(PKCS12_SAFEBAG_get0_pkcs8(bag), &algorithm, nullptr);
        const std::uint64_t rounds = PbeRounds(algorithm);
        if (rounds == 0) {
            return Pkcs12Outcome::Unbounded;
        }
        if (!walk.budget.TakeDerivation(rounds)) {
            return Pkcs12Outcome::CutShort;
        }
        // The last argument is the password's length: -1 has OpenSSL measure the string, and 0
        // goes with the null password.
        decrypted.reset(PKCS12_decrypt_skey(bag, walk.password, walk.password != nullptr ? -1 : 0));
        info = decrypted.get();
    }
    // EVP_PKCS82PKEY builds a separate key, which stays valid after `decrypted` and the bags are
    // freed.
    walk.parts.key.reset(info != nullptr ? EVP_PKCS82PKEY(info) : nullptr);
    return walk.parts.key ? Pkcs12Outcome::Opened : Pkcs12Outcome::Unreadable;
}

// Walks one list of bags and calls itself for bags that contain further bags. Kinds it does not
// handle, and keys after the first, are passed over but still counted.
Pkcs12Outcome TakeBags(Pkcs12Walk& walk, const STACK_OF(PKCS12_SAFEBAG) * bags, int depth) {
    const int count = sk_PKCS12_SAFEBAG_num(bags);
    for (int i = 0; i < count; ++i) {
        // Tested before the bag is looked at. OpenPkcs12 starts at depth 0, so with kMaxBagDepth
        // at 4 the bags at depths 0 to 4 are read and the first one at depth 5 ends the walk as
        // Unbounded.
        if (++walk.seen > kMaxObjectsPerFile || depth > kMaxBagDepth) {
            return Pkcs12Outcome::Unbounded;
        }
        const PKCS12_SAFEBAG* bag = sk_PKCS12_SAFEBAG_value(bags, i);
        const int nid = PKCS12_SAFEBAG_get_nid(bag);
        Pkcs12Outcome outcome = Pkcs12Outcome::Opened;
        if ((nid == NID_keyBag || nid == NID_pkcs8ShroudedKeyBag) && !walk.parts.key) {
            // Only the first key is taken (and decrypted), as OpenSSL does.
            outcome = TakeKey(walk, bag, nid);
        } else if (nid == NID_certBag && PKCS12_SAFEBAG_get_bag_nid(bag) == NID_x509Certificate) {
            OpenSslPtr<X509> certificate(PKCS12_SAFEBAG_get1_cert(bag));
            // The outcome has to be settled before the move, which empties `certificate`. An
            // unreadable certificate does put a null into `found`, but the walk then ends and
            // PickCertificate is not reached.
            outcome = certificate ? Pkcs12Outcome::Opened : Pkcs12Outcome::Unreadable;
            walk.parts.found.push_back(std::move(certificate));
        } else if (nid == NID_safeContentsBag) {
            outcome = TakeBags(walk, PKCS12_SAFEBAG_get0_safes(bag), depth + 1);
        }
        if (outcome != Pkcs12Outcome::Opened) {
            return outcome;
        }
    }
    return Pkcs12Outcome::Opened;
}

// The certificate that matches the key becomes the certificate; the others
// are the chain.
void PickCertificate(Pkcs12Parts& parts) {
    // Sorts `found` by moving each entry out, keeping the file's order. With a key that fits B,
    // the list A, B, C gives certificate B and chain A, C. After the first match later ones are
    // not compared, so a second copy of B would join the chain.
    for (OpenSslPtr<X509>& certificate : parts.found) {
        // X509_check_private_key queues an error for each mismatch, which is normal here. The mark
        // lets just those errors be dropped.
        ERR_set_mark();
        const bool matches =
            parts.key && !parts.certificate && X509_check_private_key(certificate.get(), parts.key.get()) == 1;
        ERR_pop_to_mark();
        if (matches) {
            parts.certificate = std::move(certificate);
        } else {
            parts.chain.push_back(std::move(certificate));
        }
    }
    // The entries are null after the moves.
    parts.found.clear();
}

// The MAC under the empty text, then under no password: a MAC that takes
// one chooses the password for the rest.
Pkcs12Outcome ChoosePassword(PKCS12* pkcs12, std::uint64_t macRounds, Pkcs12Walk& walk) {
    // Each try derives a MAC key, so each is charged separately; at most two are needed, which is
    // the 2 * macRounds OpenPkcs12 reckons with. Both tries pass length 0 and OpenSSL tells them
    // apart by the pointer.
    for (const char* password : {"", static_cast<const char*>(nullptr)}) {
        if (!walk.budget.TakeDerivation(macRounds)) {
            return Pkcs12Outcome::CutShort;
        }
        if (PKCS12_verify_mac(pkcs12, password, 0) == 1) {
            walk.password = password;
            return Pkcs12Outcome::Opened;
        }
    }
    return Pkcs12Outcome::NeedsPassword;
}

// Works in three stages whose order matters: sum the known cost, choose the password by the MAC,
// then unpack safes and bags with it. Certificates are matched to the key only at the end.
Pkcs12Outcome OpenPkcs12(PKCS12* pkcs12, InspectionBudget& budget, Pkcs12Parts& parts) {
    const bool mac = PKCS12_mac_present(pkcs12) != 0;
    std::uint64_t macRounds = 0;
    if (mac) {
        const ASN1_INTEGER* iterations = nullptr;
        PKCS12_get0_mac(nullptr, nullptr, nullptr, &iterations, pkcs12);
        macRounds = Rounds(iterations);
        if (macRounds == 0) {
            return Pkcs12Outcome::Unbounded;
        }
    }
    // What can be known before any key is derived: two tries of the MAC and
    // each encrypted safe. A file that needs more than the budget holds is
    // refused before the first derivation.
    const SafeList safes(PKCS12_unpack_authsafes(pkcs12));
    // Failing to unpack the list of safes is not reported yet: the count is 0 and the MAC is still
    // tried below.
    const int count = safes ? sk_PKCS7_num(safes.get()) : 0;
    if (count > static_cast<int>(kMaxObjectsPerFile)) {
        return Pkcs12Outcome::Unbounded;
    }
    // With a MAC of 2048 rounds and two encrypted safes of 2048 each this comes to 4096 + 2048 +
    // 2048 = 8192. It is the worst case for these parts, since the second MAC try may not be
    // needed. Shrouded keys are missing from it and are charged in TakeKey.
    std::uint64_t known = 2 * macRounds;
    for (int i = 0; i < count; ++i) {
        const PKCS7* safe = sk_PKCS7_value(safes.get(), i);
        if (OBJ_obj2nid(safe->type) == NID_pkcs7_encrypted) {
            const std::uint64_t rounds = PbeRounds(SafeAlgorithm(safe));
            if (rounds == 0) {
                return Pkcs12Outcome::Unbounded;
            }
            known += rounds;
        }
    }
    // This compares the sum as a whole; the charges themselves are made one by one at the
    // TakeDerivation calls.
    if (!budget.Holds(known)) {
        budget.RefuseDerivations();
        return Pkcs12Outcome::CutShort;
    }

    Pkcs12Walk walk{budget, parts};
    // Without a MAC nothing can choose between the two empty forms, and the walk keeps the null
    // password.
    if (mac) {
        if (const Pkcs12Outcome chosen = ChoosePassword(pkcs12, macRounds, walk); chosen != Pkcs12Outcome::Opened) {
            return chosen;
        }
    }
    // Placed after the MAC so that a file with another password is reported as needing one and not
    // as unreadable.
    if (!safes) {
        return Pkcs12Outcome::Unreadable;
    }
    for (int i = 0; i < count; ++i) {
        // Safes count towards the same total as bags, including those skipped below.
        ++walk.seen;
        PKCS7* safe = sk_PKCS7_value(safes.get(), i);
        BagList bags;
        const int nid = OBJ_obj2nid(safe->type);
        if (nid == NID_pkcs7_data) {
            bags.reset(PKCS12_unpack_p7data(safe));
        } else if (nid == NID_pkcs7_encrypted) {
            // The rounds can't be 0 here: the first loop has already turned such a safe away as
            // Unbounded.
            if (!budget.TakeDerivation(PbeRounds(SafeAlgorithm(safe)))) {
                return Pkcs12Outcome::CutShort;
            }
            bags.reset(PKCS12_unpack_p7encdata(safe, walk.password, walk.password != nullptr ? -1 : 0));
        } else {
            continue;  // an enveloped safe: not read, as by OpenSSL
        }
        if (!bags) {
            return Pkcs12Outcome::Unreadable;
        }
        if (const Pkcs12Outcome taken = TakeBags(walk, bags.get(), 0); taken != Pkcs12Outcome::Opened) {
            return taken;
        }
    }
    // Has to wait for the last safe, because the key may lie in a later safe than its certificate.
    PickCertificate(parts);
    return Pkcs12Outcome::Opened;
}

// Older exports (Windows before 2019, OpenSSL 1.x) encrypt the certificate
// bag with RC2-40 or 3DES, which only OpenSSL's legacy provider has: it is
// loaded once, beside the default provider, the first time a .pfx is read.
bool LegacyAlgorithmsLoaded() {
    // Kept for the process: the provider stays loaded until OpenSSL ends.
    static OSSL_PROVIDER* const legacy = OSSL_PROVIDER_try_load(nullptr, "legacy", 1);
    // A failed load leaves errors behind. Cleared here, they can't show up as the reason
    // InspectPkcs12 gives for an unreadable file.
    ERR_clear_error();
    return legacy != nullptr;
}

// Reports one item on whether the file opens, then one inspection for each part taken out: the
// key's certificate, the chain, the key. The parts follow only when the outcome is Opened.
void InspectPkcs12(InspectionItems& items, PKCS12* pkcs12, std::string_view label, InspectionBudget& budget) {
    const std::string base(label);
    // Must come before OpenPkcs12, which may meet a safe encrypted with one of the older
    // algorithms.
    const bool legacy = LegacyAlgorithmsLoaded();
    Pkcs12Parts parts;
    const Pkcs12Outcome outcome = OpenPkcs12(pkcs12, budget, parts);
    // The text is read from OpenSSL's error queue, so it has to be taken before the next line
    // empties it.
    const std::string reason = outcome == Pkcs12Outcome::Unreadable ? CertTool::OpenSslErrorText() : std::string();
    ERR_clear_error();

    InspectionItem& item = Append(items, "pkcs12", base + " (PKCS#12 / .pfx)");
    switch (outcome) {
        case Pkcs12Outcome::Unbounded: {
            std::string detail = "its key derivation asks for more than ";
            detail.append(std::to_string(kMaxPkcs12Iterations))
                .append(" rounds (or a scheme the inspector does not run), so it was not opened");
            AddCheck(item, "Opens with an empty password", "fail", detail,
                     "Export the certificate and key as PEM instead.");
            return;
        }
        case Pkcs12Outcome::CutShort:
            AddCheck(item, "Opens with an empty password", "warn",
                     "not known: the inspection stopped before the file was opened (see the last item)",
                     "Export the certificate and key as PEM, or as a .pfx of one certificate part and one key.");
            return;
        case Pkcs12Outcome::Unreadable:
            AddCheck(
                item, "Opens with an empty password", "fail",
                std::string("its password is empty, but it could not be read") + reason +
                    (legacy ? "" : "; this build of the hub has no legacy algorithms (RC2, 3DES) for older exports"),
                "Export it again with AES-256 encryption (Windows: AES256-SHA256; OpenSSL 3: openssl pkcs12 "
                "-export without -legacy), or export the certificate and key as PEM.");
            return;
        case Pkcs12Outcome::NeedsPassword:
            AddCheck(item, "Opens with an empty password", "fail", "it needs a password",
                     "The inspector only opens .pfx files with an empty password. Export the certificate and key as "
                     "PEM instead.");
            return;
        case Pkcs12Outcome::Opened:
            break;
    }
    AddCheck(item, "Opens with an empty password", "pass", "YABE and the hub's own .pfx files use an empty password",
             "");
    // Encoded to DER again so that InspectPemBlock can parse and describe it like a certificate
    // from a PEM file. Each part costs one Take, and a refusal leaves out the parts after it.
    if (parts.certificate) {
        if (!budget.Take()) {
            return;
        }
        InspectPemBlock(items, "CERTIFICATE", DerOf(parts.certificate.get()), base + ": certificate");
    }
    for (std::size_t i = 0; i < parts.chain.size(); ++i) {
        if (i >= kMaxObjectsPerFile) {
            AppendCutShort(items, base);
            break;
        }
        if (!budget.Take()) {
            return;
        }
        // Numbers start at 1 and leave out the key's own certificate: from A, B, C with B matching
        // the key, A is "chain certificate 1" and C is "chain certificate 2".
        InspectPemBlock(items, "CERTIFICATE", DerOf(parts.chain[i].get()),
                        base + ": chain certificate " + std::to_string(i + 1));
    }
    // The order of the two conditions matters: a file without a key is not charged for one.
    if (parts.key && budget.Take()) {
        InspectPrivateKey(items, parts.key.get(), base + ": private key");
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
    // Null when the CRL lists no revoked certificates, which is shown as 0 below. Like the other
    // get0 results it belongs to `crl`.
    const STACK_OF(X509_REVOKED)* revoked = X509_CRL_get_REVOKED(crl.get());
    AddField(item, "Issuer", NameToString(X509_CRL_get_issuer(crl.get())));
    AddField(item, "Last update", FormatAsn1Time(X509_CRL_get0_lastUpdate(crl.get())));
    AddField(item, "Next update", FormatAsn1Time(nextUpdate));
    AddField(item, "Revoked certificates", std::to_string(revoked != nullptr ? sk_X509_REVOKED_num(revoked) : 0));
    // The next-update date is optional in a CRL; one without it can't be past it and counts as
    // current.
    if (nextUpdate == nullptr || !HasPassed(nextUpdate)) {
        AddCheck(item, "Current", "pass", "before its next-update date", "");
    } else {
        AddCheck(item, "Current", "fail", "past its next-update date",
                 "Publish a fresh CRL; while this one is installed the hub refuses every device from its issuer.");
    }
    ERR_clear_error();
}

}  // namespace

// Reads up to `limit` blocks in order. PEM_read_bio skips text outside the blocks, and it fails
// both at the end of the text and at a damaged block, so reading stops there and the blocks before
// it are kept.
std::vector<PemBlock> SplitPemBlocks(std::string_view text, std::size_t limit) {
    std::vector<PemBlock> blocks;
    // The BIO reads straight from `text` without copying it. Its length is an int, so longer text
    // gets no BIO and yields an empty list.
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
        // Traditional keys keep their PEM type when encrypted and say so only in a "Proc-Type:
        // 4,ENCRYPTED" header. "RSA PRIVATE KEY" becomes "RSA PRIVATE KEY (ENCRYPTED)" here, which
        // InspectPemBlock looks for.
        if (headerText.size() >= 9 && headerText.find("ENCRYPTED") != std::string_view::npos) {
            block.type += " (ENCRYPTED)";
        }
        block.der.assign(reinterpret_cast<const char*>(data), length > 0 ? static_cast<std::size_t>(length) : 0);
        // PEM_read_bio hands over these three buffers; by now the block holds its own copies.
        OPENSSL_free(name);
        OPENSSL_free(header);
        OPENSSL_free(data);
        blocks.push_back(std::move(block));
    }
    // Running out of blocks is itself an error to OpenSSL ("no start line"), so the queue is
    // rarely empty at this point.
    ERR_clear_error();
    return blocks;
}

// Chooses by PEM type, and the order of the tests counts: "ENCRYPTED PRIVATE KEY" also contains
// "PRIVATE KEY", so the encrypted kinds must be caught before the general key test or they would
// be parsed as plain keys and reported as damaged.
void InspectPemBlock(InspectionItems& items, std::string_view type, std::string_view der, std::string_view label) {
    if (type == "CERTIFICATE" || type == "TRUSTED CERTIFICATE") {
        // A TRUSTED CERTIFICATE block has OpenSSL's trust settings after the certificate; FromDer
        // ignores those trailing bytes.
        auto certificate = FromDer<X509, d2i_X509>(der);
        ERR_clear_error();
        if (!certificate) {
            AddCheck(Append(items, "unknown", label), "Parses", "fail", "a CERTIFICATE block that OpenSSL can't read",
                     "The file is damaged.");
            return;
        }
        InspectionItem& item = Append(items, "certificate", label);
        DescribeCertificate(item, certificate.get());
        // Moved last, since the description above still reads it. The item then owns the
        // certificate.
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
        // The body is not decoded at all, so this item says nothing about whether the block is
        // intact.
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
        // `key` is freed when this function returns; the callee gets a plain pointer and needs a
        // reference of its own to keep the key.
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
    // This one Take pays for the file together with its first object, which is why the block loop
    // below asks again only from the second block on.
    if (!budget.Take()) {
        return;
    }
    budget.BeginFile();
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
        // Say budget.Left() is 2 and kMaxObjectsPerFile is larger: up to min(max, 3) + 1 = 4
        // blocks were split. The first is already paid for, the next two use what is left, and the
        // fourth is refused.
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            // Equality is enough, as the split returns at most one block beyond this bound.
            if (i == kMaxObjectsPerFile) {
                AppendCutShort(items, label);
                break;
            }
            if (i > 0 && !budget.Take()) {
                break;
            }
            // A lone block keeps the plain label; otherwise the second one reads like "name (block
            // 2: CERTIFICATE)".
            const std::string blockLabel =
                blocks.size() == 1 ? base : base + " (block " + std::to_string(i + 1) + ": " + blocks[i].type + ")";
            InspectPemBlock(items, blocks[i].type, blocks[i].der, blockLabel);
        }
        return;
    }
    // Only a trial: the parsed object is dropped and InspectPemBlock parses the bytes again.
    // Failed trials leave errors in the queue, so each successful branch clears it first.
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
    // In UTF-16 a zero byte separates the letters, so the search for -----BEGIN misses such a
    // file. FF FE is the little-endian byte order mark. The size test guards the two reads, and
    // the casts matter because a signed char would never equal 0xFF.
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
