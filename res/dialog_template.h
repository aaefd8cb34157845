// Dialog templates as data: each window is built from one of these tables,
// found by its dialog number.
#pragma once

#include <span>

namespace vaz::res {

enum class ControlKind {
    PushButton,
    DefPushButton,  // the button that Enter presses
    StaticText,
    StaticFrame,
    GroupBox,
    ComboDropDown,  // editable field with a list
    ComboDropList,  // list only
    Trackbar,       // horizontal, no tick marks
    Edit,
    IpAddress,
};

// Control style bits.
inline constexpr unsigned kHidden = 1u << 0;
inline constexpr unsigned kFlat = 1u << 1;
inline constexpr unsigned kReadOnly = 1u << 2;

// Dialog style bits.
inline constexpr unsigned kChild = 1u << 0;      // otherwise a pop-up window
inline constexpr unsigned kCaption = 1u << 1;    // title bar and frame
inline constexpr unsigned kSysMenu = 1u << 2;    // window menu
inline constexpr unsigned kAppWindow = 1u << 3;  // taskbar entry

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Dialog units of an 8-point dialog font, as pixels (base units 6 x 13).
constexpr PixelRect FromDialogUnits8(int x, int y, int w, int h) {
    return {x * 6 / 4, y * 13 / 8, w * 6 / 4, h * 13 / 8};
}
// Dialog units of a 9-point dialog font, as pixels (base units 7 x 15).
constexpr PixelRect FromDialogUnits9(int x, int y, int w, int h) {
    return {x * 7 / 4, y * 15 / 8, w * 7 / 4, h * 15 / 8};
}

struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* caption;  // UTF-8
    PixelRect rect;       // in the dialog's client area
    unsigned style = 0;
};

struct DialogTemplate {
    int id;
    unsigned style;
    const char* caption;  // UTF-8
    int width;            // client size in pixels
    int height;
    int fontPointSize;
    std::span<const ControlTemplate> controls;
};

// Null when no template has this number.
const DialogTemplate* FindDialogTemplate(int id);

}  // namespace vaz::res
