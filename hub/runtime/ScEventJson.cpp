/*
 * Builds the JSON text of one connection event by appending its members to a single string in a
 * fixed order.
 */
#include "hub/runtime/ScEventJson.h"

#include "hub/runtime/JsonWriter.h"

namespace ZyrSc {

std::string ScEventToJson(const ScEvent& event) {
    std::string members;
    // The number goes in bare; the texts below pass through JsonString, as peers can supply some
    // of them.
    JsonAppendMember(members, "sequence", std::to_string(event.sequence));
    JsonAppendMember(members, "time", JsonString(event.time));
    JsonAppendMember(members, "kind", JsonString(event.kind));
    JsonAppendMember(members, "address", JsonString(event.address));
    JsonAppendMember(members, "subject", JsonString(event.subject));
    JsonAppendMember(members, "issuer", JsonString(event.issuer));
    JsonAppendMember(members, "detail", JsonString(event.detail));
    return JsonObject(members);
}

}  // namespace ZyrSc
