#pragma once

#include <span>
#include <string_view>

#include "art/image.h"

// A mode of the shot tool beyond the named sheets (`shot ship RECORD.json
// OUT.png`, ...). `run` gets the arguments after the mode's name and returns
// the exit status: 0 done, 1 the file could not be written, 2 bad input.
struct Command {
    std::string_view name;
    std::string_view usage;  // the arguments, for the usage line
    int (*run)(std::span<char* const> args);
};

std::span<const Command> commands();
// What a mode returns for arguments that belong to the sheet of the same name
// ("menu" is both the menu screens and the menu art's sheet).
constexpr int SHOT_NOT_MINE = -1;

int cmd_card(std::span<char* const> args);
int cmd_portraits(std::span<char* const> args);
int cmd_chart(std::span<char* const> args);

// One-line error on stderr ("shot: ..."), then exit status 2.
int shot_fail(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Whole number from an argument, only when it is all digits within lo..hi.
bool shot_number(const char* s, long lo, long hi, long& out);
// Writes the image as a PNG at the scale; 0 done, 1 (with the message) when
// the file cannot be written.
int shot_write(const Image& img, const char* path, int scale);
