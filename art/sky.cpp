#include <cmath>

#include "art/pal.h"
#include "art/sea_art.h"

void SeaArt::_disc(DrawingSurface& c, double x, double y, double r, const Color& col) {
    if (!(r > 0)) return;
    const int n = static_cast<int>(std::ceil(r));
    for (int j = -n; j <= n; ++j) {
        const double half = std::sqrt(std::max(0.0, r * r - static_cast<double>(j) * j));
        if (half == 0) continue;
        const double x0 = std::round(x - half), x1 = std::round(x + half);
        if (x1 > x0) Pal::r(c, x0, y + j, x1 - x0, 1, col);
    }
}
