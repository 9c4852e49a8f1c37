/*
 * Exercises SetupKey::Load against real files in a temporary folder, with the random source, the
 * log and the durable writes replaced by fakes. A run of Load either reads a usable key from the
 * folder or draws a new one and tries to store it. The tests follow both paths by the count of
 * random draws, the file's contents and mode, and the log text. The fakes keep their state between
 * the calls of a test, so a changed random value, a cleared log or a failing path shapes the calls
 * after it.
 */
#include "hub/web/SetupKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "hub/log/LogLevel.h"
#include "platform/fake/FaultyDurableFiles.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/FixedRandom.h"
#include "tests/support/TempDir.h"

namespace ZyrTest {
namespace {

namespace fs = std::filesystem;

// Gives the key Load should make when all its random octets equal value: two lower-case hex digits
// an octet, high half first. For 0x42 the shift gives 4 and the mask gives 2, so the text is "42"
// repeated kRandomOctets times.
std::string HexOf(std::uint8_t value) {
    std::string key;
    static constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < ZyrSc::SetupKey::kRandomOctets; ++i) {
        key += kDigits[value >> 4];
        key += kDigits[value & 0x0F];
    }
    return key;
}

TEST(SetupKey, MadeOnceForItsOwnerAloneThenReadBackUnchanged) {
    TempDir folder;
    ZyrPlatform::FaultyDurableFiles files;
    FakeLogSink log;
    FixedRandom random;
    const ZyrSc::SetupKey made = ZyrSc::SetupKey::Load(folder.Path().string(), files, random.Source(), log, true);
    const std::string path = folder.File(ZyrSc::SetupKey::kFileName);
    const std::string key = HexOf(random.value);
    EXPECT_EQ(made.Path(), path);
    EXPECT_EQ(ReadWholeFile(path), key + "\n");
    // The whole mode is compared, so an extra bit for the group or others fails the test just as a
    // missing owner bit does.
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(log.Text(),
              "[INFO] made the set-up key of the web pages, kept in \"" + path + "\" for its owner alone\n");
    EXPECT_TRUE(made.Matches(key));
    // Near misses: nothing at all, the key without its first digit, the key with one digit more,
    // and a key of the right length with other digits. A match by prefix or by length alone would
    // let one of them through.
    for (const std::string& other : {std::string(), key.substr(1), key + "0", HexOf(0xA4)}) {
        EXPECT_FALSE(made.Matches(other)) << other;
    }
    // The key goes behind the '#'. A browser keeps that part of an address to itself and does not
    // send it in the HTTP request.
    EXPECT_EQ(made.AddressWithKey("http://127.0.0.1:8080/"), "http://127.0.0.1:8080/#key=" + key);
    EXPECT_EQ(made.Whereabouts(), "The set-up key is in \"" + path + "\" on the hub's computer.");

    log.Clear();
    // A second draw would now give "0101...", so a key made anew could not pass for the one that
    // was kept.
    random.value = 0x01;
    const ZyrSc::SetupKey again = ZyrSc::SetupKey::Load(folder.Path().string(), files, random.Source(), log, true);
    EXPECT_EQ(random.calls, 1) << "the kept key is used from then on";
    EXPECT_TRUE(again.Matches(key));
    EXPECT_EQ(ReadWholeFile(path), key + "\n");
    EXPECT_EQ(log.Text(), "");

    // A key the operator wrote, with a line end of another system and blanks around it.
    const std::string own = "Operator-chosen_key-0123456789abcdefXYZ";
    // The made key has to go first, so that what Load finds next is the operator's text.
    ASSERT_EQ(std::remove(path.c_str()), 0);
    std::string error;
    // Written for the owner alone, because a file open to others would be replaced, not read. The
    // blanks, the carriage return and the second line "more" must all stay out of the key.
    ASSERT_TRUE(files.WriteFlushed(path, "  " + own + " \r\nmore\n", ZyrPlatform::FileAccess::OwnerOnly, error));
    EXPECT_TRUE(ZyrSc::SetupKey::Load(folder.Path().string(), files, random.Source(), log, true).Matches(own));
    EXPECT_EQ(random.calls, 1);
}

// A file that holds no key, or one others may read or write, is replaced by
// a new one for the owner alone.
TEST(SetupKey, AnUnfitFileIsReplaced) {
    // The warning is the start of the text expected right after the quoted path, so a row may
    // leave out the end of the message.
    struct Case {
        const char* name;
        std::string contents;
        fs::perms mode;
        const char* warning;
    };
    // Must differ from what FixedRandom yields, or the old key and its replacement could not be
    // told apart below.
    const std::string good = HexOf(0x42);
    // The first four rows have a proper mode and unfit contents, the last two a fit key and a mode
    // that is too open, so a row has one reason to be refused. The lengths lie one below
    // kMinLength and one above kMaxLength.
    const Case cases[] = {
        {"empty", "", fs::perms::owner_read | fs::perms::owner_write, "holds no set-up key; a new one replaces it"},
        {"too short", std::string(ZyrSc::SetupKey::kMinLength - 1, 'a') + "\n",
         fs::perms::owner_read | fs::perms::owner_write, "holds no set-up key"},
        {"not the alphabet", std::string(40, 'a') + "+/=\n", fs::perms::owner_read | fs::perms::owner_write,
         "holds no set-up key"},
        {"too long", std::string(ZyrSc::SetupKey::kMaxLength + 1, 'a'), fs::perms::owner_read | fs::perms::owner_write,
         "holds no set-up key"},
        {"readable by others", good + "\n", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read,
         "may be read or written by other users; a new set-up key replaces it"},
        {"writable by the group", good + "\n", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write,
         "may be read or written by other users"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const std::string path = folder.Write(ZyrSc::SetupKey::kFileName, c.contents);
        // Sets the exact mode after the write, so the case does not depend on the mode the file
        // was created with.
        fs::permissions(path, c.mode);
        ZyrPlatform::FaultyDurableFiles files;
        FakeLogSink log;
        FixedRandom random;
        const ZyrSc::SetupKey key = ZyrSc::SetupKey::Load(folder.Path().string(), files, random.Source(), log, true);
        EXPECT_EQ(random.calls, 1);
        EXPECT_TRUE(key.Matches(HexOf(random.value)));
        // A key that others could read or change must stop working, even though its text is well
        // formed.
        EXPECT_FALSE(key.Matches(good));
        EXPECT_EQ(ReadWholeFile(path), HexOf(random.value) + "\n");
        EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        // rfind with position 0 can match at the start alone, so a result of 0 means the warning
        // begins with this text.
        EXPECT_EQ(log.Lines(ZyrSc::kLogWarning).rfind("\"" + path + "\" " + c.warning, 0), 0u)
            << log.Lines(ZyrSc::kLogWarning);
        EXPECT_EQ(log.Text().find(HexOf(random.value)), std::string::npos) << "the key is never logged";
    }
}

TEST(SetupKey, WhereNoneCanBeKeptItHoldsForThisRunAlone) {
    TempDir folder;
    FakeLogSink log;
    FixedRandom random;
    ZyrPlatform::FaultyDurableFiles files;
    // A folder that cannot be written: below a plain file, and one whose writes fail.
    const std::string underAFile = folder.Write("plain", "") + "/certs";
    // Makes the second folder of the loop fail. The first needs no such entry, as its parent
    // "plain" is a file and cannot hold a folder.
    files.failWritesTo.insert(folder.File(ZyrSc::SetupKey::kFileName));
    for (const std::string& certDir : {underAFile, folder.Path().string()}) {
        SCOPED_TRACE(certDir);
        log.Clear();
        const ZyrSc::SetupKey key = ZyrSc::SetupKey::Load(certDir, files, random.Source(), log, true);
        EXPECT_TRUE(key.Exists());
        EXPECT_TRUE(key.Matches(HexOf(random.value)));
        // An empty path tells callers that the key lives in memory and no file has it.
        EXPECT_EQ(key.Path(), "");
        EXPECT_FALSE(fs::exists(folder.File(ZyrSc::SetupKey::kFileName)));
        // The quote is left open after the folder, so the rest of the path and the cause of the
        // failure are not fixed here.
        EXPECT_EQ(log.Lines(ZyrSc::kLogWarning).rfind("could not keep the set-up key in \"" + certDir, 0), 0u)
            << log.Text();
        EXPECT_NE(log.Lines(ZyrSc::kLogWarning).find("it holds for this run only"), std::string::npos);
        EXPECT_EQ(log.Text().find(HexOf(random.value)), std::string::npos);
        EXPECT_EQ(key.Whereabouts(),
                  "The set-up key could not be kept in a file this run: only the address the hub showed on its "
                  "console at start-up carries it.");
    }

    // Where no console shows the address (a service, output to a file),
    // no one could learn a key kept in memory: there is none, and the
    // warning says what is needed instead.
    log.Clear();
    // The last argument is now false, for no console. The folder is the same one that gave a key
    // held in memory in the loop above.
    const ZyrSc::SetupKey unseen = ZyrSc::SetupKey::Load(underAFile, files, random.Source(), log, false);
    EXPECT_FALSE(unseen.Exists());
    EXPECT_EQ(log.Lines(ZyrSc::kLogWarning).rfind("could not keep the set-up key in \"" + underAFile, 0), 0u);
    // The search starts at the closing bracket, behind the cause of the failure, whose wording may
    // vary.
    EXPECT_NE(log.Lines(ZyrSc::kLogWarning)
                  .find("), and no console shows the address that would carry it: this run the hub has no set-up "
                        "key, and the web calls that change something need the password of the hub's private key"),
              std::string::npos)
        << log.Text();
    EXPECT_EQ(log.Text().find("console at start-up"), std::string::npos) << log.Text();
    EXPECT_EQ(unseen.Whereabouts(), "The hub has no set-up key this run (its log says why).");

    // Without random octets there is no key, and nothing matches.
    random.works = false;
    log.Clear();
    // Writes to this folder still fail, but the loop above got a key under the same conditions.
    // The missing random octets alone make the difference.
    const ZyrSc::SetupKey none = ZyrSc::SetupKey::Load(folder.Path().string(), files, random.Source(), log, true);
    EXPECT_FALSE(none.Exists());
    EXPECT_FALSE(none.Matches(HexOf(random.value)));
    // A plain comparison of an empty stored key with an empty guess would succeed, so a missing
    // key has to be refused in its own right.
    EXPECT_FALSE(none.Matches(""));
    EXPECT_EQ(none.AddressWithKey("http://127.0.0.1:8080/"), "http://127.0.0.1:8080/");
    EXPECT_NE(log.Lines(ZyrSc::kLogWarning).find("could not make a set-up key"), std::string::npos);
}

}  // namespace
}  // namespace ZyrTest
