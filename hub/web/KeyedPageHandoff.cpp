/*
 * Writes the keyed address into a small private HTML page and gives the browser that page's path
 * instead. Open replaces a page still kept, and path_ with removeAtNs_ then holds the one page
 * awaiting removal. Service has to be called repeatedly for the timed removal to happen.
 */
#include "hub/web/KeyedPageHandoff.h"

#include <string_view>
#include <utility>

#include "hub/runtime/TextFunctions.h"

namespace ZyrSc {
namespace {

bool IsWebAddress(std::string_view text) {
    return text.starts_with("http://") || text.starts_with("https://");
}

}  // namespace

std::string KeyedPageHandoff::PageFor(const std::string& address) {
    // The script takes the address from the link's href, so HTML escaping is the one escaping the
    // text needs.
    const std::string attribute = HtmlEscape(address);
    // The script replaces this page in the history with the address; the
    // refresh, read only where scripts are off, goes there too; the link by hand.
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"referrer\" content=\"no-referrer\">"
           "<noscript><meta http-equiv=\"refresh\" content=\"0;url=" +
           attribute + "\"></noscript><title>The hub's pages</title></head>\n<body><p><a id=\"hub\" href=\"" +
           attribute +
           "\">Open the hub's pages</a></p>\n"
           "<script>location.replace(document.getElementById('hub').href);</script></body></html>\n";
}

bool KeyedPageHandoff::Open(const std::string& keyed, std::string& error) {
    if (!IsWebAddress(keyed)) {
        error = "not an http or https URL";
        return false;
    }
    Remove();
    std::string path;
    std::string reason;
    if (!files_.CreatePrivate("bacnet-sc-hub-", ".html", PageFor(keyed), path, reason)) {
        error = "could not write the page that opens it: " + reason;
        return false;
    }
    // path_ is still empty here, so Remove would do nothing; the new file is deleted by its local
    // path.
    if (!browser_.Open(path, error)) {
        files_.Remove(path);
        return false;
    }
    path_ = std::move(path);
    // 60 s is added as 60,000,000,000 ns to the steady clock, so setting the wall clock doesn't
    // move the deadline.
    removeAtNs_ = clock_.SteadyNanoseconds() + std::chrono::nanoseconds(kKeptFor).count();
    return true;
}

void KeyedPageHandoff::Service() {
    if (!path_.empty() && clock_.SteadyNanoseconds() >= removeAtNs_) {
        Remove();
    }
}

void KeyedPageHandoff::Remove() {
    if (!path_.empty()) {
        files_.Remove(path_);
        path_.clear();
    }
}

}  // namespace ZyrSc
