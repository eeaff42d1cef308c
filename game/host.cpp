/*
 * Holds calls and countdown timers in two lists behind one mutex until drain moves the ready ones
 * into local vectors and runs them, calls before timers.
 */
#include "game/host.h"

#include <algorithm>

void HostQueue::defer(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(mu_);
    deferred_.push_back(std::move(fn));
}

void HostQueue::after(double real_seconds, std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(mu_);
    // A negative delay becomes 0, so the timer is due at the next drain; order settles ties
    // between equal delays.
    timers_.push_back({std::max(0.0, real_seconds), next_order_++, std::move(fn)});
}

void HostQueue::drain(double real_dt) {
    std::vector<std::function<void()>> now;
    std::vector<Timer> due;
    {
        std::lock_guard lock(mu_);
        now.swap(deferred_);
        for (auto& t : timers_) t.left -= real_dt;
        auto split = std::stable_partition(timers_.begin(), timers_.end(),
                                           [](const Timer& t) { return t.left > 0; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(timers_.end()));
        timers_.erase(split, timers_.end());
    }
    // The callbacks run unlocked: they may post or arm more.
    for (auto& fn : now) fn();
    // The most overdue goes first: after a 0.5 s step, delays of 0.1 and 0.3 stand at -0.4 and
    // -0.2.
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.left != b.left ? a.left < b.left : a.order < b.order;
    });
    for (auto& t : due) t.fn();
}

void HostQueue::clear() {
    std::lock_guard lock(mu_);
    deferred_.clear();
    timers_.clear();
}

size_t HostQueue::pending() const {
    std::lock_guard lock(mu_);
    return deferred_.size() + timers_.size();
}
