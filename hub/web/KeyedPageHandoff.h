#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/Clock.h"
#include "platform/RuntimeFiles.h"
#include "platform/WebBrowser.h"

namespace ZyrSc {

// Opens the hub's pages in the browser at an address that carries the
// set-up key, without the key on any command line (every local user reads
// those): the address goes into a small page in a runtime file that only
// this user may open, which sends the browser on to it, and the browser's
// opener is handed that file. The file is removed once the browser has had
// kKeptFor to read it, when another page replaces it, and at the latest by
// Remove or the destructor. The main thread's.
class KeyedPageHandoff {
public:
    static constexpr std::chrono::seconds kKeptFor{60};

    KeyedPageHandoff(ZyrPlatform::WebBrowser& browser, ZyrPlatform::RuntimeFiles& files,
                     const ZyrPlatform::Clock& clock)
        : browser_(browser), files_(files), clock_(clock) {}
    ~KeyedPageHandoff() { Remove(); }
    KeyedPageHandoff(const KeyedPageHandoff&) = delete;
    KeyedPageHandoff& operator=(const KeyedPageHandoff&) = delete;

    // Shows the http or https address `keyed` in the browser; any other text
    // is refused, so that nothing but a web page is ever opened. False with
    // the reason in `error`, and then no file is left.
    bool Open(const std::string& keyed, std::string& error);

    // Removes the file once kKeptFor has passed since it was handed over.
    void Service();
    // Removes the file now.
    void Remove();

    // The file handed to the browser; empty when there is none.
    const std::string& PagePath() const { return path_; }

    // The page that sends a browser on to `address`.
    static std::string PageFor(const std::string& address);

private:
    ZyrPlatform::WebBrowser& browser_;
    ZyrPlatform::RuntimeFiles& files_;
    const ZyrPlatform::Clock& clock_;
    std::string path_;
    std::int64_t removeAtNs_ = 0;
};

}  // namespace ZyrSc
