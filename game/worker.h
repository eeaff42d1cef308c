// One job run off the main thread, whose answer the main thread takes when
// it is ready. The job owns everything it reads (the opponent gets its own
// copy of the match), so the only shared state is the finished flag. When
// the system refuses a thread the job runs at once on the calling thread,
// and the worker is then simply finished.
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
    // `fallback` is the answer when the job throws. `refuse_thread` makes the
    // thread's start fail as an exhausted system would (tests).
    Worker(std::function<Result()> job, Result fallback, bool refuse_thread = false) : result_(std::move(fallback)) {
        try {
            if (refuse_thread) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            thread_ = std::thread([this, job]() mutable { run(job); });
        } catch (const std::system_error& e) {
            inline_ = true;
            thread_error_ = e.what();
            run(job);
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

    // Whether the job ran on the calling thread because no thread could
    // start, and why.
    bool inline_run() const { return inline_; }
    const std::string& thread_error() const { return thread_error_; }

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
    bool inline_ = false;  // main thread only, like the text
    std::string thread_error_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};
