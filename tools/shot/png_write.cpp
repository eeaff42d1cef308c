/*
 * Encodes an image through libpng, enlarging it by whole pixels while the rows are written, so
 * only one output row is held in memory. Failures come back as false with a message.
 */
#include "png_write.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

bool write_png(const Image& img, const std::string& path, int scale, std::string& err) {
    if (img.empty() || scale < 1) {
        err = "empty image";
        return false;
    }
    // Closes the file on each return below, including the one taken after a libpng error.
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) {
        err = "cannot open " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        err = "libpng failed";
        return false;
    }
    const int w = img.width() * scale, h = img.height() * scale;
    std::vector<png_byte> row(static_cast<size_t>(w) * 4);
    // With no error handlers given above, libpng reports an error by jumping back here. `f` and
    // `row` are built before this point, so the return still releases them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        err = "write failed";
        return false;
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        // The integer division repeats pixels: at scale 3, output rows 0 to 2 read source row 0.
        const Rgba8* src = img.row(y / scale);
        for (int x = 0; x < w; ++x) {
            const Rgba8 p = src[x / scale];
            row[x * 4 + 0] = p.r, row[x * 4 + 1] = p.g, row[x * 4 + 2] = p.b, row[x * 4 + 3] = p.a;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
