#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hub/certs/OpenSslHandles.h"

namespace ZyrSc::CertInspect {

// One line of what an inspected object holds.
struct InspectionField {
    std::string name;
    std::string value;
};

// One judgement on an inspected object. `status` is "pass", "warn", "fail"
// (counted as a problem) or "info"; `fix` is empty when nothing is to be done.
struct InspectionCheck {
    std::string name;
    std::string status;
    std::string detail;
    std::string fix;
};

// One object found in an inspected file, in the order found. It owns the
// parsed object it describes (at most one of the three handles is set), so it
// moves but is not copied.
struct InspectionItem {
    std::string kind;   // "certificate", "csr", "private-key", "encrypted-private-key", "crl", "pkcs12",
                        // "cari", "missing" or "unknown"
    std::string label;  // where it came from
    std::vector<InspectionField> fields;
    std::vector<InspectionCheck> checks;
    OpenSslPtr<X509> certificate;
    OpenSslPtr<X509_REQ> request;
    OpenSslPtr<EVP_PKEY> key;
};

using InspectionItems = std::vector<InspectionItem>;

void AddField(InspectionItem& item, std::string_view name, std::string_view value);
void AddCheck(InspectionItem& item, std::string_view name, std::string_view status, std::string_view detail,
              std::string_view fix);

}  // namespace ZyrSc::CertInspect
