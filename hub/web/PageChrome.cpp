/*
 * Builds the parts the hub's pages share and puts them into page templates in place of markers.
 * Expand drives it: fixed markers go through ReplaceAll first, and a scan of its own then turns
 * icon markers into svgs. The app bar and the status icons draw on the same icon table. The
 * stylesheet, logo and table are built on first use and kept for the program's life; an object
 * itself holds just the name and version for the footer.
 */
#include "hub/web/PageChrome.h"

#include <map>
#include <utility>

#include "hub/runtime/HubSettings.h"
#include "hub/runtime/TextFunctions.h"

namespace ZyrSc {

// The text of hub/web/brenvik.css, compiled in by the build.
extern const char kBrenvikStylesheet[];

namespace {

// Each entry of the .def file expands to one pair of name and markup. std::less<> lets IconSvg
// look up a string_view without making a std::string.
const std::map<std::string, std::string, std::less<>>& IconTable() {
    static const std::map<std::string, std::string, std::less<>> table{
#define ZYR_PAGE_ICON(Name, Markup) {Name, Markup},
#include "hub/web/PageIcons.def"
    };
    return table;
}

}  // namespace

PageChrome::PageChrome(std::string productName, std::string version)
    : productName_(std::move(productName)), version_(std::move(version)) {}

const std::string& PageChrome::Stylesheet() {
    static const std::string text = kBrenvikStylesheet;
    return text;
}

const std::string& PageChrome::Logo() {
    // A wordmark: a rounded hub mark with three spokes, then the maker's name.
    static const std::string logo =
        "<svg class=\"bv-logo\" role=\"img\" aria-label=\"Brenvik\" focusable=\"false\" viewBox=\"0 0 180 36\" "
        "xmlns=\"http://www.w3.org/2000/svg\"><g fill=\"currentColor\">"
        "<path d=\"M18 2a16 16 0 1 0 0 32a16 16 0 1 0 0-32zm0 5a11 11 0 1 1 0 22a11 11 0 1 1 0-22z\"/>"
        "<circle cx=\"18\" cy=\"18\" r=\"4\"/><rect x=\"17\" y=\"7\" width=\"2\" height=\"8\"/>"
        "<rect x=\"9.5\" y=\"19.5\" width=\"7\" height=\"2\" transform=\"rotate(-30 13 20.5)\"/>"
        "<rect x=\"19.5\" y=\"19.5\" width=\"7\" height=\"2\" transform=\"rotate(30 23 20.5)\"/>"
        "<text x=\"42\" y=\"26\" font-family=\"Lato, Arial, sans-serif\" font-size=\"22\" font-weight=\"700\" "
        "letter-spacing=\"1\">BRENVIK</text></g></svg>";
    return logo;
}

std::string PageChrome::IconSvg(std::string_view name) {
    const auto found = IconTable().find(name);
    // An unknown name gives an empty result, so a wrong name shows as a missing icon, not as an
    // error.
    if (found == IconTable().end()) {
        return {};
    }
    return "<svg class=\"bv-icon\" viewBox=\"0 0 24 24\" aria-hidden=\"true\" focusable=\"false\">" + found->second +
           "</svg>";
}

std::string PageChrome::StatusIconSvg(std::string_view key) {
    return IconSvg(key == "pass"   ? "check-circle"
                   : key == "warn" ? "alert-triangle"
                   : key == "fail" ? "x-circle"
                                   : "info");
}

const char* PageChrome::InlineScriptCsp() {
    // 'none' as default-src blocks what no other directive allows; form-action and frame-ancestors
    // are spelled out because they don't fall back to it.
    return "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; img-src data:; connect-src "
           "'self'; form-action 'none'; frame-ancestors 'none'";
}

const char* PageChrome::SelfScriptCsp() {
    // Here 'self' replaces 'unsafe-inline' for scripts, so a script written inside such a page
    // won't run.
    return "default-src 'none'; script-src 'self'; style-src 'unsafe-inline'; img-src data:; connect-src 'self'; "
           "form-action 'none'; frame-ancestors 'none'; base-uri 'none'";
}

std::string PageChrome::NavLink(std::string_view activeKey, std::string_view key, std::string_view href,
                                std::string_view icon, std::string_view label) {
    // href and label go in unescaped, so they have to be ready HTML; AppBar passes literals.
    std::string link = "<a href=\"" + std::string(href) + "\"";
    if (activeKey == key) {
        link += " aria-current=\"page\"";
    }
    return link + ">" + IconSvg(icon) + "<span>" + std::string(label) + "</span></a>";
}

std::string PageChrome::AppBar(std::string_view activeKey) const {
    return "<header class=\"bv-appbar\"><div class=\"bv-appbar__inner\"><a class=\"bv-appbar__brand\" href=\"/\" "
           "aria-label=\"Brenvik BACnet SC Hub: status page\">" +
           Logo() +
           "<span class=\"bv-appbar__tool\">BACnet SC Hub</span></a><nav class=\"bv-appbar__nav\" "
           "aria-label=\"Pages\">" +
           NavLink(activeKey, "status", "/", "gauge", "Status") +
           NavLink(activeKey, "setup", "/setup", "wrench", "Set-up") +
           NavLink(activeKey, "about", "/about", "info", "About") + "</nav></div></header>";
}

std::string PageChrome::Footer() const {
    // Both texts come from the constructor's caller and are escaped here, as they go into markup;
    // an empty version leaves no trailing space.
    std::string product = HtmlEscape(productName_);
    if (!version_.empty()) {
        product.append(" ").append(HtmlEscape(version_));
    }
    return "<footer class=\"bv-footer\"><span class=\"bv-footer__product\">" + product +
           "</span><span>Brenvik Automation Systems</span><span>Support: <a href=\"mailto:" + kSupportAddress + "\">" +
           kSupportAddress + "</a></span></footer>";
}

std::string PageChrome::ReplaceAll(std::string text, std::string_view marker, std::string_view replacement) {
    // An empty marker matches everywhere, and the loop below would not end.
    if (marker.empty()) {
        return text;
    }
    // The search resumes behind the inserted text, so a replacement that holds the marker isn't
    // expanded again: "a" to "aa" in "ba" gives "baa".
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + replacement.size())) {
        text.replace(at, marker.size(), replacement);
    }
    return text;
}

std::string PageChrome::Expand(std::string_view pageTemplate) const {
    std::string page = ReplaceAll(std::string(pageTemplate), "/*@BRENVIK_CSS@*/", Stylesheet());
    page = ReplaceAll(std::move(page), "<!--@BRENVIK_LOGO@-->", Logo());
    for (const char* key : {"setup", "status", "about"}) {
        page = ReplaceAll(std::move(page), "<!--@APPBAR:" + std::string(key) + "@-->", AppBar(key));
    }
    page = ReplaceAll(std::move(page), "<!--@FOOTER@-->", Footer());
    page = ReplaceAll(std::move(page), "<!--@SUPPORT_ADDRESS@-->", kSupportAddress);
    page = ReplaceAll(std::move(page), "<!--@SALES_ADDRESS@-->", kSalesAddress);
    // Icons come last, so icon markers brought in by an earlier replacement are expanded too.
    constexpr std::string_view kIconStart = "<!--@ICON:";
    constexpr std::string_view kIconEnd = "@-->";
    for (std::size_t at = page.find(kIconStart); at != std::string::npos; at = page.find(kIconStart, at)) {
        const std::size_t end = page.find(kIconEnd, at);
        // A marker that isn't closed stays in the page as text.
        if (end == std::string::npos) {
            break;
        }
        const std::string icon =
            IconSvg(std::string_view(page).substr(at + kIconStart.size(), end - at - kIconStart.size()));
        // With a marker at 0 and the name info, the name starts at 10, end is 14 and 18 characters
        // are replaced. For an unknown icon the marker just disappears.
        page.replace(at, end + kIconEnd.size() - at, icon);
        at += icon.size();
    }
    return page;
}

}  // namespace ZyrSc
