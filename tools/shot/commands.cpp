/*
 * Ties each mode's name and argument line to the function that runs it, and gives the modes their
 * common error, number and PNG output helpers. A caller finds its mode in the table and hands it
 * the remaining arguments. The mode then returns the status of shot_fail or shot_write as its own.
 */
#include "commands.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "png_write.h"

int cmd_backdrop(std::span<char* const> args);
int cmd_fx_anim(std::span<char* const> args);
int shot_cmd_ship(std::span<char* const> args);
int cmd_screen(std::span<char* const> args);
int cmd_menu(std::span<char* const> args);
int cmd_end(std::span<char* const> args);

std::span<const Command> commands() {
    // One line per mode; each mode lives in a file of its own.
    static const std::array<Command, 9> all = {{
        {"backdrop", "SEED CLOCK OUT.png", cmd_backdrop},
        {"fx-anim", "KIND OUT_DIR", cmd_fx_anim},
        {"card", "ID OUT.png [SCALE]", cmd_card},
        {"ship", "RECORD.json OUT.png [SCALE]", shot_cmd_ship},
        {"portraits", "OUT.png [SCALE]", cmd_portraits},
        {"chart", "OUT.png [SCALE]", cmd_chart},
        {"screen", "SEED OUT.png [--moves N] [--at SECONDS] [--scale K]", cmd_screen},
        {"menu", "SCREEN OUT.png [--scale K]", cmd_menu},
        {"end", "SEED OUT.png [--scale K]", cmd_end},
    }};
    // The table is static, so the span stays valid after the return.
    return all;
}

int shot_fail(const char* fmt, ...) {
    std::fputs("shot: ", stderr);
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(stderr, fmt, ap);
    va_end(ap);
    std::fputc('\n', stderr);
    return 2;
}

bool shot_number(const char* s, long lo, long hi, long& out) {
    char* end = nullptr;
    out = std::strtol(s, &end, 10);
    // An empty argument leaves `end` at `s`, and "12x" leaves it on the x; both are refused. `out`
    // is written even on failure, so use it only after true.
    return end && end != s && !*end && out >= lo && out <= hi;
}

int shot_write(const Image& img, const char* path, int scale) {
    std::string err;
    if (write_png(img, path, scale, err)) return 0;
    std::fprintf(stderr, "shot: %s\n", err.c_str());
    return 1;
}
