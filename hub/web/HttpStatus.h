#pragma once

namespace ZyrSc {

// The HTTP statuses of hub/web/HttpStatuses.def as kHttp<identifier>.
enum HttpStatus : int {
#define ZYR_HTTP_STATUS(Id, Code, Phrase) kHttp##Id = Code,
#include "hub/web/HttpStatuses.def"
};

// The reason phrase of a status; "Unknown" for one the table does not hold.
const char* HttpReasonPhrase(int status);

}  // namespace ZyrSc
