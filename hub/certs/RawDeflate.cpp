/*
 * Wraps zlib's one-shot compression, decompression and checksum for data held in memory.
 * DeflateRaw and InflateRaw share the negative window bits, so what one writes the other can read.
 * Each sizes its output before the single zlib call, and InflateRaw reports bad data by returning
 * false.
 */
#include "hub/certs/RawDeflate.h"

#include <zlib.h>

#include <limits>
#include <new>

namespace ZyrSc {
namespace {

constexpr int kRawWindowBits = -15;  // negative: no zlib header, a 32 KiB window
constexpr int kMemoryLevel = 8;

Bytef* Writable(std::string& text) {
    return reinterpret_cast<Bytef*>(text.data());
}

Bytef* Readable(std::string_view text) {
    // zlib's input pointer is not const; it never writes through it.
    return reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
}

}  // namespace

std::string DeflateRaw(std::string_view bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::bad_alloc();
    }
    // deflateBound gives the worst-case size, so one call with Z_FINISH completes the stream; the
    // surplus is cut off afterwards.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = Readable(bytes);
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = Writable(out);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

bool InflateRaw(std::string_view input, std::size_t expectedSize, std::string& out) {
    // zlib counts in uInt, so a larger size would be cut short by the casts below.
    if (input.size() > std::numeric_limits<uInt>::max() || expectedSize > std::numeric_limits<uInt>::max()) {
        return false;
    }
    out.assign(expectedSize, '\0');
    z_stream stream{};
    if (inflateInit2(&stream, kRawWindowBits) != Z_OK) {
        return false;
    }
    Bytef none = 0;
    stream.next_in = Readable(input);
    stream.avail_in = static_cast<uInt>(input.size());
    // With nothing expected, zlib still gets a valid pointer, but no room to write.
    stream.next_out = expectedSize == 0 ? &none : Writable(out);
    stream.avail_out = static_cast<uInt>(expectedSize);
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END || (expectedSize == 0 && result == Z_BUF_ERROR);
    // A stream can end properly yet too early: 7 bytes where 10 are expected is a failure.
    const bool exact = stream.total_out == expectedSize;
    inflateEnd(&stream);
    return whole && exact;
}

std::uint32_t Crc32(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // In steps that fit zlib's length type.
    constexpr std::size_t kStep = 1u << 30;
    // Each step continues from the checksum so far, so the result equals that of one pass; an
    // empty input skips the loop and gives 0.
    for (std::size_t start = 0; start < bytes.size(); start += kStep) {
        const std::string_view part = bytes.substr(start, kStep);
        crc = crc32(crc, Readable(part), static_cast<uInt>(part.size()));
    }
    return static_cast<std::uint32_t>(crc);
}

}  // namespace ZyrSc
