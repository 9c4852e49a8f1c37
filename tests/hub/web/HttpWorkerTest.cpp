#include "hub/web/HttpWorker.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace ZyrTest {
namespace {

// What a job hands on (the answer of a POST) reaches the client only once
// the worker takes a next job: a client that sends its next POST on the
// answer is never refused as busy. While a job runs, another is refused.
TEST(HttpWorker, WhatAJobHandsOnMeetsAWorkerThatTakesTheNext) {
    ZyrSc::HttpWorker worker;
    std::mutex lock;
    std::condition_variable changed;
    bool release = false;
    bool done = false;
    bool nextTaken = false;
    bool nextRan = false;
    ASSERT_TRUE(worker.TryRun(
        [&] {
            std::unique_lock<std::mutex> guard(lock);
            changed.wait(guard, [&] { return release; });
        },
        [&] {
            const bool taken = worker.TryRun([&] {
                const std::lock_guard<std::mutex> guard(lock);
                nextRan = true;
                changed.notify_all();
            });
            const std::lock_guard<std::mutex> guard(lock);
            nextTaken = taken;
            done = true;
            changed.notify_all();
        }));
    EXPECT_FALSE(worker.TryRun([] {})) << "a job runs";
    {
        const std::lock_guard<std::mutex> guard(lock);
        release = true;
    }
    changed.notify_all();
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [&] { return done && (!nextTaken || nextRan); });
    EXPECT_TRUE(nextTaken);
    EXPECT_TRUE(nextRan);
}

}  // namespace
}  // namespace ZyrTest
