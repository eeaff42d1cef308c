// The opponent's worker: one thread at most, thinking on its own copy of the
// match; its answer is taken after a minimum thinking time and checked
// against the rules before it is staged.
#include <cstdio>

#include "game/main.h"

void Main::_start_ai_turn() {
    if (!g || ai.ai_thread) return;
    const int side = g->current;
    const int level = demo ? 0 : ai_level;
    ai.ai_side = side;
    ai.ai_gen = match_gen;
    // The worker never sees `g`: it gets a full copy made here, on the main
    // thread, and the chooser by value. When the system refuses a thread the
    // choice is made here instead (a level-2 choice takes a few ms), and is
    // taken like a worker's, after the thinking time.
    Worker<ActionRecord>::Start refuse;
    if (ai.refuse_threads) {
        refuse = [](std::function<void()>) -> std::thread {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        };
    }
    ai.ai_thread = std::make_unique<Worker<ActionRecord>>(
        [choose = ai.ai_choose, st = g->clone(), side, level]() mutable { return choose(st, side, level); },
        ActionRecord::pass(), refuse);
    if (!ai.ai_thread->no_thread().empty()) {
        std::fprintf(stderr, "IA : réflexion sur le fil principal (%s)\n", ai.ai_thread->no_thread().c_str());
    }
    ai.ai_started = t;
    if (!demo && stage.banner_t <= 0.3 && !_texts_near_banner()) {
        _banner(g->ship(side).name.str() + " réfléchit…", 0.8);
    }
}

bool Main::_texts_near_banner() const {
    // The band the banner is drawn in: a text still well visible there would
    // be hidden by a "thinking" banner.
    for (const FxEffect& e : fx.list)
        if (e.k == FxKind::text && e.age < e.dur - 0.2 && e.pos.y > 96 && e.pos.y < 150) return true;
    return false;
}

ActionRecord Main::_checked_answer(int side, ActionRecord answer) const {
    if (answer.kind != ActionRecord::PLAY) return answer;
    const auto& hand = g->hands[side & 1];
    const bool ok = answer.hi >= 0 && answer.hi < static_cast<int64_t>(hand.size()) &&
                    g->can_play(side, hand[static_cast<size_t>(answer.hi)]);
    if (ok) return answer;
    std::fprintf(stderr, "IA : coup refusé, elle passe\n");
    return ActionRecord::pass();
}

void Main::_poll_ai() {
    if (!ai.ai_thread || !ai.ai_thread->finished() || _frozen()) return;
    if (t - ai.ai_started < (demo ? AI_MIN_THINK_DEMO : AI_MIN_THINK)) return;
    const auto worker = std::move(ai.ai_thread);
    ActionRecord answer = worker->take();
    if (worker->failed()) {
        std::fprintf(stderr, "IA : erreur pendant la réflexion (%s), elle passe\n", worker->error().c_str());
    }
    // An answer for a match that has been replaced, or for a side that is no
    // longer to move, belongs to nobody.
    if (ai.ai_gen != match_gen || !g || g->winner >= 0 || g->current != ai.ai_side) return;
    const int side = g->current;
    _execute(side, _checked_answer(side, answer));
}

void Main::_stop_ai() {
    if (!ai.ai_thread) return;
    Ai::cancel.store(true);
    ai.ai_thread.reset();  // joins; the answer is thrown away
    Ai::cancel.store(false);
}
