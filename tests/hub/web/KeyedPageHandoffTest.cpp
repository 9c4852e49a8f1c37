/*
 * Checks how an address with a key reaches the browser by way of a short-lived page file: Open
 * writes a page that forwards to the address and gives the opener only its path. The page goes
 * when Service finds its time is up, when another Open replaces it, when the opener fails, or when
 * the handoff is destroyed. Fakes for the browser, the files and the clock record each step.
 */
#include "hub/web/KeyedPageHandoff.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeRuntimeFiles.h"
#include "platform/fake/FakeWebBrowser.h"

namespace ZyrSc {
namespace {

using namespace std::chrono_literals;

constexpr const char* kKeyed = "http://127.0.0.1:8080/#key=0123456789abcdef0123456789abcdef";

struct HandoffBed {
    ZyrPlatform::FakeWebBrowser browser;
    ZyrPlatform::FakeRuntimeFiles files;
    ZyrPlatform::FakeClock clock;
};

// The opener gets the page file's path, never the address with the key;
// the file holds the address, and is gone once the browser had time to read it.
TEST(KeyedPageHandoffTest, TheOpenerGetsAPageFileThatIsRemovedOnceRead) {
    // Declared outside the inner block, so the files can still be examined once the handoff is
    // destroyed.
    HandoffBed bed;
    {
        KeyedPageHandoff handoff(bed.browser, bed.files, bed.clock);
        std::string error;
        ASSERT_TRUE(handoff.Open(kKeyed, error)) << error;
        const std::string path = "/run/test/bacnet-sc-hub-1.html";
        EXPECT_EQ(bed.browser.opened, std::vector<std::string>{path});
        EXPECT_EQ(handoff.PagePath(), path);
        ASSERT_EQ(bed.files.files.count(path), 1u);
        const std::string& page = bed.files.files[path];
        EXPECT_NE(page.find("<meta http-equiv=\"refresh\" content=\"0;url=" + std::string(kKeyed) + "\">"),
                  std::string::npos)
            << page;
        EXPECT_NE(page.find("href=\"" + std::string(kKeyed) + "\""), std::string::npos) << page;
        EXPECT_NE(page.find("location.replace("), std::string::npos) << page;

        // Moving the clock removes nothing by itself; Service does. One millisecond early the page
        // stays, and at exactly kKeptFor it goes.
        bed.clock.Advance(KeyedPageHandoff::kKeptFor - 1ms);
        handoff.Service();
        EXPECT_EQ(bed.files.files.size(), 1u);
        bed.clock.Advance(1ms);
        handoff.Service();
        EXPECT_TRUE(bed.files.files.empty());
        EXPECT_EQ(handoff.PagePath(), "");

        // A second page replaces the first; the last one goes with the handoff.
        ASSERT_TRUE(handoff.Open(kKeyed, error));
        ASSERT_TRUE(handoff.Open("https://[::1]:9443/#key=x\"<y", error));
        ASSERT_EQ(bed.files.files.size(), 1u);
        // Unescaped, the quote in the address would end the attribute.
        EXPECT_NE(bed.files.files.begin()->second.find("href=\"https://[::1]:9443/#key=x&quot;&lt;y\""),
                  std::string::npos)
            << "the address is escaped in the page";
    }
    EXPECT_TRUE(bed.files.files.empty());
}

TEST(KeyedPageHandoffTest, RefusalsLeaveNoFile) {
    HandoffBed bed;
    KeyedPageHandoff handoff(bed.browser, bed.files, bed.clock);
    std::string error;
    // Nothing but a web page is ever opened.
    for (const char* refused : {"file:///etc/passwd", "/usr/bin/xterm", "-h", "javascript:alert(1)", ""}) {
        EXPECT_FALSE(handoff.Open(refused, error)) << refused;
        EXPECT_EQ(error, "not an http or https URL");
    }
    // The address is checked before anything is written.
    EXPECT_EQ(bed.files.made, 0);

    bed.browser.failure = "could not start xdg-open (error 2: No such file or directory)";
    EXPECT_FALSE(handoff.Open(kKeyed, error));
    EXPECT_EQ(error, bed.browser.failure);
    // The page was made, then removed when the opener refused.
    EXPECT_EQ(bed.files.made, 1);
    EXPECT_TRUE(bed.files.files.empty()) << "the page of an opener that did not start is removed";

    // The browser still fails too, so the error about writing shows that the page is written
    // before the opener is tried.
    bed.files.failure = "No space left on device";
    EXPECT_FALSE(handoff.Open(kKeyed, error));
    EXPECT_EQ(error, "could not write the page that opens it: No space left on device");
    EXPECT_TRUE(bed.browser.opened.empty());
    EXPECT_EQ(handoff.PagePath(), "");
}

}  // namespace
}  // namespace ZyrSc
