#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Raw deflate streams (no zlib header or trailer) and the CRC-32, as ZIP
// entries hold them.
namespace ZyrSc {

// The bytes deflated with the default level, a 32 KiB window, memory level
// 8 and the default strategy; an empty input gives 03 00.
std::string DeflateRaw(std::string_view bytes);

// Inflates `stream` into `out`, which is made exactly `expectedSize` bytes
// long first: true when the stream ends having produced exactly that many. A
// stream that would produce more fails instead of growing the output.
bool InflateRaw(std::string_view stream, std::size_t expectedSize, std::string& out);

// The CRC-32 of the bytes, as ZIP entries carry it.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace ZyrSc
