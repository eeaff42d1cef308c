// The network lobby: host a game, or type the host's address and join it.
// What it offers follows the link's state, so that a link being set up is
// never torn down by a control that opens another.
#include <cmath>
#include <cstdio>

#include "art/card_art.h"
#include "art/menu_art.h"
#include "art/pal.h"
#include "game/main.h"

namespace {

constexpr Rect RETOUR_RECT{24, 276, 96, 18};
constexpr Rect FIELD_RECT{220, 108, 200, 18};
constexpr Color FIELD_FILL = Color::rgb(0x120c1e);
constexpr Color NOTE_COL = Color::rgb(0xff9a8a);
constexpr std::string_view DEFAULT_STATUS = "L'hôte joue à gauche et règle la mer comme pour une partie à deux.";
constexpr double STATUS_W = 300;
constexpr size_t SHOWN_ADDRESSES = 3;

}  // namespace

std::string Main::_net_key() const {
    // Each state of the link lays the lobby out differently.
    if (!net.peer()) return {};
    std::string key = net.is_host ? "hote" : "client";
    key += net.connected ? "+relie" : "+ouvert";
    return key;
}

Main::LobbyState Main::_lobby_state() const {
    if (!net.peer()) return LobbyState::open;
    if (net.connected) return LobbyState::connected;
    return net.is_host ? LobbyState::host_waiting : LobbyState::client_waiting;
}

void Main::_draw_network() {
    Canvas& c = screen.canvas();
    _dim();
    MenuArt::parchment(c, {150, 26, 340, 212});
    _txt_c(320, 52, "Réseau local", MenuArt::PAPER_INK, 22);
    switch (_lobby_state()) {
    case LobbyState::host_waiting: {
        _txt({170, 76}, "Donne à l'autre joueur une de ces adresses :", MenuArt::PAPER_INK);
        // Asking the system for its interfaces is slow: once per hosted link.
        if (titles.addrs_link != net.link_id()) {
            titles.addrs_link = net.link_id();
            titles.addrs = titles.local_addresses ? titles.local_addresses() : std::vector<std::string>{};
        }
        if (titles.addrs.empty()) _txt({186, 90}, LOBBY_NO_ADDRESS, MenuArt::ACCENT);
        for (size_t k = 0; k < titles.addrs.size() && k < SHOWN_ADDRESSES; ++k)
            _txt({186, 90 + 12 * static_cast<double>(k)}, titles.addrs[k], MenuArt::ACCENT);
        _wbtn({220, 132, 200, 20}, "Annuler", "net_annuler");
        break;
    }
    case LobbyState::client_waiting:
    case LobbyState::connected: _wbtn({220, 96, 200, 20}, "Annuler", "net_annuler"); break;
    case LobbyState::open: {
        _wbtn({220, 66, 200, 20}, "Héberger une partie", "heberger");
        _txt({170, 102}, "ou rejoindre l'adresse :", MenuArt::PAPER_INK);
        // The address field: a control of its own, focusable and clickable.
        const Rect& r = FIELD_RECT;
        scr.buttons.push_back({r, ADDRESS_ID});
        const bool focused = _focus_push(r, ADDRESS_ID);
        if (shell.mouse_active && contains(r, shell.mouse[0], shell.mouse[1])) menus.hover_id = ADDRESS_ID;
        c.fill_rect(r, FIELD_FILL);
        Pal::frame(c, r, focused ? MenuArt::ACCENT : MenuArt::PAPER_DARK);
        const Vec2 at{r.x + 6, r.y + 13};
        CardArt::text(c, at, settings.net_ip, MenuArt::PAPER_INK);
        if (focused) {
            if (std::fmod(t, 1.0) < 0.5)
                CardArt::text(c, {at.x + CardArt::text_w(settings.net_ip), at.y}, "_", MenuArt::PAPER_INK);
            _menu_hand(r.x - 13, r);
        }
        _wbtn({220, 132, 200, 20}, "Rejoindre", "rejoindre");
        break;
    }
    }
    // The link's status, or what the host decides.
    const std::string_view status = net.status.empty() ? DEFAULT_STATUS : std::string_view(net.status);
    double y = 208;
    for (const std::string& line : _menu_wrap(status, STATUS_W)) {
        _txt_c(320, y, line, MenuArt::SOFT);
        y += 10;
    }
    _menu_table();
    _wbtn(RETOUR_RECT, "Retour", "retour");
    std::array<char, 96> foot{};
    std::snprintf(foot.data(), foot.size(), "Les deux ordinateurs doivent être sur le même réseau (port %d).",
                  Net::PORT);
    _foot(foot.data());
    if (!netplay.net_note.empty()) _txt_c(340, 310, netplay.net_note, NOTE_COL);
}
