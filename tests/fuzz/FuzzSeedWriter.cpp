// Writes seed candidates for every fuzz harness into OUT/<harness>/, each
// behind the selector octets its harness reads first:
//   - the byte vectors of the unit tests (quoted hex texts such as "21 FF"
//     and braced lists of 0x.. octets) and the compact value texts,
//   - BVLC-SC messages of all thirteen kinds with every header part, made
//     with the tests' message builder, and packets of them,
//   - the URIs, configuration lines and command lines of the hub's tests,
//   - the end-to-end tests' runs as sequences of frames (HubSequenceSeeds).
// tests/fuzz/make-seeds.sh keeps the candidates that add coverage.
//
// Usage: fuzz_seed_writer SOURCE_DIR OUT_DIR

#include "hub/runtime/CommandLine.h"
#include "stack/encoding/BACnetObjectFactoryRegistry.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "tests/fuzz/hub/HubSequenceSeeds.h"
#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace BvlcSc = ZyrTest::BvlcSc;
namespace Datatype = ZyrBACnetStack::BACnetStackDatatype;
using Octets = std::vector<std::uint8_t>;

// Octets in the order std::less gives them, without the vectors' three-way
// comparison, which optimised g++ 12 builds misread as an overlong memcmp.
struct OctetsBefore {
    // A vector sorts before any longer one that it begins, so 01 comes before 01 00. Two vectors
    // count as duplicates only when neither sorts before the other, that is, when length and
    // octets both match.
    bool operator()(const Octets& a, const Octets& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
    }
};
using OctetSet = std::set<Octets, OctetsBefore>;

// The left operand is taken by value and grown, so neither argument at the call changes. Chains
// run left to right: Octets{0x00, 0x0E} + v + Octets{0x0F} puts v between the two.
Octets operator+(Octets a, const Octets& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The octets are the characters alone, with no terminating zero; an empty text gives no octets.
Octets Text(std::string_view text) {
    return Octets(text.begin(), text.end());
}

// The harnesses' seed folders; each seed is written once.
class Seeds {
public:
    explicit Seeds(fs::path out) : out_(std::move(out)) {}

    void Add(const std::string& harness, const Octets& seed) {
        // Repeats are judged per harness, so the same octets given to two harnesses are written in
        // both folders. Returning before a file is opened keeps the numbering free of gaps.
        if (!written_[harness].insert(seed).second) {
            return;
        }
        const fs::path folder = out_ / harness;
        fs::create_directories(folder);
        // The set already holds the new seed here, so its size is the file's number: the first
        // seed is "1". Names therefore follow the order of the Add calls. Binary mode keeps
        // Windows from writing an octet 0x0A as two.
        std::ofstream file(folder / std::to_string(written_[harness].size()), std::ios::binary);
        file.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
    }

    std::size_t Count() const {
        // A seed written for two harnesses counts twice, once for each file.
        std::size_t count = 0;
        for (const auto& [harness, seeds] : written_) {
            count += seeds.size();
        }
        return count;
    }

private:
    fs::path out_;
    // The seeds written so far, by harness. This one map tells repeats, numbers the files and
    // feeds Count, so an entry has to go in exactly when its file is written.
    std::map<std::string, OctetSet> written_;
};

// Every source file of the tests below `folder`.
std::vector<std::string> Sources(const fs::path& folder) {
    std::vector<fs::path> paths;
    // The walk takes in subfolders, and it throws when the folder does not exist, which ends the
    // run.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const fs::path& path = entry.path();
        if (entry.is_regular_file() && (path.extension() == ".cpp" || path.extension() == ".h")) {
            paths.push_back(path);
        }
    }
    // A directory walk has no fixed order. Sorting the paths keeps the literals, the joined
    // configuration file and the seed numbers the same from one run to the next.
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> texts;
    for (const fs::path& path : paths) {
        texts.push_back(ZyrTest::ReadWholeFile(path.string()));
    }
    return texts;
}

// The byte vectors of the sources: "21 FF" and {0x81, 0x0B, ...}.
OctetSet Vectors(const std::vector<std::string>& sources) {
    // The whole text between the quotes must be pairs of hex digits, each followed by at most one
    // space: "21 FF" and "21FF" both give 21 FF. Any literal of that shape counts, so a word such
    // as "face" gives FA CE. An empty literal does not match.
    static const std::regex kQuoted(R"re("((?:[0-9A-Fa-f]{2} ?)+)")re");
    // Only a list made up wholly of 0x.. octets matches, over several lines or with a trailing
    // comma too. A list that mixes in a character literal or a name is passed over, while an inner
    // list of a nested one is found by itself.
    static const std::regex kBraced(R"re(\{\s*(0x[0-9A-Fa-f]{2}(?:\s*,\s*0x[0-9A-Fa-f]{2})*)\s*,?\s*\})re");
    static const std::regex kOctet(R"re([0-9A-Fa-f]{2})re");
    static const std::regex kPrefixedOctet(R"re(0x([0-9A-Fa-f]{2}))re");
    OctetSet vectors;
    // Two passes: `vector` finds a whole list and captures its body, then `octet` picks the octets
    // out of that body. The set drops vectors that several tests share.
    const auto collect = [&](const std::string& source, const std::regex& vector, const std::regex& octet) {
        for (std::sregex_iterator match(source.begin(), source.end(), vector), end; match != end; ++match) {
            // The body needs a string of its own, because the inner iterator keeps pointing into
            // it while it runs.
            const std::string body = (*match)[1];
            Octets octets;
            for (std::sregex_iterator one(body.begin(), body.end(), octet); one != end; ++one) {
                // The size counts the whole match plus the groups. kPrefixedOctet has a group,
                // which leaves out the 0x; kOctet has none, so its whole match is the digits.
                const std::string digits = one->size() > 1 ? (*one)[1].str() : one->str();
                octets.push_back(static_cast<std::uint8_t>(std::stoul(digits, nullptr, 16)));
            }
            vectors.insert(octets);
        }
    };
    for (const std::string& source : sources) {
        collect(source, kQuoted, kOctet);
        collect(source, kBraced, kPrefixedOctet);
    }
    return vectors;
}

// The single-line string literals of the sources that `keep` accepts, with
// their escapes \n, \r, \t, \" and \\ undone.
template <typename Keep>
std::vector<std::string> Literals(const std::vector<std::string>& sources, Keep keep) {
    // The newline in the excluded set keeps a match on one line. A backslash always takes the next
    // character with it, so an escaped quote does not end the literal.
    static const std::regex kLiteral(R"re("((?:[^"\\\n]|\\.)*)")re");
    std::vector<std::string> literals;
    for (const std::string& source : sources) {
        for (std::sregex_iterator match(source.begin(), source.end(), kLiteral), end; match != end; ++match) {
            const std::string raw = (*match)[1];
            std::string text;
            for (std::size_t i = 0; i < raw.size(); ++i) {
                // The second test keeps the step to the escaped character inside the text.
                if (raw[i] != '\\' || i + 1 == raw.size()) {
                    text += raw[i];
                    continue;
                }
                const char escaped = raw[++i];
                // Any other escape just loses its backslash, which is right for \" and \\. The
                // five characters a=1\n in a source become four, the last a real newline.
                text += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped == 't' ? '\t' : escaped;
            }
            // The filter sees the text after its escapes are undone, so a caller can look for a
            // real newline at the end.
            if (keep(text)) {
                literals.push_back(text);
            }
        }
    }
    return literals;
}

// The command lines of the sources' tables: {{"--a", "b"}, ...}.
std::vector<std::vector<std::string>> CommandLines(const std::vector<std::string>& sources) {
    // Two opening braces are required, so what matches is the first row of a table, and only if
    // that row holds nothing but string literals.
    static const std::regex kList(R"re(\{\{\s*("(?:[^"\\]|\\.)*"(?:\s*,\s*"(?:[^"\\]|\\.)*")*)\s*\})re");
    static const std::regex kItem(R"re("((?:[^"\\]|\\.)*)")re");
    std::vector<std::vector<std::string>> lines;
    for (const std::string& source : sources) {
        for (std::sregex_iterator match(source.begin(), source.end(), kList), end; match != end; ++match) {
            const std::string body = (*match)[1];
            std::vector<std::string> line;
            for (std::sregex_iterator item(body.begin(), body.end(), kItem); item != end; ++item) {
                // Items are taken as they are spelled in the source: unlike in Literals, escapes
                // are not undone.
                line.push_back((*item)[1]);
            }
            lines.push_back(line);
        }
    }
    return lines;
}

// BVLC-SC messages of every function, each with every header part.
std::vector<Octets> BvlcScMessages(const OctetSet& npdus) {
    const BvlcSc::Vmac vmac{0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
    const BvlcSc::Vmac peer{0x02, 0x66, 0x77, 0x88, 0x99, 0xAA};
    const BvlcSc::Uuid uuid{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0,
                            0x0F, 0xED, 0xCB, 0xA9, 0x87, 0x65, 0x43, 0x21};
    const BvlcSc::HeaderOption hello{2, false, Octets{0x01}};
    const BvlcSc::HeaderOption secure{1, true, std::nullopt};
    const BvlcSc::HeaderOption proprietary{31, true, Octets{0x01, 0x02, 0x03, 0x04}};
    // From a bare header, through each VMAC alone and both together, to options in the first list,
    // the second and both. Every payload, Connect-Request and NPDU below is built once with each
    // of these six.
    const std::vector<BvlcSc::Addressing> addressings = {
        {},
        {vmac, std::nullopt, {}, {}},
        {std::nullopt, peer, {}, {}},
        {vmac, peer, {hello}, {}},
        {std::nullopt, std::nullopt, {hello, proprietary}, {secure}},
        {vmac, peer, {proprietary}, {secure, proprietary}},
    };
    // Functions 0x01, 0x06 and 0x07 have no row here. The builder calls below supply them, and
    // together they make up the thirteen kinds.
    const std::vector<std::pair<std::uint8_t, Octets>> payloads = {
        {0x00, {0x06, 0x00}},                                          // BVLC-Result ACK of a Connect-Request
        {0x00, {0x02, 0x01, 0x00, 0x00, 0x07, 0x00, 0x35, 'n', 'o'}},  // NAK with details
        {0x02, {}},
        {0x03, Text("wss://10.0.0.1:4443/ wss://[fe80::1]:4443/hub")},
        {0x04, {0x01, 0x01, 0x06, 0x40, 0x05, 0xD9}},
        {0x05, {}},
        {0x08, {}},
        {0x09, {}},
        {0x0A, {}},
        {0x0B, {}},
        {0x0C, {0x05, 0x55, 0x07, 0xDE, 0xAD}},
    };
    std::vector<Octets> messages;
    // With N NPDUs each addressing gives 11 payload messages, one Connect-Request and N
    // encapsulated NPDUs, and two messages follow the loop: for N = 10 that is 6 * 22 + 2 = 134.
    // The order matters to main, which pairs each message with the one before it.
    for (const BvlcSc::Addressing& addressing : addressings) {
        for (const auto& [function, payload] : payloads) {
            messages.push_back(BvlcSc::Message(function, 0x1234, payload, addressing));
        }
        messages.push_back(BvlcSc::ConnectRequest(vmac, uuid, 7, addressing));
        for (const Octets& npdu : npdus) {
            messages.push_back(BvlcSc::EncapsulatedNpdu(npdu, 9, addressing));
        }
    }
    messages.push_back(BvlcSc::ConnectAccept(peer, uuid, 7));
    messages.push_back(BvlcSc::ResultNak(0x06, 7, 7, 0x36, "duplicate VMAC"));
    return messages;
}

// The NPDUs the packets carry: the tests' NPDUs, and their APDUs behind a
// plain NPDU header.
OctetSet Npdus(const OctetSet& networkVectors, const OctetSet& apduVectors) {
    OctetSet npdus;
    for (const Octets& vector : networkVectors) {
        // An NPDU starts with its version octet, 0x01, and a control octet must follow. Vectors of
        // the network tests that fail either test are left out.
        if (vector.size() >= 2 && vector[0] == 0x01) {
            npdus.insert(vector);
        }
    }
    for (const Octets& apdu : apduVectors) {
        // The APDU vectors are not filtered: 10 08 becomes 01 04 10 08, whatever the octets mean.
        npdus.insert(Octets{0x01, 0x04} + apdu);
    }
    return npdus;
}

// A count of zero gives no octets. The count is of whole groups, so 300 times {0x21, 0x01} is 600
// octets.
Octets Repeated(std::size_t count, const Octets& octets) {
    Octets repeated;
    for (std::size_t i = 0; i < count; ++i) {
        repeated = repeated + octets;
    }
    return repeated;
}

// The value harnesses, as the vectors of the stack's tests feed them.
void WriteValueSeeds(Seeds& seeds, const OctetSet& vectors) {
    for (const Octets& v : vectors) {
        for (const std::uint8_t s : Octets{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
                                           0x0D, 0x10, 0x22, 0x2B}) {
            seeds.Add("PrimitiveDecodeFuzz", Octets{s} + v);
        }
        for (std::uint8_t s = 0x00; s <= 0x0A; ++s) {
            seeds.Add("SequenceOfDecodeFuzz", Octets{s} + v);
        }
        seeds.Add("GenericValueDecodeFuzz", Octets{0x00} + v);
        // The same vector once more as the content of context tag 0: 0x0E is its opening tag and
        // 0x0F its closing tag.
        seeds.Add("GenericValueDecodeFuzz", Octets{0x00, 0x0E} + v + Octets{0x0F});
        for (const std::uint8_t d :
             Octets{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x49}) {
            seeds.Add("TypedValueDecodeFuzz", Octets{d, 0x00, 0xFF, 0x00, 0x00, 0x0E} + v + Octets{0x0F});
        }
    }
    // Inputs at the bounds of one decoding: more values than a holder or a
    // list takes, and opening tags nested deeper than the generic decoding goes.
    seeds.Add("GenericValueDecodeFuzz", Octets{0x00} + Repeated(4097, {0x00}));
    seeds.Add("GenericValueDecodeFuzz", Octets{0x00} + Repeated(4097, {0x08}));
    // As many closing tags as opening ones, so the nesting is balanced and only its depth is out
    // of the ordinary.
    seeds.Add("GenericValueDecodeFuzz", Octets{0x00} + Repeated(33, {0x0E}) + Repeated(33, {0x0F}));
    seeds.Add("TypedValueDecodeFuzz",
              Octets{0x0E, 0x00, 0xFF, 0x00, 0x00, 0x0E} + Repeated(4097, {0x08}) + Octets{0x0F});
    seeds.Add("TypedValueDecodeFuzz",
              Octets{0x00, 0x00, 0xFF, 0x00, 0x00, 0x0E} + Repeated(4097, {0x00}) + Octets{0x0F});
    seeds.Add("SequenceOfDecodeFuzz", Octets{0x04} + Repeated(4097, {0x21, 0x00}));
}

// The datatypes of FactoryValueDecodeFuzz: the primitives, those the
// factory builds and the classes the harness adds.
std::vector<std::uint8_t> FactoryDatatypes() {
    std::vector<std::uint8_t> datatypes;
    // The counter is wider than an octet because an 8-bit one would wrap from 255 to 0 and the
    // loop would never end.
    for (unsigned d = 0; d < 256; ++d) {
        const auto datatype = static_cast<std::uint8_t>(d);
        // The same test as in Make of FactoryValueDecodeFuzz, which returns null for a datatype
        // that is neither primitive, registered nor in its switch. A seed for such a datatype
        // would decode nothing.
        if (datatype < Datatype::kPrimitiveCount ||
            ZyrBACnetStack::BACnetObjectFactoryRegistry::Find(datatype) != nullptr) {
            datatypes.push_back(datatype);
        }
    }
    // These are the cases of that switch. A class added there needs its datatype here too, or it
    // gets no seeds. One that is also registered would be listed twice, which does no harm, since
    // Seeds::Add drops the repeats.
    for (const std::uint8_t datatype :
         {Datatype::kAddress, Datatype::kError, Datatype::kPropertyReference, Datatype::kPropertyValue,
          Datatype::kReadResult, Datatype::kRecipientProcess, Datatype::kCovReference,
          Datatype::kCovSubscriptionSpecification, Datatype::kLogDatum, Datatype::kReadRangeACK,
          Datatype::kSingleLogData, Datatype::kLogData, Datatype::kEventLogDatum, Datatype::kPropertyStates,
          Datatype::kAuthenticationPolicyElement, Datatype::kNotificationParameters}) {
        datatypes.push_back(datatype);
    }
    return datatypes;
}

// The compact value texts of the stack's tests: {Datatype::kName, "text", ...}.
void WriteCompactTextSeeds(Seeds& seeds, const std::vector<std::string>& sources) {
    // All three kinds of row in the .def expand to the same name and number pair, so the table
    // follows the datatype list by itself. The names must be spelled as they stand after
    // Datatype:: in the tests, since the lookup below compares them as text.
    static const std::map<std::string, std::uint8_t> kNumbers = {
#define BACNET_PRIMITIVE_DATATYPE(identifier, number) {#identifier, number},
#define BACNET_FACTORY_DATATYPE(identifier, number) {#identifier, number},
#define BACNET_DATATYPE(identifier, number) {#identifier, number},
#include "stack/encoding/BACnetStackDatatype.def"
#undef BACNET_DATATYPE
#undef BACNET_FACTORY_DATATYPE
#undef BACNET_PRIMITIVE_DATATYPE
    };
    // A row must be laid out just so, with one space after the comma and a name of letters only;
    // others are passed over.
    static const std::regex kRow(R"re(\{Datatype::(k[A-Za-z]+), "((?:[^"\\]|\\.)*)")re");
    for (const std::string& source : sources) {
        for (std::sregex_iterator match(source.begin(), source.end(), kRow), end; match != end; ++match) {
            const auto number = kNumbers.find((*match)[1]);
            if (number != kNumbers.end()) {
                // The datatype octet and then the text, as CompactValueStringFuzz reads them. The
                // text keeps its escapes as the source spells them.
                seeds.Add("CompactValueStringFuzz", Octets{number->second} + Text((*match)[2].str()));
            }
        }
    }
}

void WriteHubSeeds(Seeds& seeds, const fs::path& tests) {
    const std::vector<std::string> hubSources = Sources(tests / "hub");
    // URIs are gathered from all the tests, not the hub's alone. A literal is taken whole, so one
    // that lists several URIs makes one seed.
    const std::vector<std::string> uris =
        Literals(Sources(tests), [](const std::string& text) { return text.find("://") != std::string::npos; });
    for (const std::string& uri : uris) {
        seeds.Add("UriParseFuzz", Text(uri));
    }

    // Configuration lines alone and all of them as one file, then command lines.
    const std::vector<std::string> lines = Literals(hubSources, [](const std::string& text) {
        // A literal that holds several lines passes as one if its last character is a newline:
        // "a=1\nb=2\n" is kept whole, "a=1" is not.
        return text.find('=') != std::string::npos && !text.empty() && text.back() == '\n';
    });
    std::string file;
    for (const std::string& line : lines) {
        seeds.Add("HubOptionsFuzz", Text(line));
        file += line;
    }
    seeds.Add("HubOptionsFuzz", Text(file));
    std::vector<std::vector<std::string>> commandLines = CommandLines(hubSources);
    // The braced list needs all five tables to be of one type; a table of another type would not
    // compile here.
    for (const auto& table : {ZyrSc::kValuedOptions, ZyrSc::kOnOffOptions, ZyrSc::kRemovedOptions, ZyrSc::kFlags,
                              ZyrSc::kFileOnlySecretOptions}) {
        for (const std::string_view option : table) {
            // Every option is followed by "1", the flags too, so the seeds also cover an argument
            // after an option that is not in the table of valued ones.
            commandLines.push_back({std::string(option), "1"});
        }
    }
    for (const auto& arguments : commandLines) {
        // Every command line seed starts with the whole configuration text, and each argument
        // follows behind a zero octet: {"--a", "b"} gives the text, 00, --a, 00, b. A zero can
        // part them because no command line argument can contain one.
        Octets seed = Text(file);
        for (const std::string& argument : arguments) {
            seed = seed + Octets{0x00} + Text(argument);
        }
        seeds.Add("HubOptionsFuzz", seed);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    const fs::path tests = fs::path(argv[1]) / "tests";
    Seeds seeds{fs::path(argv[2])};

    const std::vector<std::string> stackSources = Sources(tests / "stack");
    // Sources goes down into subfolders, so this set already includes the vectors of the folders
    // read one by one below. Those narrower sets serve harnesses that would gain little from the
    // rest.
    const OctetSet vectors = Vectors(stackSources);
    const OctetSet networkVectors = Vectors(Sources(tests / "stack" / "network"));
    const OctetSet apduVectors = Vectors(Sources(tests / "stack" / "app"));
    const OctetSet scVectors = Vectors(Sources(tests / "stack" / "sc"));
    // A narrower set for the factory harness, where every vector is tried with every datatype in
    // four forms: 60 datatypes and 100 vectors already make up to 24000 seeds.
    OctetSet valueVectors;
    for (const char* folder : {"datatypes", "encoding", "sc", "services"}) {
        const OctetSet found = Vectors(Sources(tests / "stack" / folder));
        valueVectors.insert(found.begin(), found.end());
    }

    WriteValueSeeds(seeds, vectors);
    WriteCompactTextSeeds(seeds, stackSources);

    for (const Octets& v : vectors) {
        seeds.Add("NpduFuzz", Octets{0x00} + v);
        seeds.Add("NpduFuzz", Octets{0x01} + v);
    }
    for (const Octets& v : apduVectors) {
        // The APDU's own class, with the max-APDU codes of the segments and
        // both window sizes.
        for (const std::uint8_t s : Octets{0x08, 0x18, 0x38, 0x58, 0x68, 0x78, 0xF8}) {
            seeds.Add("ApduFuzz", Octets{s} + v);
        }
    }
    // Requests and answers long enough to be cut into segments.
    seeds.Add("ApduFuzz", Octets{0x08, 0x02, 0x05, 0x07, 0x0F} + Repeated(300, {0x21, 0x01}));
    // The first octet is the selector, so the APDU itself has 3 + 600 = 603 octets.
    seeds.Add("ApduFuzz", Octets{0x68, 0x30, 0x07, 0x0C} + Repeated(300, {0x21, 0x01}));

    for (const std::uint8_t datatype : FactoryDatatypes()) {
        for (const Octets& v : valueVectors) {
            // The form octet 0x0F means no context tag, so the vector follows directly. With 0x00
            // the harness expects context tag 0, hence the tags 0x0E and 0x0F around the vector.
            seeds.Add("FactoryValueDecodeFuzz", Octets{datatype, 0x0F} + v);
            // The doubled vectors give the harness a second value after the first. Where the
            // vector decodes as one whole value, both are written alike and the run gets as far as
            // comparing them.
            seeds.Add("FactoryValueDecodeFuzz", Octets{datatype, 0x0F} + v + v);
            seeds.Add("FactoryValueDecodeFuzz", Octets{datatype, 0x00, 0x0E} + v + Octets{0x0F});
            seeds.Add("FactoryValueDecodeFuzz",
                      Octets{datatype, 0x00, 0x0E} + v + Octets{0x0F, 0x0E} + v + Octets{0x0F});
        }
    }
    // The parameter families' vectors are read by the families' CHOICEs alone.
    const OctetSet parameterVectors = Vectors(Sources(tests / "stack" / "parameters"));
    for (const std::uint8_t datatype :
         {Datatype::kEventParameter, Datatype::kFaultParameter, Datatype::kNotificationParameters}) {
        for (const Octets& v : parameterVectors) {
            seeds.Add("FactoryValueDecodeFuzz", Octets{datatype, 0x0F} + v);
            seeds.Add("FactoryValueDecodeFuzz", Octets{datatype, 0x00, 0x0E} + v + Octets{0x0F});
        }
    }

    const std::vector<Octets> messages = BvlcScMessages(Npdus(networkVectors, apduVectors));
    std::vector<Octets> allMessages = messages;
    // The built messages come first and the vectors of the BACnet/SC tests after them, so the
    // first vector is paired with the last built message below.
    allMessages.insert(allMessages.end(), scVectors.begin(), scVectors.end());
    for (std::size_t i = 0; i < allMessages.size(); ++i) {
        const Octets& m = allMessages[i];
        // The function octet is read from m[0] below, so there must be one.
        if (m.empty()) {
            continue;
        }
        seeds.Add("BvlcScPeekFuzz", m);
        seeds.Add("BvlcScMessageFuzz", Octets{0x0D} + m);
        // For functions 0 to 12 this names the same class as 0x0D does. For a larger first octet
        // the two differ: 0x15 has no class of its own, but its low nibble selects class 5.
        seeds.Add("BvlcScMessageFuzz", Octets{static_cast<std::uint8_t>(m[0] & 0x0F)} + m);
        seeds.Add("BvlcScMessageFuzz", Octets{0x0E} + m);
        // Each message after the one before it, and after itself.
        const Octets& before = allMessages[i == 0 ? 0 : i - 1];
        for (const std::uint8_t allowNpduOnly : Octets{0x00, 0x01}) {
            for (const Octets* first : {&before, &m}) {
                const auto length = static_cast<std::uint16_t>(first->size());
                // The length of the first message goes high octet first, so 300 octets are written
                // as 01 2C. The second message has no length of its own: it is whatever remains.
                seeds.Add("ScPacketFuzz", Octets{allowNpduOnly, static_cast<std::uint8_t>(length >> 8),
                                                 static_cast<std::uint8_t>(length)} +
                                              *first + m);
            }
        }
    }
    for (const Octets& option : {Octets{0x02}, Octets{0x22, 0x00, 0x01, 0x01}, Octets{0xE1, 0x00, 0x02, 0xAB, 0xCD}}) {
        // Selector 0x0F has the harness decode a header option by itself, without a message around
        // it.
        seeds.Add("BvlcScMessageFuzz", Octets{0x0F} + option);
    }

    for (const Octets& v : Vectors(Sources(tests / "common"))) {
        seeds.Add("BipPacketFuzz", Octets{0xFF} + v);
        seeds.Add("BipPacketFuzz", Octets{0x10} + v);
    }
    WriteHubSeeds(seeds, tests);
    // Both hub harnesses get the same sequences, each in its own folder, so each sequence adds two
    // to the count printed below.
    for (const Octets& sequence : ZyrFuzz::HubSequenceSeeds()) {
        seeds.Add("HubRelayFuzz", sequence);
        seeds.Add("HubDeviceFuzz", sequence);
    }
    std::printf("%zu seed candidates in %s\n", seeds.Count(), argv[2]);
    return 0;
}
