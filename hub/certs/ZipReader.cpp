/*
 * Unpacks a ZIP held in memory into a ZipArchive, checking each length and offset before using it.
 * ZipReader finds the end record from the back, takes the central directory's place and entry
 * count from it, and walks the entries in order. Each file's data is located through its local
 * header, unpacked with InflateRaw or copied, checked with Crc32 and stored with ZipAddFile. The
 * first problem ends the reading through Fail, which sets the message and returns false.
 */
#include "hub/certs/ZipReader.h"

#include "hub/certs/RawDeflate.h"
#include "hub/log/LogText.h"

namespace ZyrSc {
namespace {

// The header sizes here cover the fixed fields only; names, extra fields and comments follow them.
constexpr std::uint64_t kEndRecordSize = 22;
// The largest value of the end record's 16-bit comment length.
constexpr std::uint64_t kLongestComment = 65535;
constexpr std::uint64_t kDirectoryHeaderSize = 46;
constexpr std::uint64_t kLocalHeaderSize = 30;
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;
constexpr std::uint16_t kZip64EntriesMarker = 0xFFFF;
constexpr std::uint64_t kZip64LocatorSize = 20;
constexpr std::uint16_t kEncryptedFlag = 0x0001;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::size_t kShownNameLength = 200;

constexpr std::string_view kLocalSignature("PK\x03\x04", 4);
constexpr std::string_view kDirectorySignature("PK\x01\x02", 4);
constexpr std::string_view kEndSignature("PK\x05\x06", 4);
constexpr std::string_view kZip64LocatorSignature("PK\x06\x07", 4);

// The sum is made in 64 bits, so a 32-bit offset from the file cannot wrap. The range test comes
// first because substr throws for an offset past the end.
bool HasAt(std::string_view bytes, std::uint64_t offset, std::string_view signature) {
    return offset + signature.size() <= bytes.size() && bytes.substr(offset, signature.size()) == signature;
}

// A name from the archive as the messages show it.
std::string Quoted(std::string_view name) {
    return std::string("\"").append(EscapeForLog(name, kShownNameLength)).append("\"");
}

bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// The folders of the entries, those above them included, are bounded too:
// a deep name would otherwise add hundreds.
bool TooManyFolders(std::string& error) {
    return Fail(error, "the zip has more than " + std::to_string(kZipMaxFolders) + " folders");
}

}  // namespace

// The bytes 34 12 give 0x1234. The unsigned casts keep a byte from 0x80 up from spreading its sign
// into the high bits.
std::uint16_t ReadLe16(std::string_view bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                      static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

std::uint32_t ReadLe32(std::string_view bytes, std::size_t offset) {
    // The upper half is widened before the shift, since a 16-bit value would become a signed int
    // and could overflow.
    return static_cast<std::uint32_t>(ReadLe16(bytes, offset)) | static_cast<std::uint32_t>(ReadLe16(bytes, offset + 2))
                                                                     << 16;
}

bool ZipReader(std::string_view zip, ZipArchive& archive, std::string& error) {
    archive = ZipArchive();
    const std::uint64_t length = zip.size();
    if (length > kZipMaxBytes) {
        return Fail(error,
                    "the file is " + std::to_string(length) + " bytes; the limit is " + std::to_string(kZipMaxBytes));
    }
    // The length test also keeps the subtraction below from wrapping. A file must begin with a
    // local header, so an archive with no entries, or with data put in front, is refused here.
    if (length < kEndRecordSize || !HasAt(zip, 0, kLocalSignature)) {
        return Fail(error, "not a zip file (a CARI file is a .zip with a cert1/ folder in it)");
    }
    // Without a comment the end record starts 22 bytes before the end; each step back allows for
    // one more comment byte. In a file of 100000 bytes the search runs from 99978 down to 34443.
    std::uint64_t end = length - kEndRecordSize;
    const std::uint64_t lowest =
        length >= kEndRecordSize + kLongestComment ? length - kEndRecordSize - kLongestComment : 0;
    while (!HasAt(zip, end, kEndSignature)) {
        // Tested before the decrement, so the unsigned position cannot go below 0.
        if (end == lowest) {
            return Fail(error, "the zip file is damaged (no end-of-central-directory record)");
        }
        --end;
    }
    // A zip64 archive says so before anything else: its end record may hold
    // only markers, and the real values are in records this reader does not
    // read.
    const bool zip64Locator = end >= kZip64LocatorSize && HasAt(zip, end - kZip64LocatorSize, kZip64LocatorSignature);
    if (zip64Locator || ReadLe16(zip, end + 8) == kZip64EntriesMarker ||
        ReadLe16(zip, end + 10) == kZip64EntriesMarker || ReadLe32(zip, end + 12) == kZip64Marker ||
        ReadLe32(zip, end + 16) == kZip64Marker) {
        return Fail(error, "zip64 files are not supported");
    }
    const std::uint16_t disk = ReadLe16(zip, end + 4);
    const std::uint16_t directoryDisk = ReadLe16(zip, end + 6);
    const std::uint16_t entriesHere = ReadLe16(zip, end + 8);
    const std::uint64_t entries = ReadLe16(zip, end + 10);
    const std::uint64_t directorySize = ReadLe32(zip, end + 12);
    const std::uint64_t directoryOffset = ReadLe32(zip, end + 16);
    // A single-disk archive has disk number 0 in both fields and the same count for this disk as
    // for the whole.
    if (disk != 0 || directoryDisk != 0 || entriesHere != entries) {
        return Fail(error, "multi-part zip files are not supported");
    }
    if (entries > kZipMaxEntries) {
        return Fail(error, "the zip has " + std::to_string(entries) + " entries; the limit is " +
                               std::to_string(kZipMaxEntries));
    }
    // The directory must end at or before the end record. This keeps the header reads in the loop
    // inside the archive, as they are checked against directoryEnd alone.
    if (directoryOffset + directorySize > end) {
        return Fail(error, "the zip file is damaged (central directory out of range)");
    }
    const std::uint64_t directoryEnd = directoryOffset + directorySize;

    std::uint64_t unpacked = 0;
    std::uint64_t header = directoryOffset;
    for (std::uint64_t i = 0; i < entries; ++i) {
        if (header + kDirectoryHeaderSize > directoryEnd || !HasAt(zip, header, kDirectorySignature)) {
            return Fail(error, "the zip file is damaged (central directory entry " + std::to_string(i) + ")");
        }
        const std::uint16_t flags = ReadLe16(zip, header + 8);
        const std::uint16_t method = ReadLe16(zip, header + 10);
        const std::uint32_t crc = ReadLe32(zip, header + 16);
        const std::uint32_t packedSize = ReadLe32(zip, header + 20);
        const std::uint32_t size = ReadLe32(zip, header + 24);
        const std::uint64_t nameLength = ReadLe16(zip, header + 28);
        const std::uint64_t extraLength = ReadLe16(zip, header + 30);
        const std::uint64_t commentLength = ReadLe16(zip, header + 32);
        const std::uint64_t localOffset = ReadLe32(zip, header + 42);
        // Only the name is checked here. Extra and comment lengths that run too far move header
        // past directoryEnd, which the next round or the checks after the loop catch.
        if (header + kDirectoryHeaderSize + nameLength > directoryEnd) {
            return Fail(error, "the zip file is damaged (entry name out of range)");
        }
        if (nameLength > kZipMaxNameBytes) {
            return Fail(error, "entry " + std::to_string(i) + " of the zip has a name of " +
                                   std::to_string(nameLength) + " bytes; the limit is " +
                                   std::to_string(kZipMaxNameBytes));
        }
        std::string name(zip.substr(header + kDirectoryHeaderSize, nameLength));
        // Moves on to the next entry before this one is judged, so that the continue for folders
        // needs no step of its own. A name of 10 bytes with no extra field or comment advances by
        // 56.
        header += kDirectoryHeaderSize + nameLength + extraLength + commentLength;

        if ((flags & kEncryptedFlag) != 0) {
            return Fail(error, Quoted(name) + " is encrypted; CARI files are not");
        }
        if (packedSize == kZip64Marker || size == kZip64Marker || localOffset == kZip64Marker) {
            return Fail(error, "zip64 files are not supported");
        }
        if (method != kStored && method != kDeflated) {
            return Fail(error, Quoted(name) + " uses compression method " + std::to_string(method) +
                                   "; only stored (0) and deflate (8) are supported");
        }
        const bool folder = !name.empty() && name.back() == '/';
        // The slash marks a folder but is not part of the stored name: "cert1/" becomes "cert1". A
        // lone "/" becomes empty and is refused as unsafe.
        if (folder) {
            name.pop_back();
        }
        if (!IsSafeZipPath(name)) {
            return Fail(error, "unsafe path in the zip: " + Quoted(name));
        }
        // A folder has no content to unpack, and a repeated one is no error, as the set holds it
        // once.
        if (folder) {
            ZipAddFolder(archive, name);
            if (archive.folders.size() > kZipMaxFolders) {
                return TooManyFolders(error);
            }
            continue;
        }
        // The declared size is counted before unpacking, because InflateRaw allocates it up front.
        // After a file of 10000000 bytes, one of 7000000 is refused before any memory is taken for
        // it.
        unpacked += size;
        if (unpacked > kZipMaxUnpackedBytes) {
            return Fail(error, "the zip unpacks to more than " + std::to_string(kZipMaxUnpackedBytes) + " bytes");
        }
        if (localOffset + kLocalHeaderSize > length || !HasAt(zip, localOffset, kLocalSignature)) {
            return Fail(error, "the zip file is damaged (local header for " + Quoted(name) + ")");
        }
        // Tools that read the local headers must see the entry this reader
        // sees.
        const std::uint64_t localNameLength = ReadLe16(zip, localOffset + 26);
        if (localOffset + kLocalHeaderSize + localNameLength > length ||
            zip.substr(localOffset + kLocalHeaderSize, localNameLength) != name) {
            return Fail(error, "the zip file is damaged (the local header of " + Quoted(name) + " names another file)");
        }
        // The local header's extra field may differ in length from the directory's, so its own
        // length is used. A header at offset 0 with a 9-byte name and 4 extra bytes puts the data
        // at 43.
        const std::uint64_t dataStart =
            localOffset + kLocalHeaderSize + localNameLength + ReadLe16(zip, localOffset + 28);
        if (dataStart + packedSize > length) {
            return Fail(error, "the zip file is damaged (data for " + Quoted(name) + " out of range)");
        }
        const std::string_view data = zip.substr(dataStart, packedSize);
        std::string bytes;
        if (method == kDeflated) {
            if (!InflateRaw(data, size, bytes)) {
                return Fail(error, "could not decompress " + Quoted(name));
            }
        } else if (packedSize != size) {
            return Fail(error, "the zip file is damaged (size of " + Quoted(name) + ")");
        } else {
            bytes.assign(data);
        }
        // The checksum is that of the unpacked bytes, so it can only be compared now.
        if (Crc32(bytes) != crc) {
            return Fail(error, Quoted(name) + " is damaged (CRC mismatch)");
        }
        // ZipAddFile would silently replace the earlier file.
        if (archive.files.count(name) != 0) {
            return Fail(error, Quoted(name) + " appears twice in the zip");
        }
        ZipAddFile(archive, name, std::move(bytes));
        // A file brings its ancestor folders with it, so the limit is tested again here; the set
        // can exceed it by one entry's folders at most before the reading stops.
        if (archive.folders.size() > kZipMaxFolders) {
            return TooManyFolders(error);
        }
    }
    // If the end record counts 3 entries but the directory holds 4, header stops at the fourth and
    // bytes are left over.
    if (header < directoryEnd) {
        return Fail(error, "the zip file is damaged (the central directory holds more than the " +
                               std::to_string(entries) + " entries its end record counts)");
    }
    // Reached when the last entry's extra or comment length points beyond the directory.
    if (header > directoryEnd) {
        return Fail(error, "the zip file is damaged (the central directory does not end where its end record says)");
    }
    return true;
}

}  // namespace ZyrSc
