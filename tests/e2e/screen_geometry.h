// Points and rectangles in screen pixels. The main window sits at 0, 0, so
// these are also its client coordinates.
#pragma once

namespace e2e {

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr ScreenPoint Centre() const { return {x + width / 2, y + height / 2}; }
    constexpr ScreenRect Offset(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
};

}  // namespace e2e
