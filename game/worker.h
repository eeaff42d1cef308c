// One job run off the main thread, whose answer the main thread takes when
// it is ready. The job owns everything it reads (the opponent gets its own
// copy of the match), so the only shared state is the finished flag.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <utility>

template <class Result>
class Worker {
public:
    // `fallback` is the answer when the job throws.
    Worker(std::function<Result()> job, Result fallback)
        : result_(std::move(fallback)),
          thread_([this, job = std::move(job)]() mutable { run(job); }) {}

    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Never leaves a thread behind: waits for the job (callers cancel first).
    ~Worker() {
        if (thread_.joinable()) thread_.join();
    }

    // True once the job has returned; never blocks.
    bool finished() const { return done_.load(std::memory_order_acquire); }

    // Waits for the job and hands over its answer (once).
    Result take() {
        if (thread_.joinable()) thread_.join();
        return std::move(result_);
    }

    // Whether the job threw, and what; read after take().
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    void run(std::function<Result()>& job) {
        try {
            result_ = job();
        } catch (const std::exception& e) {
            error_ = e.what()[0] ? e.what() : "exception";
        } catch (...) {
            error_ = "exception";
        }
        done_.store(true, std::memory_order_release);
    }

    // Written by the job's thread before `done_`, read by the main thread
    // after the join.
    Result result_;
    std::string error_;
    std::atomic<bool> done_{false};
    std::thread thread_;  // last: starts once the members above exist
};
