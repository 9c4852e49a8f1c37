#pragma once

#include <string>
#include <string_view>

#include "hub/certs/HubCertPaths.h"
#include "hub/certs/InspectionBudget.h"
#include "hub/certs/InspectionItem.h"

// The inspector's entry for one upload or file, whatever it holds: a ZIP is
// taken for a CARI request or response, checked against the CARI rules and
// each of its .pem files inspected; anything else is one file. The items are
// then checked against the hub's certificates. Never fails; nothing is stored.
// What it reads is bounded by a budget of objects and time for the whole
// upload, and what the budget left out is reported by one item at the end.
namespace ZyrSc::CertInspect {

// At most this many .pem entries of a ZIP are inspected.
inline constexpr std::size_t kMaxZipEntriesInspected = 64;

// Appends the items of `data` labelled `label` ("the file" when empty),
// reading no more than `budget` grants; `detected` gets a one-line account
// of what it is; `cariJson` the JSON object of the CARI findings for a ZIP
// and empty for anything else. The hub's issuer and CRL files are read once.
void InspectCariZip(std::string_view data, std::string_view label, const CertLayout::HubCertPaths& paths,
                    InspectionBudget& budget, InspectionItems& items, std::string& detected, std::string& cariJson);

// "true" or "false".
const char* BoolText(bool flag);

}  // namespace ZyrSc::CertInspect
