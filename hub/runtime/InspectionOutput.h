#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "hub/certs/HubCertPaths.h"
#include "hub/certs/InspectionItem.h"
#include "platform/Clock.h"

// What users see of an inspection: the console text of --inspect, the JSON
// answer of the set-up guide's file inspector and the JSON of the hub's
// installed certificate files. Text taken from inspected files is escaped
// (control bytes, C1 controls and broken UTF-8 never reach a terminal raw),
// every text is cut at kMaxInspectionText bytes and the whole output stops
// taking items at kMaxInspectionOutput bytes. Each inspection reads at most
// kMaxObjectsPerInspection objects and begins none after
// kInspectionTimeLimit on the steady clock handed in (InspectionBudget).
namespace ZyrSc::CertInspect {

inline constexpr std::size_t kMaxInspectionText = 4096;
inline constexpr std::size_t kMaxInspectionOutput = 1048576;

struct PrintedInspection {
    std::string text;
    bool failed = false;  // at least one check failed
};

PrintedInspection PrintInspection(std::string_view data, std::string_view label, const CertLayout::HubCertPaths& paths,
                                  const ZyrPlatform::Clock& clock);
std::string InspectUpload(std::string_view data, std::string_view label, const CertLayout::HubCertPaths& paths,
                          const ZyrPlatform::Clock& clock);
// Appends the inspection of one installed file to the JSON object members
// `members`, as AppendInspectionJson does.
void CheckInstalledFiles(std::string& members, const std::string& path, std::string_view label, bool hubMode,
                         const CertLayout::HubCertPaths& paths, const ZyrPlatform::Clock& clock);
// Appends to the JSON object members `members` the member "items", the
// items that fit in kMaxInspectionOutput bytes, and, when some did not fit,
// the member "cutShort", the text that says they were left out.
void AppendInspectionJson(std::string& members, const InspectionItems& items);
std::string InspectionSummary(const InspectionItems& items);

// The text made safe for a terminal: bytes below 0x20, DEL and bytes that
// are not UTF-8 as \xNN, the C1 controls U+0080 to U+009F as \u00NN, the
// bidirectional and format controls as \uNNNN (FormatControls.def); cut
// with "..." after kMaxInspectionText bytes.
std::string ConsoleSafe(std::string_view text);
// The JSON string of the text, with the C1 controls as \u00NN escapes; cut
// like ConsoleSafe.
std::string JsonSafeString(std::string_view text);
// JSON text with the C1 controls in its strings as \u00NN escapes.
std::string EscapeC1InJson(std::string_view json);

}  // namespace ZyrSc::CertInspect
