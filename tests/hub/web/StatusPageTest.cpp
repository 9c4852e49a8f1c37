/*
 * Checks the HTML of the status page and of the chrome that wraps it by searching the built text
 * for exact fragments. PageBed joins fake sources, a chrome and a page, and a test changes the
 * fakes and calls Build() again to see the next state. Pills and icons are expected through the
 * production helpers that draw them, so these tests pin where such a piece stands and what it
 * says, and its markup only in a few places.
 */
#include "hub/web/StatusPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/runtime/HubSettings.h"
#include "hub/web/PageChrome.h"
#include "tests/support/FakeStatusSources.h"

namespace ZyrTest {
namespace {

// Counts matches that don't overlap, as the search resumes behind the whole match: "aa" is found
// once in "aaa". The part must not be empty, since an empty one matches again at the same place
// and the loop would not end.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

TEST(PageChrome, ExpandsEveryMarkerOfATemplate) {
    const ZyrSc::PageChrome chrome("Brenvik <BACnet> & SC Hub", "1.1.1");
    // One template holds each kind of marker: a known key, an unknown key, the same icon twice, an
    // unknown icon, an empty icon name and a marker without its end. The checks below take them in
    // turn. An unknown app bar key stays in the text, while an unknown icon vanishes.
    const std::string page = chrome.Expand(
        "<style>/*@BRENVIK_CSS@*/</style><!--@BRENVIK_LOGO@--><!--@APPBAR:about@--><!--@APPBAR:other@-->"
        "<!--@ICON:check@--><!--@ICON:check@--><!--@ICON:nope@-->[<!--@ICON:@-->]<!--@FOOTER@--><!--@ICON:send");
    EXPECT_EQ(page.find("/*@"), std::string::npos);
    EXPECT_NE(page.find("<style>" + ZyrSc::PageChrome::Stylesheet() + "</style>"), std::string::npos);
    EXPECT_EQ(Count(page, "<header class=\"bv-appbar\">"), 1U);
    EXPECT_NE(page.find("<!--@APPBAR:other@-->"), std::string::npos) << "an unknown key stays";
    EXPECT_EQ(Count(page, ZyrSc::PageChrome::IconSvg("check")), 2U);
    EXPECT_NE(page.find("[]"), std::string::npos) << "an empty name leaves nothing";
    EXPECT_EQ(page.find("nope"), std::string::npos);
    EXPECT_NE(page.find("<!--@ICON:send"), std::string::npos) << "an unended marker stays with what follows";
    // The product name holds &, < and >, so this shows that the footer escapes it before adding
    // the version.
    EXPECT_NE(page.find("<span class=\"bv-footer__product\">Brenvik &lt;BACnet&gt; &amp; SC Hub 1.1.1</span>"),
              std::string::npos);
    const std::string bar = chrome.AppBar("about");
    EXPECT_EQ(Count(bar, "aria-current=\"page\""), 1U);
    EXPECT_NE(bar.find("<a href=\"/about\" aria-current=\"page\">"), std::string::npos);
    // Comparing positions pins the order of the links. npos is the largest value, so a missing
    // link on the right would pass its own line; a missing /setup then fails as the left side of
    // the next line, and /about is already proved by the check above.
    EXPECT_LT(bar.find("href=\"/\">"), bar.find("href=\"/setup\""));
    EXPECT_LT(bar.find("href=\"/setup\""), bar.find("href=\"/about\""));
    EXPECT_EQ(Count(chrome.AppBar(""), "aria-current"), 0U);
    // A chrome made without arguments has a name but no version, so the closing tag follows the
    // name directly.
    EXPECT_NE(ZyrSc::PageChrome().Footer().find(">Brenvik BACnet SC Hub</span>"), std::string::npos);
    EXPECT_EQ(chrome.Expand("<!--@SUPPORT_ADDRESS@--> <!--@SALES_ADDRESS@-->"),
              std::string(ZyrSc::kSupportAddress) + " " + ZyrSc::kSalesAddress);
    EXPECT_EQ(ZyrSc::PageChrome::StatusIconSvg("Pass"), ZyrSc::PageChrome::IconSvg("info"));
    // rfind with position 0 can match only at the very start, which makes it a starts-with test.
    // Later tests use the same form.
    EXPECT_EQ(ZyrSc::PageChrome::IconSvg("check").rfind(
                  "<svg class=\"bv-icon\" viewBox=\"0 0 24 24\" aria-hidden=\"true\" focusable=\"false\">", 0),
              0U);
}

// The order of the members matters: the page is built from fake.sources and chrome, so both must
// be declared before it.
struct PageBed {
    FakeStatusSources fake;
    ZyrSc::PageChrome chrome{"Brenvik BACnet SC Hub", "1.1.1"};
    ZyrSc::StatusPage page{fake.sources, chrome, true};
};

TEST(StatusPage, ShowsTheHubItsDevicesAndItsChecksWithEveryOutsideTextEscaped) {
    PageBed bed;
    bed.fake.settings.deviceName = "Plant <room> & \"hub\"";
    bed.fake.transport.counters.openConnections = 2;
    // The first peer is accepted and has markup in its subject; the second has only its TLS
    // connection, so its identity fields are empty. The last value is the connect time in units of
    // 100 ns since the epoch: divided by 10,000,000 it gives 1,769,903,998 seconds.
    bed.fake.transport.peers = {
        {"c1", "192.0.2.10:50000", "CN=<script>alert(1)</script>", "0a:0b:0c:0d:0e:0f",
         "11111111-2222-3333-4444-555555555555", true, 17'699'039'980'000'000},
        {"c2", "192.0.2.11:50001", "", "", "", false, 17'699'039'980'000'000},
    };
    const std::string html = bed.page.Build();
    EXPECT_EQ(html.rfind("<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><noscript>", 0), 0U);
    // Deferred scripts run in document order, so their order in the text is the order in which
    // they run.
    EXPECT_NE(html.find("<script src=\"/setup-key.js\" defer></script><script src=\"/status.js\" defer></script>"),
              std::string::npos)
        << "the set-up key's script runs first";
    EXPECT_NE(html.find("<h1>Plant &lt;room&gt; &amp; &quot;hub&quot;</h1>"), std::string::npos);
    // The page has script elements of its own, so the search is for the peer's tag together with
    // its text.
    EXPECT_EQ(html.find("<script>alert"), std::string::npos);
    EXPECT_NE(html.find("CN=&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    // An unknown VMAC shows as a dash and an unknown UUID as what the hub waits for. The row is
    // keyed by the peer's address, port included.
    EXPECT_NE(html.find("<tr data-peer=\"192.0.2.11:50001\"><td data-label=\"Status\">" +
                        ZyrSc::StatusPage::Pill("warn", "TLS only") +
                        "</td><td class=\"mono\" data-label=\"Address\">192.0.2.11:50001</td><td class=\"mono\" "
                        "data-label=\"VMAC\">-</td><td class=\"mono\" data-label=\"Device UUID\">waiting for its "
                        "Connect-Request</td>"),
              std::string::npos)
        << "each cell carries its column's name";
    EXPECT_NE(html.find("data-hub-uri=\"wss://192.0.2.7:4443/\""), std::string::npos);
    EXPECT_NE(html.find("<tr data-row=\"connections\"><th scope=\"row\">Hub connections (current / max)</th><td>2 / "
                        "4</td></tr>"),
              std::string::npos);
    EXPECT_EQ(Count(html, "<span data-icon="), 5U);
    EXPECT_EQ(html.find("id=\"update-available\""), std::string::npos);

    // The same page object is built again, which works because it reads its sources at each
    // Build() and keeps no earlier text.
    bed.fake.transport.peers.clear();
    bed.fake.transport.listening = false;
    bed.fake.keyLog.path = "/var/tmp/<keys>.log";
    const std::string degraded = bed.page.Build();
    EXPECT_NE(degraded.find("<p class=\"muted\">None. Devices dial <span class=\"mono\">wss://192.0.2.7:4443/</span>"),
              std::string::npos);
    // The health row joins the failing checks behind the pill. The apostrophe of "hub's" comes out
    // as an entity here.
    EXPECT_NE(degraded.find(ZyrSc::StatusPage::Pill("fail", "degraded") +
                            " <span class=\"muted\">Certificates installed: Missing from : the hub&#39;s "
                            "certificate"),
              std::string::npos)
        << degraded;
    EXPECT_NE(degraded.find("BACnet/SC hub listening: The hub function is not listening"), std::string::npos);
    EXPECT_NE(degraded.find("<td>not listening</td>"), std::string::npos);
    EXPECT_NE(degraded.find("<strong>TLS key log is ON.</strong>"), std::string::npos);
    EXPECT_NE(degraded.find("ON - session secrets written to /var/tmp/&lt;keys&gt;.log"), std::string::npos);
}

// The hub connector's row says what it is doing, not what it was told.
TEST(StatusPage, TheConnectorRowSaysWhereItIsConnectedOrWhyNot) {
    PageBed bed;
    // The rows show the meaning of status: 0 is not connected, 1 the primary hub and 2 the
    // failover hub.
    struct Case {
        std::string primary, failover;
        std::uint32_t status;
        std::string failure;
        std::string row;
    };
    // No address at all reads as "off". In the third row the primary's failure is left out because
    // the failover connection stands; in the last nothing is connected, so the last attempt is
    // added.
    for (const Case& c : std::vector<Case>{
             {"", "", 0, "", "off"},
             {"wss://p.example:4443/", "wss://f.example:4443/", 1, "",
              "connected to the primary hub wss://p.example:4443/"},
             {"wss://p.example:4443/", "wss://f.example:4443/", 2,
              "connecting to wss://p.example:4443/ failed: refused",
              "connected to the failover hub wss://f.example:4443/"},
             {"wss://p.example:4443/", "", 0, "", "not connected - dialling wss://p.example:4443/"},
             {"wss://p.example:4443/", "wss://f.example:4443/", 0,
              "connecting to wss://f.example:4443/ failed: timed out",
              "not connected - dialling wss://p.example:4443/ (failover wss://f.example:4443/); last attempt: "
              "connecting to wss://f.example:4443/ failed: timed out"},
         }) {
        // One bed serves all the cases, so each sets all four inputs; one left out would keep the
        // value of the case before.
        bed.fake.settings.hubUri = c.primary;
        bed.fake.settings.failoverUri = c.failover;
        bed.fake.transport.hubConnectionStatus = c.status;
        bed.fake.transport.connectorFailure = c.failure;
        // Stays empty if the model has no "connector" row, and as no case expects an empty text, a
        // missing row fails too.
        std::string row;
        for (const ZyrSc::StatusRow& system : bed.page.BuildModel().systemRows) {
            if (system.key == "connector") {
                row = system.value;
            }
        }
        EXPECT_EQ(row, c.row);
    }
}

TEST(StatusPage, SummarisesTheChecklistAndAnnouncesANewerVersion) {
    ZyrSc::StatusPageModel model;
    model.passCount = 4;
    // One warning takes the singular and two the plural. A zero count of warnings or failures
    // leaves its pill out, but the pill for passed checks stays even at 0.
    model.warnCount = 1;
    EXPECT_EQ(ZyrSc::StatusPage::SummaryPills(model),
              ZyrSc::StatusPage::Pill("pass", "4 passed") + ZyrSc::StatusPage::Pill("warn", "1 warning"));
    model.warnCount = 2;
    model.failCount = 1;
    EXPECT_EQ(ZyrSc::StatusPage::SummaryPills(model), ZyrSc::StatusPage::Pill("pass", "4 passed") +
                                                          ZyrSc::StatusPage::Pill("warn", "2 warnings") +
                                                          ZyrSc::StatusPage::Pill("fail", "1 failed"));
    EXPECT_EQ(ZyrSc::StatusPage::SummaryPills(ZyrSc::StatusPageModel{}), ZyrSc::StatusPage::Pill("pass", "0 passed"));

    PageBed bed;
    // The address holds an &, which must reach the href as an entity while the rest of the link
    // stays as it was sent.
    bed.fake.CheckForUpdates(R"({"version":"1.2.0","url":"https://dl.example.com/a?x=1&y=2"})");
    const std::string html = bed.page.Build();
    EXPECT_NE(html.find("<a data-update=\"link\" href=\"https://dl.example.com/a?x=1&amp;y=2\" rel=\"noopener "
                        "noreferrer\">Download 1.2.0</a>"),
              std::string::npos);
    EXPECT_NE(html.find("data-check=\"update\""), std::string::npos);
    bed.fake.updates.Stop();

    // The last argument turns the page's script off; the page then has no script element of any
    // kind and relies on a refresh every 5 seconds.
    const ZyrSc::StatusPage reloading(bed.fake.sources, bed.chrome, false);
    const std::string plain = reloading.Build();
    EXPECT_EQ(plain.find("<script"), std::string::npos) << "without its script the page reloads itself";
    EXPECT_NE(plain.find("<meta http-equiv=\"refresh\" content=\"5\">"), std::string::npos);
}

}  // namespace
}  // namespace ZyrTest
