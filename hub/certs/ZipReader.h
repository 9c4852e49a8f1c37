#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "hub/certs/ZipArchive.h"

namespace ZyrSc {

// What a ZIP the reader takes may hold at most.
inline constexpr std::uint64_t kZipMaxBytes = 4194304;  // the archive itself
inline constexpr std::uint64_t kZipMaxEntries = 4096;
inline constexpr std::uint64_t kZipMaxUnpackedBytes = 16777216;  // all files together
inline constexpr std::uint64_t kZipMaxNameBytes = 1024;          // one entry's name
inline constexpr std::uint64_t kZipMaxFolders = 4096;            // with those above every entry

// Reads a single-disk ZIP of stored and deflated entries into `archive`
// (emptied first). Sizes, CRC and method come from the central directory;
// of a local header only its signature and the lengths of its name and
// extra field are used, so entries with data descriptors read too. Every
// offset and size is checked against the archive; each deflated entry is
// inflated into exactly its declared size; within the limits above. True on
// success; false with a message for the user in `error` (names from the
// archive shown with their control bytes escaped) for anything else:
// encryption, ZIP64, other methods, unsafe or repeated file names, damage.
// After a false the archive holds what was read before the failing entry.
bool ZipReader(std::string_view zip, ZipArchive& archive, std::string& error);

// The little-endian value at `offset`; the caller makes sure the bytes exist.
std::uint32_t ReadLe32(std::string_view bytes, std::size_t offset);
std::uint16_t ReadLe16(std::string_view bytes, std::size_t offset);

}  // namespace ZyrSc
