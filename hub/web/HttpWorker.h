#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace ZyrSc {

// The HTTP server's thread for slow work (a POST's route, a certificate
// upload's validation and commit): one job at a time, so that a request
// that parses files or derives keys holds up neither the thread that serves
// the pages nor another such request. A job offered while one runs is
// refused; the caller answers "busy". The thread starts with the first job.
class HttpWorker {
public:
    HttpWorker() = default;
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    // Runs `job` on the worker thread, then `then` once the worker takes a
    // next job again (so what `then` hands on, such as the answer, never
    // meets a worker that still counts as busy); false, without running
    // either, while an earlier job runs or after Stop.
    bool TryRun(std::function<void()> job, std::function<void()> then = nullptr);
    // Waits for the running job, if any, and ends the thread; TryRun refuses
    // from then on until Restart.
    void Stop();
    void Restart();

private:
    void Loop();

    std::mutex lock_;
    std::condition_variable wake_;
    std::function<void()> job_;
    std::function<void()> then_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace ZyrSc
