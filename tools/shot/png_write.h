#pragma once

#include <string>

#include "art/image.h"

// Writes the image as an 8-bit RGBA PNG, every pixel repeated scale × scale.
// Returns false (with a message in err) when the file cannot be written.
bool write_png(const Image& img, const std::string& path, int scale, std::string& err);
