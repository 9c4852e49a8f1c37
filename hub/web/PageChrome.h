#pragma once

#include <string>
#include <string_view>

namespace ZyrSc {

// What every page of the hub shares: the stylesheet, the logo, the app bar,
// the footer, the icons, the two Content-Security-Policy texts, and the
// expansion of a page template's markers. Every page is one self-contained
// document: nothing is loaded from anywhere else.
class PageChrome {
public:
    // The footer shows the product name and, when not empty, the version.
    explicit PageChrome(std::string productName = "Brenvik BACnet SC Hub", std::string version = {});

    // The page header; `activeKey` ("status", "setup" or "about") marks its link as current.
    std::string AppBar(std::string_view activeKey) const;
    std::string Footer() const;
    // The template with "/*@BRENVIK_CSS@*/", "<!--@BRENVIK_LOGO@-->", the
    // three "<!--@APPBAR:<key>@-->", "<!--@FOOTER@-->", the maker's
    // "<!--@SUPPORT_ADDRESS@-->" and "<!--@SALES_ADDRESS@-->" and every
    // "<!--@ICON:<name>@-->" replaced, in that order; other markers stay.
    std::string Expand(std::string_view pageTemplate) const;

    static const std::string& Stylesheet();
    static const std::string& Logo();
    // The whole svg element of an icon of the table; empty for any other name.
    static std::string IconSvg(std::string_view name);
    // check-circle for "pass", alert-triangle for "warn", x-circle for "fail", info for anything else.
    static std::string StatusIconSvg(std::string_view key);
    // The policy of pages with an inline script, and of pages whose scripts the hub serves.
    static const char* InlineScriptCsp();
    static const char* SelfScriptCsp();
    // Every occurrence of the marker replaced, the search going on after each replacement.
    static std::string ReplaceAll(std::string text, std::string_view marker, std::string_view replacement);

private:
    static std::string NavLink(std::string_view activeKey, std::string_view key, std::string_view href,
                               std::string_view icon, std::string_view label);

    std::string productName_;
    std::string version_;
};

}  // namespace ZyrSc
