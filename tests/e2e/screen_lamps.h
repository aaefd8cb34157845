// Screenshots of the whole X screen and the lamp a key shows on them, told
// by the colour of its face: unlit light grey, lit green, lit red.
#pragma once

#include <QImage>
#include <optional>

#include "screen_geometry.h"

namespace e2e {

enum class Lamp { kUnlit, kGreen, kRed, kNone };

// The root window as ImageMagick's import sees it.
std::optional<QImage> GrabScreen();

// The lamp of the key drawn in `key`: the colour that covers a good share
// of its middle (the caption's letters and the bevel are left out that way).
Lamp LampOf(const QImage& screen, const ScreenRect& key);

const char* LampName(Lamp lamp);

}  // namespace e2e
