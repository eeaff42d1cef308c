#include <array>

#include "menu_shots.h"
#include "modes/story.h"

// A voyage under way: six chapters sailed (won, lost, fled alike), two
// allies aboard, a little treasure, the next chapter on the page; its act's
// card already seen, so that the chart shows whole.
void shot_menu_histoire(Main& m) {
    StoryShip ship;
    ship.type = 1;
    ship.name = "La Mouette";
    ship.hull = 2;
    ship.stripe = 1;
    ship.sail_tint = 0;
    ship.figure = 2;
    ship.flag = 1;
    ship.windows = 4;
    ship.lanterns = 2;
    ship.trim = 1;
    StoryState st = Story::new_state(ship);
    constexpr std::array<StoryOutcome, 6> SAILED = {StoryOutcome::coule, StoryOutcome::butin, StoryOutcome::perdu_butin,
                                                    StoryOutcome::coule, StoryOutcome::butin, StoryOutcome::coule};
    for (StoryOutcome oc : SAILED) {
        if (!st.stop.empty()) Story::choose_stop(st, 0);
        if (!Story::begin(st)) break;
        Story::apply(st, oc);
    }
    if (!st.stop.empty()) Story::choose_stop(st, 0);
    st.tresor = 23;
    st.act_seen = Story::chapter(st.chapter).act;
    m.settings.story_st = st;
    m.menus.rumor_seen = Story::rumor_level(st);
    m._go_menu(Mode::histoire);
}
