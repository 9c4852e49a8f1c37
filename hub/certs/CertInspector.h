#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "hub/certs/InspectionBudget.h"
#include "hub/certs/InspectionItem.h"

// Detection of what one file's bytes are (PEM blocks, a DER certificate,
// request or key, a PKCS#12 file, or nothing known) and the items describing
// each object found. The inspector reads untrusted files: it never fails,
// keeps no state, decrypts nothing but PKCS#12 files with an empty password,
// and leaves OpenSSL's error queue empty.
namespace ZyrSc::CertInspect {

// At most this many objects (PEM blocks, PKCS#12 parts and bags) are
// inspected in one file; the rest is reported, not read.
inline constexpr std::size_t kMaxObjectsPerFile = 64;

// A PKCS#12 file whose MAC, encrypted safes or key bag ask for more
// key-derivation rounds than this is refused: for its MAC and safes before
// any key is derived, for a bag inside an encrypted safe once it is found.
inline constexpr long kMaxPkcs12Iterations = 100000;

struct PemBlock {
    std::string type;  // the BEGIN line's label, + " (ENCRYPTED)" for traditional encrypted PEM
    std::string der;
};

// Appends the items of one file; whatever cannot be read becomes an
// "unknown" item with a failing check. Each object is taken from `budget`
// before it is read, and each key derivation of a PKCS#12 file before it
// runs (a file whose MAC and encrypted safes need more rounds than the
// budget holds is refused before the first); once the budget refuses,
// nothing more of the file is read (and a file begun with a spent budget
// adds no item).
void InspectFile(InspectionItems& items, std::string_view data, std::string_view label, InspectionBudget& budget);

// The PEM blocks of `text` in order, up to the first one that cannot be read
// and at most `limit` of them.
std::vector<PemBlock> SplitPemBlocks(std::string_view text, std::size_t limit = kMaxObjectsPerFile + 1);

// Appends the item for one block of the given type.
void InspectPemBlock(InspectionItems& items, std::string_view type, std::string_view der, std::string_view label);

}  // namespace ZyrSc::CertInspect
