/*
 * Inspects an uploaded file and reports on it as a list of items with checks, a short description
 * and, for a zip, a JSON summary. Data that is not a zip goes straight to the single-file
 * inspection. A zip is unpacked, checked against the CARI layout, summed up in one item of its
 * own, and then its .pem files are inspected one by one under the shared budget. All three paths
 * end with the key matching over the collected items.
 */
#include "hub/runtime/CertInspection.h"

#include <openssl/x509v3.h>

#include <algorithm>
#include <vector>

#include "hub/certs/CariRules.h"
#include "hub/certs/CertHubChecks.h"
#include "hub/certs/CertInspector.h"
#include "hub/certs/ZipReader.h"
#include "hub/runtime/JsonWriter.h"

namespace ZyrSc::CertInspect {
namespace {

// Words the result from the items already collected. Anything but exactly one item is described by
// its count, so an empty list gives "0 items".
std::string SingleFileDescription(const InspectionItems& items) {
    if (items.size() != 1) {
        return std::to_string(items.size()) + " items";
    }
    const InspectionItem& item = items.front();
    if (item.kind == "certificate") {
        // X509_check_ca returns 0 for a certificate that is not a CA and different non-zero values
        // for the kinds of evidence that it is one, hence the comparison with 0. An item without a
        // parsed certificate is called plainly "a certificate".
        return item.certificate && X509_check_ca(item.certificate.get()) != 0 ? "a CA (issuer) certificate"
                                                                              : "a certificate";
    }
    if (item.kind == "csr") {
        return "a certificate signing request (CSR)";
    }
    if (item.kind == "private-key") {
        return "a private key";
    }
    if (item.kind == "encrypted-private-key") {
        return "a password-protected private key";
    }
    if (item.kind == "crl") {
        return "a certificate revocation list";
    }
    if (item.kind == "pkcs12") {
        // Alone, it was not opened: what was inside would be items of their own.
        const bool locked = std::any_of(item.checks.begin(), item.checks.end(), [](const InspectionCheck& check) {
            return check.status == "fail" && check.detail.find("needs a password") != std::string::npos;
        });
        return locked ? "a password-protected .pfx (PKCS#12) file" : "a .pfx (PKCS#12) file that can't be opened";
    }
    return "an unrecognised file";
}

bool IsInspectedPem(const std::string& name) {
    const std::size_t cut = name.find_last_of("/\\");
    const std::string_view last =
        cut == std::string::npos ? std::string_view(name) : std::string_view(name).substr(cut + 1);
    // Five characters ask for at least one before the extension: "cert1/a/.pem" is passed over,
    // "cert1/a/x.pem" is taken. The comparison is case-sensitive.
    return last.size() >= 5 && last.ends_with(".pem");
}

// Copies the text of a notes file directly under cert1/ into a field of the same name; an archive
// without it gets no field.
void AddNotesField(InspectionItem& item, const ZipArchive& archive, const std::string& file) {
    const auto found = archive.files.find("cert1/" + file);
    if (found != archive.files.end()) {
        AddField(item, file, found->second);
    }
}

// Returns the members without their surrounding braces; the caller wraps them into the object.
// Folders come before files in the list and are told apart by a trailing slash, while files show
// their unpacked size.
std::string CariMembers(const ZipArchive& archive, bool valid, bool response, std::size_t csrCount,
                        const std::vector<std::string>& problems) {
    std::string files;
    for (const auto& folder : archive.folders) {
        JsonAppendItem(files, JsonString(folder + "/"));
    }
    for (const auto& [name, bytes] : archive.files) {
        JsonAppendItem(files, JsonString(name + " (" + std::to_string(bytes.size()) + " bytes)"));
    }
    std::string problemItems;
    for (const auto& problem : problems) {
        JsonAppendItem(problemItems, JsonString(problem));
    }
    std::string members;
    JsonAppendMember(members, "valid", BoolText(valid));
    JsonAppendMember(members, "response", BoolText(response));
    JsonAppendMember(members, "csrCount", std::to_string(csrCount));
    JsonAppendMember(members, "files", JsonArray(files));
    JsonAppendMember(members, "problems", JsonArray(problemItems));
    return members;
}

}  // namespace

const char* BoolText(bool flag) {
    return flag ? "true" : "false";
}

void InspectCariZip(std::string_view data, std::string_view label, const CertLayout::HubCertPaths& paths,
                    InspectionBudget& budget, InspectionItems& items, std::string& detected, std::string& cariJson) {
    const std::string display = label.empty() ? std::string("the file") : std::string(label);
    // Cleared first so that the outcome can be read from it afterwards: empty for data that is no
    // zip, "{}" for a zip that can't be read, and the full object otherwise.
    cariJson.clear();
    // The signature that opens a zip's first local file header. The content decides here, not the
    // label, so a renamed file is still recognised.
    if (!data.starts_with(std::string_view("PK\x03\x04", 4))) {
        InspectFile(items, data, display, budget);
        budget.AppendNotice(items, display);
        CheckKeyMatch(items, HubTrust(paths), false);
        detected = SingleFileDescription(items);
        return;
    }
    ZipArchive archive;
    std::string error;
    // The reader's own error text becomes the detail of the failed check, and nothing from the
    // archive is used after a failure.
    if (!ZipReader(data, archive, error)) {
        InspectionItem item;
        item.kind = "cari";
        item.label = display;
        AddCheck(item, "Readable zip", "fail", error,
                 "A CARI file is a plain zip (stored or deflate) of a cert1/ folder.");
        items.push_back(std::move(item));
        detected = "a zip file that can't be read as CARI";
        CheckKeyMatch(items, HubTrust(paths), false);
        cariJson = "{}";
        return;
    }
    std::vector<std::string> problems;
    const bool valid = CheckCariLayout(archive, true, problems);
    bool response = false;
    for (const auto& entry : archive.files) {
        // One signed certificate or one file of the issuer folder is enough to make it a response:
        // "cert1/device-1/port-1/opr-a.pem" matches by "/opr-", "cert1/issuer/ca.pem" by its
        // start.
        if (entry.first.find("/opr-") != std::string::npos || entry.first.starts_with("cert1/issuer/")) {
            response = true;
        }
    }
    detected = std::string("a CARI ") + (response ? "response" : "request") + " (ANSI/ASHRAE 135-2024 Annex AA.2)";
    const std::vector<CariCsrPaths> records = CariPaths(archive);
    // Made even when the layout is invalid, since the summary carries the list of problems along
    // with the files.
    const std::string members = CariMembers(archive, valid, response, records.size(), problems);

    InspectionItem item;
    item.kind = "cari";
    item.label = display;
    AddField(item, "Devices / CSRs", std::to_string(records.size()) + " CSR(s)");
    for (const auto& record : records) {
        std::string value = "csr-" + record.name + ".pem";
        // The three parts are tested independently, so a record shows what the archive holds for
        // it, for example "csr-a.pem + opr-a.pem (hub port)".
        if (archive.files.contains(record.oprPath)) {
            value += " + opr-" + record.name + ".pem";
        }
        if (!record.keyPath.empty()) {
            value += " + key-" + record.name + ".pem";
        }
        if (record.hasHubFolder) {
            value += " (hub port)";
        }
        if (record.hasRouterFolder) {
            value += " (router)";
        }
        AddField(item, record.deviceFolder + "/" + record.portFolder, value);
    }
    AddNotesField(item, archive, "errors.txt");
    AddNotesField(item, archive, "request-notes.txt");
    AddNotesField(item, archive, "response-notes.txt");
    if (valid) {
        AddCheck(item, "CARI layout", "pass", "every file and folder has a name Annex AA.2 allows", "");
    } else {
        // The check shows the first problem and the JSON summary has them all. front() relies on
        // CheckCariLayout having listed at least one problem when it returns false.
        AddCheck(item, "CARI layout", "fail", problems.front(),
                 "Fix the names in the zip (see all problems below) and make it again.");
    }
    if (records.empty()) {
        AddCheck(item, "Has CSRs", "fail", "no csr-<name>.pem in any port folder",
                 "Each device-<instance>/port-<id>/ folder needs a csr-<name>.pem.");
    }
    // Pointers to the archive's own entries, which avoids copying file contents; the archive must
    // stay alive and unchanged until the inspection loop is done.
    std::vector<const std::pair<const std::string, std::string>*> pems;
    for (const auto& entry : archive.files) {
        if (IsInspectedPem(entry.first)) {
            pems.push_back(&entry);
        }
    }
    // Decided before the archive's item is moved into the list, because the warning belongs to
    // that item. The resize then drops the entries beyond the limit, so the loop below needs no
    // counter.
    if (pems.size() > kMaxZipEntriesInspected) {
        AddCheck(item, "Files inspected", "warn",
                 "only the first " + std::to_string(kMaxZipEntriesInspected) + " of " + std::to_string(pems.size()) +
                     " .pem files were inspected",
                 "A CARI file holds one CSR per device port; split a larger one.");
        pems.resize(kMaxZipEntriesInspected);
    }
    // `item` must not be used after this. Adding it here also places the archive's summary ahead
    // of the items of its files.
    items.push_back(std::move(item));
    for (const auto* entry : pems) {
        // Asked before each file, so a budget used up by one file keeps the next from being
        // started; the items gathered so far stay.
        if (budget.CutShort()) {
            break;
        }
        InspectFile(items, entry->second, entry->first, budget);
    }
    budget.AppendNotice(items, display);
    // Runs once after the loop, so that it sees the items of all inspected files together and not
    // one file at a time.
    CheckKeyMatch(items, HubTrust(paths), false);
    cariJson = JsonObject(members);
}

}  // namespace ZyrSc::CertInspect
