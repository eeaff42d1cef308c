// One job run off the main thread, whose answer the main thread takes when
// it is ready. The job owns everything it reads (the opponent gets its own
// copy of the match), so the only shared state is the finished flag. When no
// thread can be started, the job runs at once on the caller's thread (a
// level-2 choice takes a few milliseconds): a slow frame, never a crash.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

template <class Result>
class Worker {
public:
    // Starts a thread for a body; the default is std::thread's own (tests
    // give one that fails).
    using Start = std::function<std::thread(std::function<void()>)>;

    // `fallback` is the answer when the job throws.
    Worker(std::function<Result()> job, Result fallback, const Start& start = {})
        : job_(std::move(job)), result_(std::move(fallback)) {
        try {
            std::function<void()> body = [this] { run(); };
            thread_ = start ? start(std::move(body)) : std::thread(std::move(body));
        } catch (const std::system_error& e) {
            no_thread_ = e.what();
            run();  // no thread to be had: think here, now
        }
    }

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

    // Why no thread could start, when the job ran on the caller's thread
    // (empty when it has a thread of its own).
    const std::string& no_thread() const { return no_thread_; }

private:
    void run() {
        try {
            result_ = job_();
        } catch (const std::exception& e) {
            error_ = e.what()[0] ? e.what() : "exception";
        } catch (...) {
            error_ = "exception";
        }
        done_.store(true, std::memory_order_release);
    }

    std::function<Result()> job_;  // read by the job's thread only, once started
    // Written by the job's thread before `done_`, read by the main thread
    // after the join.
    Result result_;
    std::string error_;
    std::string no_thread_;  // caller's thread only
    std::atomic<bool> done_{false};
    std::thread thread_;
};
