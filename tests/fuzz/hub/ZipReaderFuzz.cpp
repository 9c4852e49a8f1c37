// The ZIP reader of the certificate files, and the CARI rules over what it
// reads. An archive that reads holds only safe names, every folder of its
// files and no more than the limits; written again by the writer it reads
// back to the same archive.
//
// Input: the ZIP file.

#include "hub/certs/CariRules.h"
#include "hub/certs/ZipReader.h"
#include "hub/certs/ZipWriter.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

void CheckArchive(const ZyrSc::ZipArchive& archive) {
    std::uint64_t unpacked = 0;
    for (const auto& [name, bytes] : archive.files) {
        FUZZ_EXPECT(ZyrSc::IsSafeZipPath(name) && name.size() <= ZyrSc::kZipMaxNameBytes);
        const std::size_t slash = name.rfind('/');
        FUZZ_EXPECT(slash == std::string::npos || archive.folders.count(name.substr(0, slash)) == 1);
        unpacked += bytes.size();
    }
    FUZZ_EXPECT(unpacked <= ZyrSc::kZipMaxUnpackedBytes);
    FUZZ_EXPECT(archive.folders.size() <= ZyrSc::kZipMaxFolders);
    for (const std::string& folder : archive.folders) {
        FUZZ_EXPECT(ZyrSc::IsSafeZipPath(folder));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view zip(reinterpret_cast<const char*>(data), size);
    ZyrSc::ZipArchive archive;
    std::string error;
    if (!ZyrSc::ZipReader(zip, archive, error)) {
        FUZZ_EXPECT(!error.empty());
        return 0;
    }
    CheckArchive(archive);

    std::vector<std::string> problems;
    for (const bool response : {false, true}) {
        FUZZ_EXPECT(ZyrSc::CheckCariLayout(archive, response, problems) == problems.empty());
    }
    for (const ZyrSc::CariCsrPaths& request : ZyrSc::CariPaths(archive)) {
        FUZZ_EXPECT(archive.files.count(request.csrPath) == 1);
        FUZZ_EXPECT(request.keyPath.empty() || archive.files.count(request.keyPath) == 1);
    }

    // Folders and files may share a name in what is read; the writer then
    // writes both, and the reader takes them as they were. (An empty archive
    // is written as its end record alone, which is no archive to the reader.)
    const std::string written = ZyrSc::ZipWriter(archive, {});
    if ((!archive.files.empty() || !archive.folders.empty()) && written.size() <= ZyrSc::kZipMaxBytes) {
        ZyrSc::ZipArchive again;
        FUZZ_EXPECT(ZyrSc::ZipReader(written, again, error));
        FUZZ_EXPECT(again.files == archive.files && again.folders == archive.folders);
    }
    return 0;
}
