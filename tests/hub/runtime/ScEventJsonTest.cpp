/*
 * Pins the exact JSON text of one event, since member order and escaping are compared byte for
 * byte.
 */
#include "hub/runtime/ScEventJson.h"

#include <gtest/gtest.h>

namespace ZyrSc {
namespace {

TEST(ScEventJsonTest, MembersInOrderWithTextsEscaped) {
    // The quotes in the subject must come out as \" in the JSON.
    const ScEvent event{1, "2026-01-31T23:59:58Z", "tls-refused", "192.0.2.7:50000", "CN=\"x\"", "CN=ca",
                        "certificate expired"};
    EXPECT_EQ(ScEventToJson(event),
              R"({"sequence":1,"time":"2026-01-31T23:59:58Z","kind":"tls-refused","address":"192.0.2.7:50000",)"
              R"("subject":"CN=\"x\"","issuer":"CN=ca","detail":"certificate expired"})");
}

}  // namespace
}  // namespace ZyrSc
