/*
 * Builds a ZIP archive in memory, in one pass over its entries. Each entry's local header and data
 * go to the output string while its directory header goes to a second string, which is appended
 * after the last entry and followed by the end record. Offsets are read from the output's length
 * as it grows, so the order of the appends is what makes them right.
 */
#include "hub/certs/ZipWriter.h"

#include <vector>

#include "hub/certs/RawDeflate.h"

namespace ZyrSc {
namespace {

constexpr std::uint16_t kVersion = 20;  // 2.0: folders and deflate; upper byte 0, MS-DOS attributes
constexpr std::uint16_t kUtf8Name = 0x0800;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint32_t kDirectoryAttribute = 0x10;

// Low byte first, whatever the byte order of the machine; bits above the sixteenth are dropped.
// 0x0800 becomes the bytes 00 08.
void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutSignature(std::string& out, char third, char fourth) {
    out += 'P';
    out += 'K';
    out += third;
    out += fourth;
}

struct Entry {
    std::string name;
    const std::string* bytes = nullptr;  // none for a folder
};

}  // namespace

ZipTimestamp ZipTimestampOf(const std::tm& local) {
    const int year = local.tm_year + 1900 < 1980 ? 1980 : local.tm_year + 1900;
    ZipTimestamp stamp;
    // 13:45:30 gives 13 * 2048 + 45 * 32 + 15 = 28079; seconds are kept in steps of two, so
    // 13:45:31 gives the same.
    stamp.time = static_cast<std::uint16_t>(local.tm_hour * 2048 + local.tm_min * 32 + local.tm_sec / 2);
    stamp.date = static_cast<std::uint16_t>(((year - 1980) & 0x7F) * 512 + (local.tm_mon + 1) * 32 + local.tm_mday);
    return stamp;
}

std::string ZipWriter(const ZipArchive& archive, ZipTimestamp timestamp) {
    std::vector<Entry> entries;
    for (const std::string& folder : archive.folders) {
        entries.push_back({folder + "/", nullptr});
    }
    // Bound by reference, because the entry keeps the address of the archive's own bytes; a copy
    // would be gone after its pass.
    for (const auto& [name, bytes] : archive.files) {
        entries.push_back({name, &bytes});
    }

    std::string out;
    std::string directory;
    for (const Entry& entry : entries) {
        // Taken before the local header is written, as the directory must point at its signature.
        // If the first entry is the folder "a/", its header takes 30 + 2 bytes and the next entry
        // starts at 32.
        const auto offset = static_cast<std::uint32_t>(out.size());
        const bool folder = entry.bytes == nullptr;
        // Compressed before the header is written, since the header in front of the data already
        // states the compressed length.
        const std::string data = folder ? std::string() : DeflateRaw(*entry.bytes);
        const auto size = static_cast<std::uint32_t>(folder ? 0 : entry.bytes->size());
        // The CRC and `size` describe the bytes before compression.
        const std::uint32_t crc = folder ? 0 : Crc32(*entry.bytes);
        const std::uint16_t method = folder ? kStored : kDeflated;
        const auto nameLength = static_cast<std::uint32_t>(entry.name.size());

        // The fields the local header and the central directory header share.
        const auto putShared = [&](std::string& to) {
            Put16(to, kVersion);
            Put16(to, kUtf8Name);
            Put16(to, method);
            Put16(to, timestamp.time);
            Put16(to, timestamp.date);
            Put32(to, crc);
            Put32(to, static_cast<std::uint32_t>(data.size()));
            Put32(to, size);
            Put16(to, nameLength);
            Put16(to, 0);  // extra field
        };
        PutSignature(out, 3, 4);
        putShared(out);
        out += entry.name;
        out += data;

        PutSignature(directory, 1, 2);
        Put16(directory, kVersion);  // made by
        putShared(directory);
        Put16(directory, 0);  // comment
        Put16(directory, 0);  // disk number start
        Put16(directory, 0);  // internal attributes
        Put32(directory, folder ? kDirectoryAttribute : 0);
        Put32(directory, offset);
        directory += entry.name;
    }

    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    const auto count = static_cast<std::uint32_t>(entries.size() & 0xFFFF);
    PutSignature(out, 5, 6);
    Put16(out, 0);
    Put16(out, 0);
    // Entries on this disk, then entries in all: the same number, as there is one disk.
    Put16(out, count);
    Put16(out, count);
    Put32(out, static_cast<std::uint32_t>(directory.size()));
    Put32(out, directoryOffset);
    Put16(out, 0);
    return out;
}

}  // namespace ZyrSc
