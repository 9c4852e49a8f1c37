/*
 * Pins the text form of a certificate commit record: a heading line, one tab-separated line per
 * file and a closing end line. One test writes a record, compares the text byte for byte and
 * parses it back. The other feeds Parse a list of damaged texts and expects a refusal that leaves
 * the caller's record untouched.
 */
#include "hub/certs/CertCommitRecord.h"

#include <gtest/gtest.h>

#include <string>

namespace ZyrTest {
namespace {

using ZyrSc::CertCommitRecord;

// The lower-case hex SHA-256 digest that Digest("abc") must yield, 64 characters long.
constexpr const char* kAbcDigest = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST(CertCommitRecordTest, TextAndBack) {
    CertCommitRecord record;
    // One file has a digest and one has none, because a missing digest has a written form of its
    // own, the word absent.
    record.files = {{"cert1/issuer/iss-1.pem", "cert1/issuer/iss-1.pem.tmp", CertCommitRecord::Digest("abc")},
                    {"cert1/issuer/iss-2.pem", "cert1/issuer/iss-2.pem.tmp", std::nullopt}};
    const std::string text = record.Text();
    EXPECT_EQ(text, std::string("certificate commit\n") + kAbcDigest +
                        "\tcert1/issuer/iss-1.pem\tcert1/issuer/iss-1.pem.tmp\n"
                        "absent\tcert1/issuer/iss-2.pem\tcert1/issuer/iss-2.pem.tmp\n"
                        "end\n");
    CertCommitRecord parsed;
    ASSERT_TRUE(CertCommitRecord::Parse(text, parsed));
    ASSERT_EQ(parsed.files.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(parsed.files[i].target, record.files[i].target);
        EXPECT_EQ(parsed.files[i].temporary, record.files[i].temporary);
        EXPECT_EQ(parsed.files[i].digest, record.files[i].digest);
    }
    // A record without files is valid, and parsing it into the object used above must drop the two
    // entries left there.
    ASSERT_TRUE(CertCommitRecord::Parse("certificate commit\nend\n", parsed));
    EXPECT_TRUE(parsed.files.empty());

    // Tab and newline separate the fields and lines of the text, so a name holding either could
    // not be read back; spaces and colons do no harm.
    EXPECT_FALSE(CertCommitRecord::CanName("a\tb"));
    EXPECT_FALSE(CertCommitRecord::CanName("a\nb"));
    EXPECT_FALSE(CertCommitRecord::CanName(""));
    EXPECT_TRUE(CertCommitRecord::CanName("C:/Program Data/hub/certs/iss 1.pem"));
}

TEST(CertCommitRecordTest, AnythingButAWholeRecordIsRefused) {
    const std::string line = std::string(kAbcDigest) + "\ta.pem\ta.pem.tmp\n";
    // Refused here are texts cut before or within the end line, text after it, CRLF line ends, a
    // digest of 63 characters or in upper case, too few or too many fields, and an empty name.
    const std::string texts[] = {
        "",
        "certificate commit\n",
        "certificate commit\n" + line,
        "certificate commit\n" + line + "end",
        "certificate commit\n" + line + "end\nend\n",
        "certificate commit\r\n" + line + "end\r\n",
        "certificate commit\n" + std::string(kAbcDigest).substr(1) + "\ta.pem\ta.pem.tmp\nend\n",
        "certificate commit\nBA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD\ta.pem\ta.pem.tmp\nend\n",
        "certificate commit\nnone\ta.pem\ta.pem.tmp\nend\n",
        std::string("certificate commit\n") + kAbcDigest + "\ta.pem\nend\n",
        std::string("certificate commit\n") + kAbcDigest + "\ta.pem\ta.pem.tmp\tb\nend\n",
        std::string("certificate commit\n") + kAbcDigest + "\t\ta.pem.tmp\nend\n",
        "certificate commits\n" + line + "end\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        CertCommitRecord record;
        record.files = {{"kept", "kept.tmp", std::nullopt}};
        EXPECT_FALSE(CertCommitRecord::Parse(text, record));
        EXPECT_EQ(record.files.size(), 1u) << "a refused text leaves the record as it was";
    }
}

}  // namespace
}  // namespace ZyrTest
