/*
 * Expands the shared status table into switch cases, so phrases and kHttp values cannot drift
 * apart.
 */
#include "hub/web/HttpStatus.h"

namespace ZyrSc {

const char* HttpReasonPhrase(int status) {
    switch (status) {
#define ZYR_HTTP_STATUS(Id, Code, Phrase) \
    case kHttp##Id:                       \
        return Phrase;
#include "hub/web/HttpStatuses.def"
        default:
            return "Unknown";
    }
}

}  // namespace ZyrSc
