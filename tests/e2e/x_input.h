// Real input on the X server through xdotool (XTEST): the pointer, its
// button and the keyboard, as an operator would use them; and which
// top-level windows are on the screen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "screen_geometry.h"

namespace e2e {

// Each is true when xdotool carried it out.
bool Click(ScreenPoint at);
// Presses the left button at `from`, moves in a few steps to `to` and
// releases it there.
bool Drag(ScreenPoint from, ScreenPoint to);
// Key names as xdotool knows them ("Down", "Return", "ctrl+a").
bool Keys(const std::vector<std::string>& names);
// Types text into the window with the keyboard focus.
bool Type(const std::string& text);

struct XWindow {
    std::string id;
    std::string title;
};

// Mapped windows of a window class (a program's name), with their titles.
// By class, since xdotool's search by title misses the program's pop-up
// lists.
std::vector<XWindow> VisibleWindows(const std::string& window_class);
std::optional<ScreenRect> GeometryOf(const XWindow& window);

}  // namespace e2e
