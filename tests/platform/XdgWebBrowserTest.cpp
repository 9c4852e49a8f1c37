/*
 * Checks that the browser opener gets a URL as one untouched argument, and that a missing opener
 * or graphical session gives an error instead.
 */
#include "platform/posix/XdgWebBrowser.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/TempDir.h"

namespace ZyrPlatform {
namespace {

TEST(XdgWebBrowserTest, TheUrlIsOneArgumentAndNoShellSeesIt) {
    ZyrTest::TempDir dir;
    // An opener that writes how many arguments it got and the first one.
    const std::string opener = dir.Write("xdg-open",
                                         "#!/bin/sh\n"
                                         "printf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/opened.tmp\"\n"
                                         "mv \"$(dirname \"$0\")/opened.tmp\" \"$(dirname \"$0\")/opened\"\n");
    // The script must be executable, or it could not be started.
    chmod(opener.c_str(), 0755);
    const std::string marker = dir.File("ran");
    // A shell that parsed this would split it at the blank and run touch, which creates the
    // marker.
    const std::string url = "http://127.0.0.1:8080/?a=1&b=2 $(touch " + marker + ");touch " + marker;

    const auto desktop = [] { return true; };
    XdgWebBrowser browser(opener, desktop);
    std::string error;
    ASSERT_TRUE(browser.Open(url, error)) << error;
    const std::string opened = dir.File("opened");
    // Open may return before the opener is done, so this polls for up to 500 times 10 ms, five
    // seconds. The script renames its finished file, so it is complete once seen.
    for (int i = 0; i < 500 && !std::filesystem::exists(opened); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ZyrTest::ReadWholeFile(opened), "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(marker));

    XdgWebBrowser missing(dir.File("no-such-opener"), desktop);
    EXPECT_FALSE(missing.Open(url, error));
    EXPECT_NE(error.find("could not start"), std::string::npos) << error;

    // A machine without a graphical session starts no opener at all.
    std::filesystem::remove(opened);
    XdgWebBrowser headless(opener, [] { return false; });
    EXPECT_FALSE(headless.Open(url, error));
    EXPECT_EQ(error, "no graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set");
    // Gives an opener started by mistake time to leave its file.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(opened));
}

}  // namespace
}  // namespace ZyrPlatform
