#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ZyrSc {

// An answer of the HTTP server: the status, the content type, the body and
// further headers sent in list order. A route hook is handed one that says
// 404 in plain text.
struct HttpResponse {
    int status = 404;
    std::string contentType = "text/plain";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

}  // namespace ZyrSc
