// The panel's keyboard: which key presses which panel key, and the tooltip
// that names it. No Qt.
#pragma once

#include <array>
#include <string>

#include "resource.h"

struct KeyboardShortcut {
    int key;       // '1'-'5' or 'A'-'Z', as the key's virtual code
    bool control;  // with Ctrl held
    int controlId;
    const char* caption;  // the key as its tooltip names it
};

inline constexpr std::array<KeyboardShortcut, 13> kKeyboardShortcuts = {{
    {'1', false, IDC_BTN_PVW1, "PVW 1"},
    {'2', false, IDC_BTN_PVW2, "PVW 2"},
    {'3', false, IDC_BTN_PVW3, "PVW 3"},
    {'4', false, IDC_BTN_PVW4, "PVW 4"},
    {'5', false, IDC_BTN_PVW_BAR, "PVW BAR"},
    {'1', true, IDC_BTN_PGM1, "PGM 1"},
    {'2', true, IDC_BTN_PGM2, "PGM 2"},
    {'3', true, IDC_BTN_PGM3, "PGM 3"},
    {'4', true, IDC_BTN_PGM4, "PGM 4"},
    {'5', true, IDC_BTN_PGM_BAR, "PGM BAR"},
    {'C', false, IDC_BTN_CUT, "CUT"},
    {'A', false, IDC_BTN_AUTO, "AUTO"},
    {'B', false, IDC_BTN_FTB, "FTB"},
}};

constexpr const KeyboardShortcut* FindKeyboardShortcut(int key, bool control) {
    for (const KeyboardShortcut& shortcut : kKeyboardShortcuts) {
        if (shortcut.key == key && shortcut.control == control) return &shortcut;
    }
    return nullptr;
}

constexpr const KeyboardShortcut* FindKeyboardShortcutOf(int controlId) {
    for (const KeyboardShortcut& shortcut : kKeyboardShortcuts) {
        if (shortcut.controlId == controlId) return &shortcut;
    }
    return nullptr;
}

// The cue list's GO, wherever the panel's keys work and in the cue window;
// no panel key (controlId 0). Not Space: Space clicks whichever push button
// has the focus.
inline constexpr KeyboardShortcut kCueGoShortcut = {'G', false, 0, "GO"};
static_assert(FindKeyboardShortcut(kCueGoShortcut.key, kCueGoShortcut.control) == nullptr,
              "GO's key is a panel key's already");

// "CUT (C)", "PGM 1 (Ctrl+1)", "GO (G)".
inline std::string ShortcutTooltip(const KeyboardShortcut& shortcut) {
    return std::string(shortcut.caption) + " (" + (shortcut.control ? "Ctrl+" : "") +
           static_cast<char>(shortcut.key) + ")";
}
