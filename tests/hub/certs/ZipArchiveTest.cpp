/*
 * Runs the zip writer, the zip reader and the raw deflate helpers against each other, against the
 * zip, unzip and python3 tools, and against archives damaged by hand. Zip() fills a ZipArchive and
 * writes it with a fixed time; LayoutOf() finds the headers in the result, and Put16() and Put32()
 * overwrite single fields at those offsets. ReadError() turns the reader's outcome into one
 * string, so acceptance and each kind of refusal are compared alike. StoredFilesOnly() builds an
 * archive byte by byte for the case where the writer's folder entries would get in the way.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hub/certs/RawDeflate.h"
#include "hub/certs/ZipArchive.h"
#include "hub/certs/ZipReader.h"
#include "hub/certs/ZipWriter.h"
#include "tests/support/StandardTool.h"
#include "tests/support/TempDir.h"

namespace ZyrSc {
namespace {

using ZyrTest::ReadWholeFile;
using ZyrTest::RunStandardTool;
using ZyrTest::TempDir;
using ZyrTest::ToolRun;
using Files = std::vector<std::pair<std::string, std::string>>;

// 2026-03-09 14:07:42
constexpr ZipTimestamp kStamp{14 * 2048 + 7 * 32 + 42 / 2, (2026 - 1980) * 512 + 3 * 32 + 9};

std::string Zip(const Files& files, const std::vector<std::string>& folders = {}) {
    ZipArchive archive;
    for (const auto& [name, bytes] : files) {
        ZipAddFile(archive, name, bytes);
    }
    for (const std::string& folder : folders) {
        ZipAddFolder(archive, folder);
    }
    return ZipWriter(archive, kStamp);
}

void Append16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Append32(std::string& out, std::uint32_t value) {
    Append16(out, value & 0xFFFF);
    Append16(out, value >> 16);
}

// An archive of stored files and no folder entries, as other tools may write it.
std::string StoredFilesOnly(const Files& files) {
    // The directory grows in its own string while headers and data go into the zip, because it
    // must follow the last file and hold the offset at which each local header starts.
    std::string zip;
    std::string directory;
    for (const auto& [name, bytes] : files) {
        const auto offset = static_cast<std::uint32_t>(zip.size());
        const auto size = static_cast<std::uint32_t>(bytes.size());
        const auto nameLength = static_cast<std::uint32_t>(name.size());
        // The local header has 30 fixed bytes before the name. Method 0 means stored, so the
        // packed and unpacked sizes are equal and size is written twice.
        zip += std::string("PK\x03\x04", 4);
        Append16(zip, 10), Append16(zip, 0), Append16(zip, 0), Append32(zip, 0);
        Append32(zip, Crc32(bytes)), Append32(zip, size), Append32(zip, size);
        Append16(zip, nameLength), Append16(zip, 0);
        zip += name + bytes;
        // A directory header has 46 fixed bytes before the name. LayoutOf() relies on their order:
        // name length at 28, extra length at 30, comment length at 32 and local header offset at
        // 42.
        directory += std::string("PK\x01\x02", 4);
        Append16(directory, 10), Append16(directory, 10), Append16(directory, 0), Append16(directory, 0);
        Append32(directory, 0), Append32(directory, Crc32(bytes)), Append32(directory, size), Append32(directory, size);
        Append16(directory, nameLength), Append16(directory, 0), Append16(directory, 0), Append16(directory, 0);
        Append16(directory, 0), Append32(directory, 0), Append32(directory, offset);
        directory += name;
    }
    const auto offset = static_cast<std::uint32_t>(zip.size());
    zip += directory + std::string("PK\x05\x06", 4);
    Append16(zip, 0), Append16(zip, 0);
    Append16(zip, static_cast<std::uint32_t>(files.size())), Append16(zip, static_cast<std::uint32_t>(files.size()));
    Append32(zip, static_cast<std::uint32_t>(directory.size())), Append32(zip, offset), Append16(zip, 0);
    return zip;
}

// Overwrites in place, low byte first, and keeps the length, so offsets already held in a Layout
// stay right. Both bytes must lie inside the string.
void Put16(std::string& zip, std::size_t offset, std::uint32_t value) {
    zip[offset] = static_cast<char>(value & 0xFF);
    zip[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& zip, std::size_t offset, std::uint32_t value) {
    Put16(zip, offset, value & 0xFFFF);
    Put16(zip, offset + 2, value >> 16);
}

// Where the parts of an archive without a comment are.
struct Layout {
    std::size_t end = 0;               // the end record
    std::vector<std::size_t> central;  // each entry's central directory header
    std::vector<std::size_t> local;    // each entry's local header
};

// Follows the offsets without checking them, so it is called on intact bytes, before a test
// patches them.
Layout LayoutOf(const std::string& zip) {
    Layout layout;
    // The end record takes 22 bytes when its comment is empty; with a comment this would point
    // into the wrong place.
    layout.end = zip.size() - 22;
    std::size_t header = ReadLe32(zip, layout.end + 16);
    for (std::uint16_t i = 0; i < ReadLe16(zip, layout.end + 10); ++i) {
        layout.central.push_back(header);
        layout.local.push_back(ReadLe32(zip, header + 42));
        // The next header follows the 46 fixed bytes, the name, the extra field and the comment.
        // With the name cert1/ and nothing else that is 52 bytes.
        header +=
            46u + std::size_t{ReadLe16(zip, header + 28)} + ReadLe16(zip, header + 30) + ReadLe16(zip, header + 32);
    }
    return layout;
}

// Gives the word read for an accepted archive and the reader's message otherwise, so a test that
// expects a refusal also fails when the archive is accepted.
std::string ReadError(const std::string& zip) {
    ZipArchive archive;
    std::string error;
    return ZipReader(zip, archive, error) ? std::string("read") : error;
}

std::string WriteFile(const TempDir& dir, const std::string& name, const std::string& bytes) {
    const std::string path = dir.File(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream is closed when this statement ends, so the bytes are written out before
    // a tool is started on the path.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(ZipArchiveTest, PathsSplitAndSafety) {
    using Parts = std::vector<std::string>;
    // An inner double slash or a leading slash gives an empty part, a trailing slash gives none,
    // and the empty path has no parts at all.
    EXPECT_EQ(SplitPath("cert1/device-7/x"), (Parts{"cert1", "device-7", "x"}));
    EXPECT_EQ(SplitPath("a//b/"), (Parts{"a", "", "b"}));
    EXPECT_EQ(SplitPath("/a"), (Parts{"", "a"}));
    EXPECT_EQ(SplitPath(""), Parts{});

    // Empty parts, whole parts of one or two dots, backslashes, colons and control bytes are
    // refused. One trailing slash is fine, as cert1/ below shows, but a// still has an empty part.
    for (const char* unsafe : {"", "cert1/../x", "cert1//x", "/cert1/x", "cert1\\x", "C:x", "cert1/./x", "..",
                               "cert1/x\x01", "cert1/\x7F", "a//"}) {
        EXPECT_FALSE(IsSafeZipPath(unsafe)) << unsafe;
    }
    for (const char* safe : {"cert1", "cert1/", "cert1/device-7/port-2/csr-hub.pem", "cert1/caf\xC3\xA9", "a..b"}) {
        EXPECT_TRUE(IsSafeZipPath(safe)) << safe;
    }
}

TEST(ZipArchiveTest, TheWriterPutsFoldersFirstAndReadsBack) {
    // Only the hub folder is added by name. The three folders above it follow from the paths and
    // still get entries of their own.
    const std::string zip =
        Zip({{"cert1/device-7/port-2/csr-hub.pem", "request"}, {"cert1/empty.txt", ""}}, {"cert1/device-7/port-2/hub"});
    const Layout layout = LayoutOf(zip);
    const std::vector<std::string> names{"cert1/",
                                         "cert1/device-7/",
                                         "cert1/device-7/port-2/",
                                         "cert1/device-7/port-2/hub/",
                                         "cert1/device-7/port-2/csr-hub.pem",
                                         "cert1/empty.txt"};
    ASSERT_EQ(layout.central.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const std::size_t c = layout.central[i];
        EXPECT_EQ(zip.substr(c + 46, ReadLe16(zip, c + 28)), names[i]);
        const bool folder = names[i].back() == '/';
        EXPECT_EQ(ReadLe16(zip, c + 8), 0x0800) << "UTF-8 names, no other flag";
        // Files are deflated (8) even when empty; folders have no data and are stored (0).
        EXPECT_EQ(ReadLe16(zip, c + 10), folder ? 0 : 8);
        EXPECT_EQ(ReadLe16(zip, c + 12), kStamp.time);
        EXPECT_EQ(ReadLe16(zip, c + 14), kStamp.date);
        EXPECT_EQ(ReadLe32(zip, c + 38), folder ? 0x10u : 0u);
        if (folder) {
            EXPECT_EQ(ReadLe32(zip, c + 20), 0u);
            EXPECT_EQ(ReadLe32(zip, c + 24), 0u);
        }
        EXPECT_EQ(zip.substr(layout.local[i], 4), std::string("PK\x03\x04", 4));
    }
    // Entry 5 is cert1/empty.txt. Its data follows the 30 fixed bytes and the name, provided the
    // local header has no extra field. The 03 holds the last-block bit and the fixed-code block
    // type, and the zero bits after it are the end-of-block code.
    EXPECT_EQ(zip.substr(layout.local[5] + 30 + names[5].size(), 2), std::string("\x03\x00", 2))
        << "an empty file is the empty deflate stream";

    ZipArchive archive;
    std::string error;
    ASSERT_TRUE(ZipReader(zip, archive, error)) << error;
    EXPECT_EQ(archive.files.size(), 2u);
    EXPECT_EQ(archive.files.at("cert1/device-7/port-2/csr-hub.pem"), "request");
    EXPECT_EQ(archive.files.at("cert1/empty.txt"), "");
    EXPECT_EQ(archive.folders,
              (std::set<std::string>{"cert1", "cert1/device-7", "cert1/device-7/port-2", "cert1/device-7/port-2/hub"}));
}

TEST(ZipArchiveTest, TimestampsAreMsDosTimes) {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 9;
    local.tm_hour = 14;
    local.tm_min = 7;
    // Zip times count in steps of two seconds: 43 / 2 is 21, the same as 42 / 2 in kStamp, so the
    // odd second is dropped.
    local.tm_sec = 43;
    const ZipTimestamp stamp = ZipTimestampOf(local);
    EXPECT_EQ(stamp.time, kStamp.time);
    EXPECT_EQ(stamp.date, kStamp.date);
    local.tm_year = 1970 - 1900;
    EXPECT_EQ(ZipTimestampOf(local).date, 3 * 32 + 9) << "before 1980 counts as 1980";
}

// The standard tools open what the writer writes, names, contents and times alike.
TEST(ZipArchiveTest, TheStandardToolsOpenTheWritersArchives) {
    TempDir dir;
    std::string big;
    // The lines add up to 48890 bytes, more than the 32768 that deflate can look back over, so the
    // stream is tested past one window.
    for (int i = 0; i < 5000; ++i) {
        big += "line " + std::to_string(i) + "\n";
    }
    const std::string path =
        WriteFile(dir, "written.zip",
                  Zip({{"cert1/device-7/port-2/csr-hub.pem", "-----BEGIN CERTIFICATE REQUEST-----\n"},
                       {"cert1/request-notes.txt", big},
                       {"cert1/empty", ""}},
                      {"cert1/device-7/port-2/hub"}));
    const ToolRun unzip = RunStandardTool({"unzip", "-t", path});
    EXPECT_EQ(unzip.exitCode, 0) << unzip.output;
    EXPECT_NE(unzip.output.find("No errors detected"), std::string::npos) << unzip.output;

    // The names are compared as a list, so order counts: cert1/empty comes before
    // cert1/request-notes.txt although it was added after it.
    const std::string check =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None\n"
        "names = [i.filename for i in z.infolist()]\n"
        "assert names == ['cert1/', 'cert1/device-7/', 'cert1/device-7/port-2/', 'cert1/device-7/port-2/hub/',\n"
        "                 'cert1/device-7/port-2/csr-hub.pem', 'cert1/empty', 'cert1/request-notes.txt'], names\n"
        "assert all(i.is_dir() == i.filename.endswith('/') for i in z.infolist())\n"
        "assert all(i.date_time == (2026, 3, 9, 14, 7, 42) for i in z.infolist())\n"
        "assert z.read('cert1/request-notes.txt') == b''.join(b'line %d\\n' % i for i in range(5000))\n"
        "assert z.read('cert1/empty') == b''\n";
    const ToolRun python = RunStandardTool({"python3", "-c", check, path});
    EXPECT_EQ(python.exitCode, 0) << python.output;
}

// zip's archives read: deflated, stored, and streamed (sizes in data descriptors).
TEST(ZipArchiveTest, TheReaderReadsWhatZipWrites) {
    TempDir dir;
    std::string notes;
    for (int i = 0; i < 3000; ++i) {
        notes += "note " + std::to_string(i) + "\n";
    }
    WriteFile(dir, "tree/cert1/device-7/port-2/opr-hub.pem", "certificate\n");
    WriteFile(dir, "tree/cert1/response-notes.txt", notes);
    // No file lies in this folder to imply it, so it is read back only through the entry that zip
    // writes for it.
    std::filesystem::create_directories(dir.Path() / "tree/cert1/device-7/port-2/hub");
    const std::string tree = dir.File("tree");
    struct Case {
        const char* name;
        std::vector<std::string> command;
    };
    // Each name is also the stem of the archive its command writes. In the streamed case zip
    // writes into a pipe and cannot go back to fill in the local header, so CRC and sizes follow
    // the data.
    const Case cases[] = {
        {"deflated", {"zip", "-q", "-r", dir.File("deflated.zip"), "cert1"}},
        {"stored", {"zip", "-q", "-r", "-0", dir.File("stored.zip"), "cert1"}},
        {"streamed", {"sh", "-c", "zip -q -r - cert1 | cat > " + dir.File("streamed.zip")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = RunStandardTool(c.command, tree);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ZipArchive archive;
        std::string error;
        const std::string zip = ReadWholeFile(dir.File(std::string(c.name) + ".zip"));
        ASSERT_TRUE(ZipReader(zip, archive, error)) << error;
        // Counted before the lookups below, because operator[] would add a name that is not there.
        EXPECT_EQ(archive.files.size(), 2u);
        EXPECT_EQ(archive.files["cert1/device-7/port-2/opr-hub.pem"], "certificate\n");
        EXPECT_EQ(archive.files["cert1/response-notes.txt"], notes);
        EXPECT_EQ(archive.folders.count("cert1/device-7/port-2/hub"), 1u);
        // Without this check the case could pass on an ordinary archive. Bit 3 of the flags marks
        // sizes that follow the data.
        if (std::string(c.name) == "streamed") {
            const Layout layout = LayoutOf(zip);
            EXPECT_NE(ReadLe16(zip, layout.central.back() + 8) & 0x0008, 0) << "written with data descriptors";
        }
    }
    const ToolRun zip64 = RunStandardTool({"zip", "-q", "-r", "-fz", dir.File("zip64.zip"), "cert1"}, tree);
    ASSERT_EQ(zip64.exitCode, 0) << zip64.output;
    EXPECT_EQ(ReadError(ReadWholeFile(dir.File("zip64.zip"))), "zip64 files are not supported");
}

TEST(ZipArchiveTest, TheReaderTakesEmptyArchivesAndLongComments) {
    // An archive of one file is emptied by zeroing its counts and directory size. A bare end
    // record would not do: the reader wants a local header at the start, as the case with only an
    // end record in the next test shows.
    std::string empty = Zip({{"cert1/a", "x"}});
    const Layout layout = LayoutOf(empty);
    Put16(empty, layout.end + 8, 0);
    Put16(empty, layout.end + 10, 0);
    Put32(empty, layout.end + 12, 0);
    ZipArchive archive;
    std::string error;
    EXPECT_TRUE(ZipReader(empty, archive, error)) << error;
    EXPECT_TRUE(archive.files.empty() && archive.folders.empty());

    std::string commented = Zip({{"cert1/a", "x"}});
    // The comment length is the last field of the end record, and 65535 is the most it can hold.
    // The record then starts 65535 + 22 = 65557 bytes before the end and must be found that far
    // back.
    Put16(commented, commented.size() - 2, 65535);
    commented += std::string(65535, 'c');
    EXPECT_EQ(ReadError(commented), "read");
}

// Every way an archive can be wrong ends with its own message, before any
// entry is inflated into more than it declares.
TEST(ZipArchiveTest, TheReaderRefusesWhatItCannotTrust) {
    const std::string good = Zip({{"cert1/a", "alpha alpha alpha"}, {"cert1/b", "beta"}});
    const Layout layout = LayoutOf(good);
    // Entries: 0 cert1/, 1 cert1/a, 2 cert1/b.
    const std::size_t a = layout.central[1];
    const std::size_t b = layout.central[2];
    using Patch = std::function<void(std::string&)>;
    // The message is compared in full, so a case also shows which check answers first. An entry
    // count of 0xFFFF, for instance, is reported as zip64 and not as over the limit of 4096.
    struct Case {
        const char* what;
        Patch patch;
        std::string error;
    };
    // Offsets from layout.end are end record fields: 4 disk, 8 entries on this disk, 10 entries in
    // all, 16 directory offset. Offsets from a and b are directory header fields: 8 flags, 10
    // method, 16 CRC, 20 packed size, 24 unpacked size, 28 name length, 32 comment length, 42
    // local header offset, 46 name. In a name, + 6 skips cert1/ and reaches the letter. The
    // repeated name is patched in both headers of the last entry, so that they still agree with
    // each other.
    const Case cases[] = {
        {"too long", [](std::string& z) { z.resize(4194305); }, "the file is 4194305 bytes; the limit is 4194304"},
        {"no local header first", [](std::string& z) { z[2] = 9; },
         "not a zip file (a CARI file is a .zip with a cert1/ folder in it)"},
        {"only an end record", [&](std::string& z) { z = z.substr(layout.end); },
         "not a zip file (a CARI file is a .zip with a cert1/ folder in it)"},
        {"no end record", [&](std::string& z) { z[layout.end + 3] = 7; },
         "the zip file is damaged (no end-of-central-directory record)"},
        {"a second disk", [&](std::string& z) { Put16(z, layout.end + 4, 1); },
         "multi-part zip files are not supported"},
        {"counts differ", [&](std::string& z) { Put16(z, layout.end + 8, 2); },
         "multi-part zip files are not supported"},
        {"4097 entries", [&](std::string& z) { Put16(z, layout.end + 8, 4097), Put16(z, layout.end + 10, 4097); },
         "the zip has 4097 entries; the limit is 4096"},
        {"directory past the end record", [&](std::string& z) { Put32(z, layout.end + 16, 0xFFFFFFF0); },
         "the zip file is damaged (central directory out of range)"},
        {"a broken header", [&](std::string& z) { z[b + 2] = 9; },
         "the zip file is damaged (central directory entry 2)"},
        {"more entries than headers",
         [&](std::string& z) { Put16(z, layout.end + 8, 4), Put16(z, layout.end + 10, 4); },
         "the zip file is damaged (central directory entry 3)"},
        {"a name past the end", [&](std::string& z) { Put16(z, b + 28, 60000); },
         "the zip file is damaged (entry name out of range)"},
        {"encrypted", [&](std::string& z) { Put16(z, a + 8, 0x0801); }, "\"cert1/a\" is encrypted; CARI files are not"},
        {"zip64 size", [&](std::string& z) { Put32(z, a + 24, 0xFFFFFFFF); }, "zip64 files are not supported"},
        {"zip64 offset", [&](std::string& z) { Put32(z, a + 42, 0xFFFFFFFF); }, "zip64 files are not supported"},
        {"another method", [&](std::string& z) { Put16(z, a + 10, 12); },
         "\"cert1/a\" uses compression method 12; only stored (0) and deflate (8) are supported"},
        {"a local header elsewhere", [&](std::string& z) { Put32(z, a + 42, 1); },
         "the zip file is damaged (local header for \"cert1/a\")"},
        {"a local header past the end",
         [&](std::string& z) { Put32(z, a + 42, static_cast<std::uint32_t>(z.size() - 10)); },
         "the zip file is damaged (local header for \"cert1/a\")"},
        {"data past the end", [&](std::string& z) { Put32(z, a + 20, 0x7FFFFFFF); },
         "the zip file is damaged (data for \"cert1/a\" out of range)"},
        {"more inflated than declared", [&](std::string& z) { Put32(z, a + 24, 5); },
         "could not decompress \"cert1/a\""},
        {"less inflated than declared", [&](std::string& z) { Put32(z, a + 24, 100); },
         "could not decompress \"cert1/a\""},
        {"stored sizes differ", [&](std::string& z) { Put16(z, a + 10, 0), Put32(z, a + 24, 3); },
         "the zip file is damaged (size of \"cert1/a\")"},
        {"a wrong CRC", [&](std::string& z) { z[a + 16] ^= 1; }, "\"cert1/a\" is damaged (CRC mismatch)"},
        {"the same name twice", [&](std::string& z) { z[b + 46 + 6] = 'a', z[layout.local[2] + 30 + 6] = 'a'; },
         "\"cert1/a\" appears twice in the zip"},
        {"a local header with another name", [&](std::string& z) { z[layout.local[1] + 30 + 6] = 'c'; },
         "the zip file is damaged (the local header of \"cert1/a\" names another file)"},
        {"fewer entries counted than the directory holds",
         [&](std::string& z) { Put16(z, layout.end + 8, 2), Put16(z, layout.end + 10, 2); },
         "the zip file is damaged (the central directory holds more than the 2 entries its end record counts)"},
        {"a directory that ends before its last entry", [&](std::string& z) { Put16(z, b + 32, 3); },
         "the zip file is damaged (the central directory does not end where its end record says)"},
        {"a zip64 entry count",
         [&](std::string& z) { Put16(z, layout.end + 8, 0xFFFF), Put16(z, layout.end + 10, 0xFFFF); },
         "zip64 files are not supported"},
        {"a zip64 directory offset", [&](std::string& z) { Put32(z, layout.end + 16, 0xFFFFFFFF); },
         "zip64 files are not supported"},
        {"an unsafe name", [&](std::string& z) { z[a + 46 + 6] = '\x01'; }, "unsafe path in the zip: \"cert1/\\x01\""},
        {"a leading slash", [&](std::string& z) { z[a + 46] = '/'; }, "unsafe path in the zip: \"/ert1/a\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case patches a fresh copy, so damage does not add up and the offsets taken from
        // good still hold.
        std::string zip = good;
        c.patch(zip);
        EXPECT_EQ(ReadError(zip), c.error);
    }
}

TEST(ZipArchiveTest, TheReaderBoundsNamesAndWhatItUnpacks) {
    // The 6 bytes of cert1/ and 1018 more make 1024, the longest name allowed. The message below
    // says entry 1 because entries count from 0 and the folder cert1/ comes first.
    EXPECT_EQ(ReadError(Zip({{"cert1/" + std::string(1018, 'n'), "x"}})), "read");
    EXPECT_EQ(ReadError(Zip({{"cert1/" + std::string(1019, 'n'), "x"}})),
              "entry 1 of the zip has a name of 1025 bytes; the limit is 1024");
    // Twice 8388608 is 16777216, exactly the limit, and one byte more is refused. Zeros pack so
    // well that the archive stays far below its own limit of 4194304 bytes.
    EXPECT_EQ(ReadError(Zip({{"cert1/a", std::string(8388608, '\0')}, {"cert1/b", std::string(8388608, '\0')}})),
              "read");
    EXPECT_EQ(ReadError(Zip({{"cert1/a", std::string(8388608, '\0')}, {"cert1/b", std::string(8388609, '\0')}})),
              "the zip unpacks to more than 16777216 bytes");
    // Folders count with those above them: a few deep names are many folders.
    std::string deep = "cert1";
    for (int i = 0; i < 500; ++i) {
        deep += "/d";
    }
    Files deepFiles;
    // The number in front keeps the trees apart, so each file brings 502 folders: the number,
    // cert1 and 500 times d. Eight files make 4016, and the ninth makes 4518 and passes 4096. The
    // names have 1012 bytes, within their limit.
    for (int i = 0; i < 8; ++i) {
        deepFiles.push_back({std::to_string(i) + "/" + deep + "/file", "x"});
    }
    EXPECT_EQ(ReadError(StoredFilesOnly(deepFiles)), "read");
    // StoredFilesOnly() keeps this at nine entries. From Zip() each folder would be an entry too,
    // and the limit on entries would be passed as well.
    deepFiles.push_back({"8/" + deep + "/file", "x"});
    EXPECT_EQ(ReadError(StoredFilesOnly(deepFiles)), "the zip has more than 4096 folders");
    // A small archive that claims a huge entry is refused before it is inflated.
    std::string bomb = Zip({{"cert1/a", "x"}});
    // Only the declared size changes, to 2147483647. The message speaks of the total and not of a
    // failed decompression, so the declared size is checked first.
    Put32(bomb, LayoutOf(bomb).central[1] + 24, 0x7FFFFFFF);
    EXPECT_EQ(ReadError(bomb), "the zip unpacks to more than 16777216 bytes");
}

// Every archive cut short, in a block of exactly its size, is refused without
// a read past its end.
TEST(ZipArchiveTest, EveryCutShortArchiveIsRefused) {
    const std::string good = Zip({{"cert1/device-7/port-2/csr-hub.pem", "request"}, {"cert1/request-notes.txt", "n"}});
    for (std::size_t length = 0; length < good.size(); ++length) {
        // With a heap block of the exact length a memory checker can catch a read of even one byte
        // too many, which a view into good would hide. For length 0 the view passed on is empty.
        const auto block = std::make_unique<char[]>(length == 0 ? 1 : length);
        std::copy(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length), block.get());
        ZipArchive archive;
        std::string error;
        EXPECT_FALSE(ZipReader(std::string_view(block.get(), length), archive, error)) << length;
        EXPECT_FALSE(error.empty());
    }
}

TEST(ZipArchiveTest, RawStreams) {
    EXPECT_EQ(DeflateRaw(""), std::string("\x03\x00", 2));
    std::string out;
    EXPECT_TRUE(InflateRaw(std::string("\x03\x00", 2), 0, out));
    EXPECT_TRUE(out.empty());
    const std::string text(100000, 'z');
    EXPECT_TRUE(InflateRaw(DeflateRaw(text), text.size(), out));
    EXPECT_EQ(out, text);
    // Declares 99999 bytes for a stream of 100000.
    EXPECT_FALSE(InflateRaw(DeflateRaw(text), text.size() - 1, out)) << "never more than declared";
    // This is the well-known check value of CRC-32 for these nine digits, so a wrong polynomial or
    // bit order would show here.
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
}

}  // namespace
}  // namespace ZyrSc
