/*
 * Runs the hub's command line checks and its small option readers on argument lists built in
 * memory. Each table row becomes an Argv whose argc and argv go to the function under test, while
 * CaptureOutput collects what validation writes to the two output streams. The validation tests
 * pin the verdict together with the exact message. The reader tests call the readers directly,
 * with no validation first, so the readers have to cope with missing values and unknown words
 * themselves.
 */
#include "hub/runtime/CommandLine.h"

#include <gtest/gtest.h>

#include "tests/support/CaptureOutput.h"

namespace ZyrSc {
namespace {

using ZyrTest::Argv;
using ZyrTest::CaptureOutput;

TEST(CommandLineTest, Validation) {
    struct Case {
        std::vector<std::string> args;
        bool valid;
        std::string err;  // standard error, exactly
    };
    // Tail shared by the warnings for removed options. The text before it repeats the option and
    // the value it took: "--port 47808" takes both words, while in "--port --sc-port 4443" the
    // next word is an option, so "--port" is named alone and --sc-port is still checked normally.
    const std::string removedPort =
        " - BACnet/IP was removed in version 1.1.0; the hub is reachable only over BACnet/SC. "
        "Remove it from the command line.\n";
    // A word starting with two dashes does not count as a value, so "--deviceID --5" fails, while
    // the single dash of "-dash-name" passes. On/off options may stand bare, as in "--http-tls
    // --http-port 9000". A removed option is warned about but does not make the line invalid, and
    // repeating an option is no error.
    const Case cases[] = {
        {{}, true, ""},
        {{"--http-tls", "off", "--http-port", "9000"}, true, ""},
        {{"--http-tls", "--http-port", "9000"}, true, ""},
        {{"--sc-accept-hub-without-hello", "YES", "--sc-accept-device-without-hello"}, true, ""},
        {{"--sc-port"}, false, "Error: --sc-port needs a value.\n"},
        {{"--log-file", "--config", "x.conf"}, false, "Error: --log-file needs a value.\n"},
        {{"--device-name", "-dash-name"}, true, ""},
        {{"--deviceID", "--5"}, false, "Error: --deviceID needs a value.\n"},
        {{"--port", "47808"}, true, "Warning: ignoring --port 47808" + removedPort},
        {{"--port", "--sc-port", "4443"}, true, "Warning: ignoring --port" + removedPort},
        {{"--bacnet-ip"}, true, "Warning: ignoring --bacnet-ip" + removedPort},
        {{"--xml", "--xmlLog"},
         true,
         "Warning: ignoring --xml" + removedPort + "Warning: ignoring --xmlLog" + removedPort},
        {{"--ip-network-number", "5", "--generate-csr"}, true, "Warning: ignoring --ip-network-number 5" + removedPort},
        {{"stray"}, false, "Error: unknown argument \"stray\" - see --help.\n"},
        {{"--bogus"}, false, "Error: unknown option \"--bogus\" - see --help.\n"},
        {{"-x"}, false, "Error: unknown option \"-x\" - see --help.\n"},
        {{"--Help"}, false, "Error: unknown option \"--Help\" - see --help.\n"},
        {{"--sc-port", "4443", "4444"}, false, "Error: unknown argument \"4444\" - see --help.\n"},
        {{"--help", "-h", "/?", "--version", "--service", "--generate-csr", "--migrate-certs", "--no-update-check",
          "--install-service", "--uninstall-service"},
         true,
         ""},
        {{"--sc-port", "1", "--sc-port", "2"}, true, ""},
    };
    for (const Case& c : cases) {
        Argv argv(c.args);
        bool valid = false;
        const ZyrTest::CapturedOutput output =
            CaptureOutput([&] { valid = ValidateCommandLine(argv.argc(), argv.argv()); });
        EXPECT_EQ(valid, c.valid) << testing::PrintToString(c.args);
        EXPECT_EQ(output.err, c.err) << testing::PrintToString(c.args);
        // Messages belong on standard error even when the line is accepted with a warning.
        EXPECT_EQ(output.out, "");
    }
}

// Walks kValuedOptions itself, so an option added to that list is covered without a change here.
// The value "x" has to pass for each of them, which means validation checks that a value is there
// and not whether it suits the option.
TEST(CommandLineTest, EveryValuedOptionNeedsAValue) {
    for (std::string_view option : kValuedOptions) {
        Argv argv({std::string(option)});
        const ZyrTest::CapturedOutput output =
            CaptureOutput([&] { EXPECT_FALSE(ValidateCommandLine(argv.argc(), argv.argv())); });
        EXPECT_EQ(output.err, "Error: " + std::string(option) + " needs a value.\n");
        Argv withValue({std::string(option), "x"});
        EXPECT_TRUE(ValidateCommandLine(withValue.argc(), withValue.argv())) << option;
    }
}

TEST(CommandLineTest, SecretsAreRefusedWithoutRepeatingThem) {
    struct Case {
        std::vector<std::string> args;
        // Without the dashes, because the message uses the name twice: as the option and, bare, as
        // the key for the config file.
        std::string option;
    };
    // The refusal must not depend on how the value is attached: next word, equals sign or none at
    // all. The second row puts the secret after a valid option, so stopping at the first good
    // option would fail.
    const Case cases[] = {
        {{"--dcc-password", "hunter2"}, "dcc-password"},
        {{"--deviceID", "5", "--dcc-password=hunter2"}, "dcc-password"},
        {{"--sc-key-password", "hunter2"}, "sc-key-password"},
        {{"--http-upload-token=hunter2"}, "http-upload-token"},
        {{"--http-upload-token"}, "http-upload-token"},
    };
    for (const Case& c : cases) {
        Argv argv(c.args);
        const ZyrTest::CapturedOutput output =
            CaptureOutput([&] { EXPECT_FALSE(ValidateCommandLine(argv.argc(), argv.argv())); });
        EXPECT_EQ(output.err, "Error: --" + c.option +
                                  " is not accepted on the command line (it would show in process "
                                  "listings). Set " +
                                  c.option + " in a --config file instead.\n");
        EXPECT_EQ((output.out + output.err).find("hunter2"), std::string::npos);
    }
}

// Names match as whole words, so "--xm" does not find "--xml", and the first of two --config
// options gives the value. An absent option and one with nothing after it both read as "", so a
// caller cannot tell them apart by the result.
TEST(CommandLineTest, FlagAndStringReaders) {
    Argv argv({"--config", "a.conf", "--config", "b.conf", "--xml", "--log-file"});
    EXPECT_TRUE(HasFlag(argv.argc(), argv.argv(), "--xml"));
    EXPECT_FALSE(HasFlag(argv.argc(), argv.argv(), "--xm"));
    EXPECT_FALSE(HasFlag(argv.argc(), argv.argv(), "hub"));  // index 0 is not an argument
    EXPECT_EQ(ReadStringOption(argv.argc(), argv.argv(), "--config"), "a.conf");
    EXPECT_EQ(ReadStringOption(argv.argc(), argv.argv(), "--log-file"), "");  // last: no value
    EXPECT_EQ(ReadStringOption(argv.argc(), argv.argv(), "--inspect"), "");
}

TEST(CommandLineTest, OnOffWordsAndReader) {
    struct Word {
        const char* text;
        bool recognised;
        bool value;
    };
    const Word words[] = {
        {"on", true, true},   {"TRUE", true, true},   {"Yes", true, true},   {"1", true, true},
        {"off", true, false}, {"False", true, false}, {"NO", true, false},   {"0", true, false},
        {"", false, false},   {"2", false, false},    {"onn", false, false}, {" on", false, false},
    };
    for (const Word& w : words) {
        // Preset to the opposite of the table's value, so a recognised word has to write it: "on"
        // starts from false and must end true. An unrecognised word starts from true and must
        // leave it so.
        bool value = !w.value;
        const bool before = value;
        EXPECT_EQ(ParseOnOff(w.text, value), w.recognised) << w.text;
        EXPECT_EQ(value, w.recognised ? w.value : before) << w.text;
    }

    struct Case {
        std::vector<std::string> args;
        bool defaultValue;
        bool expected;
    };
    // The default counts only when the option is absent; a bare option or an unknown word such as
    // "maybe" reads as on. Where the option is given, the default is the opposite of the expected
    // result, so merely returning the default would fail.
    const Case cases[] = {
        {{}, false, false},
        {{}, true, true},
        {{"--http-tls"}, false, true},
        {{"--http-tls", "off"}, true, false},
        {{"--http-tls", "--http-port", "9000"}, false, true},
        {{"--http-tls", "maybe"}, false, true},
        {{"--http-tls", "no", "--http-tls", "yes"}, true, false},  // the first occurrence
    };
    for (const Case& c : cases) {
        Argv argv(c.args);
        EXPECT_EQ(ReadOnOffOption(argv.argc(), argv.argv(), "--http-tls", c.defaultValue), c.expected)
            << testing::PrintToString(c.args);
    }
}

}  // namespace
}  // namespace ZyrSc
