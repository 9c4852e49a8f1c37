// The JSON reader of documents from outside (JsonReader) and the version
// document read on it (VersionDocument): what it accepts written again as an
// object of strings reads back to the same members, and a document's
// download link, file name and digest are always texts a page may show.
//
// Input: the JSON text.

#include "hub/runtime/JsonWriter.h"
#include "hub/web/JsonReader.h"
#include "hub/web/VersionDocument.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ZyrFuzz::Input input(data, size);
    const std::string_view text(reinterpret_cast<const char*>(input.Data()), input.Length());
    std::map<std::string, std::string> members{{"before", "kept"}};
    if (!ZyrSc::JsonReader::ParseObject(text, members)) {
        FUZZ_EXPECT(members.size() == 1 && members.at("before") == "kept");
        return 0;
    }
    std::string written;
    for (const auto& [name, value] : members) {
        ZyrSc::JsonAppendMember(written, name, ZyrSc::JsonString(value));
    }
    std::map<std::string, std::string> again;
    FUZZ_EXPECT(ZyrSc::JsonReader::ParseObject(ZyrSc::JsonObject(written), again));
    FUZZ_EXPECT(again == members);

    ZyrSc::UpdateCheckResult result;
    std::string error;
    if (ZyrSc::VersionDocument::Parse(text, "https://updates.example.com", result, error)) {
        FUZZ_EXPECT(ZyrSc::VersionDocument::IsSafeText(result.url) && ZyrSc::VersionDocument::IsSafeText(result.file));
        FUZZ_EXPECT(result.sha256.empty() || result.sha256.size() == 64);
        FUZZ_EXPECT(!result.latest.empty() && result.latest.size() <= ZyrSc::VersionDocument::kMaxVersionLength);
    } else {
        FUZZ_EXPECT(!error.empty());
    }
    return 0;
}
