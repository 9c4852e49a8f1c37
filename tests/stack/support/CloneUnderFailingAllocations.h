#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "tests/stack/support/FailNothrowAllocations.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

namespace ZyrTest {

// Clones `value` with each of its allocations refused in turn (the first n
// let through, for n = 0, 1, ... until none is refused): a clone that is
// made and valid holds the whole value, so a copy cut short by a lack of
// memory is never taken for the value.
inline void ExpectNoValidPartialClone(const ZyrBACnetStack::BACnetObjectBase& value) {
    for (std::size_t succeed = 0;; ++succeed) {
        SCOPED_TRACE(succeed);
        std::unique_ptr<ZyrBACnetStack::BACnetObjectBase> clone;
        bool refused = false;
        CaptureStackLog([&] {
            const FailNothrowAllocations failing(succeed);
            clone.reset(value.Clone());
            refused = failing.Refused() != 0;
        });
        if (clone != nullptr && clone->IsValid()) {
            EXPECT_TRUE(clone->IsEqual(&value));
            EXPECT_EQ(clone->GetEncodedLength(), value.GetEncodedLength());
        }
        if (!refused) {
            ASSERT_NE(clone, nullptr);
            EXPECT_EQ(clone->IsValid(), value.IsValid());
            return;
        }
    }
}

}  // namespace ZyrTest
