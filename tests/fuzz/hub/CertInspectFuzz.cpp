// The certificate inspector over one file or upload: detection, description,
// CARI archives and the output. Whatever the bytes, it gives at least one
// item of a known kind, leaves OpenSSL's error queue empty, keeps its output
// bounded and lets no control byte of the file reach the console text.
//
// Input: the file.

#include <openssl/err.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "hub/runtime/CertInspection.h"
#include "hub/runtime/InspectionOutput.h"
#include "platform/fake/FakeClock.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ZyrSc::CertInspect;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const ZyrSc::CertLayout::HubCertPaths paths;  // a hub without certificate files
    const ZyrPlatform::FakeClock clock;           // stands still: the object bound alone applies

    ZyrSc::CertInspect::InspectionItems items;
    std::string detected;
    std::string cariJson;
    InspectionBudget budget(clock);
    InspectCariZip(file, "f", paths, budget, items, detected, cariJson);
    FUZZ_EXPECT(!items.empty());
    FUZZ_EXPECT(ERR_peek_error() == 0);
    static const std::set<std::string> kinds = {
        "certificate", "csr", "private-key", "encrypted-private-key", "crl", "pkcs12", "cari", "missing", "unknown"};
    for (const auto& item : items) {
        FUZZ_EXPECT(kinds.count(item.kind) == 1);
        for (const auto& check : item.checks) {
            FUZZ_EXPECT(check.status == "pass" || check.status == "warn" || check.status == "fail" ||
                        check.status == "info");
        }
    }

    const PrintedInspection printed = PrintInspection(file, "f", paths, clock);
    FUZZ_EXPECT(printed.text.size() <= 2 * kMaxInspectionOutput);
    for (const char c : printed.text) {
        FUZZ_EXPECT(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F));
    }
    const std::string json = InspectUpload(file, "f", paths, clock);
    FUZZ_EXPECT(json.size() <= 2 * kMaxInspectionOutput);
    FUZZ_EXPECT(json.front() == '{' && json.back() == '}');
    FUZZ_EXPECT(ERR_peek_error() == 0);
    return 0;
}
