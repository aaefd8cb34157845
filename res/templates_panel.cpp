// Template of the control panel (135). Positions are those the panel's set-up
// gives; the hidden, inert keys keep their template places.
#include "resource.h"
#include "template_tables.h"

namespace vaz::res {
namespace {

using enum ControlKind;

// n counts from 1. Keys are 57 wide at a pitch of 72, which leaves 15 pixels between them: F1
// starts at 30, and F8 starts at 534 and ends at 591, clear of FTB at 661.
constexpr PixelRect kFunctionKey(int n) {
    return {30 + 72 * (n - 1), 50, 57, 58};
}
// Only x varies, so the row stays level at 315 to 380. The table passes 60 to 500 in steps of 110,
// leaving 42 pixels between keys.
constexpr PixelRect kPgmKey(int x) {
    return {x, 315, 68, 65};
}
// Takes the same x values as the PGM row, so that each PVW key stands under the PGM key of the
// same source; the row starts 52 pixels below the other's end.
constexpr PixelRect kPvwKey(int x) {
    return {x, 432, 68, 65};
}

// Captions repeat (MIX, CH1, VOL+ and the digits 1 to 4), so a control has to be identified by its
// number. CUT is the one DefPushButton, which ties Enter to it. The hidden keys have a row of
// their own at y 520, below the visible ones, and the hidden page frame ends at x 1240, within the
// panel's 1250.
constexpr ControlTemplate kPanelControls[] = {
    {IDC_BTN_F1 + 0, PushButton, "F1", kFunctionKey(1)},
    {IDC_BTN_F1 + 1, PushButton, "F2", kFunctionKey(2)},
    {IDC_BTN_F1 + 2, PushButton, "F3", kFunctionKey(3)},
    {IDC_BTN_F1 + 3, PushButton, "F4", kFunctionKey(4)},
    {IDC_BTN_F1 + 4, PushButton, "F5", kFunctionKey(5)},
    {IDC_BTN_F1 + 5, PushButton, "F6", kFunctionKey(6)},
    {IDC_BTN_F1 + 6, PushButton, "F7", kFunctionKey(7)},
    {IDC_BTN_F1 + 7, PushButton, "F8", kFunctionKey(8)},
    {IDC_BTN_FTB, PushButton, "FTB", {661, 50, 57, 58}},
    {IDC_BTN_AFV, PushButton, "AFV", {37, 140, 57, 58}},
    {IDC_BTN_AUDIO_MIX, PushButton, "MIX", {37, 200, 57, 58}},
    {IDC_BTN_CH1, PushButton, "CH1", {40, 520, 57, 30}, kHidden},
    {IDC_BTN_CH2, PushButton, "CH2", {100, 520, 57, 30}, kHidden},
    {IDC_BTN_VOL1_UP, PushButton, "VOL+", {160, 520, 57, 30}, kHidden},
    {IDC_BTN_VOL2_UP, PushButton, "VOL+", {220, 520, 57, 30}, kHidden},
    {IDC_BTN_VOL1_DOWN, PushButton, "VOL-", {280, 520, 57, 30}, kHidden},
    {IDC_BTN_VOL2_DOWN, PushButton, "VOL-", {340, 520, 57, 30}, kHidden},
    {IDC_BTN_TRANS_MIX, PushButton, "MIX", {365, 140, 57, 58}},
    {IDC_BTN_FADE, PushButton, "FADE", {365, 200, 57, 58}},
    {IDC_BTN_WIPE_U, PushButton, "U", {440, 147, 50, 50}},
    {IDC_BTN_WIPE_L, PushButton, "L", {495, 147, 50, 50}},
    {IDC_BTN_WIPE_D, PushButton, "D", {440, 197, 50, 50}},
    {IDC_BTN_WIPE_R, PushButton, "R", {495, 197, 50, 50}},
    {IDC_BTN_PGM1, PushButton, "1", kPgmKey(60)},
    {IDC_BTN_PGM2, PushButton, "2", kPgmKey(170)},
    {IDC_BTN_PGM3, PushButton, "3", kPgmKey(280)},
    {IDC_BTN_PGM4, PushButton, "4", kPgmKey(390)},
    {IDC_BTN_PGM_BAR, PushButton, "BAR", kPgmKey(500)},
    {IDC_BTN_PVW1, PushButton, "1", kPvwKey(60)},
    {IDC_BTN_PVW2, PushButton, "2", kPvwKey(170)},
    {IDC_BTN_PVW3, PushButton, "3", kPvwKey(280)},
    {IDC_BTN_PVW4, PushButton, "4", kPvwKey(390)},
    {IDC_BTN_PVW_BAR, PushButton, "BAR", kPvwKey(500)},
    {IDC_BTN_PIP, PushButton, "PIP", {660, 140, 57, 58}},
    {IDC_BTN_STILL, PushButton, "STILL", {660, 200, 57, 58}},
    {IDC_BTN_RATE1, PushButton, "RATE1", {650, 315, 58, 56}},
    {IDC_BTN_RATE2, PushButton, "RATE2", {730, 315, 58, 56}},
    {IDC_BTN_RATE3, PushButton, "RATE3", {810, 315, 58, 56}},
    {IDC_BTN_CUT, DefPushButton, "CUT", {650, 425, 68, 65}},
    {IDC_BTN_AUTO, PushButton, "AUTO", {800, 425, 68, 65}},
    {IDC_BTN_SYNCHORN, PushButton, "SYNCHORN", {770, 140, 72, 50}},
    {IDC_STATIC_CH1, StaticText, "CH1", {115, 145, 40, 20}},
    {IDC_COMBO_CH1, ComboDropDown, "", {110, 165, 60, 20}},
    {IDC_STATIC_CH2, StaticText, "CH2", {115, 200, 40, 20}},
    {IDC_COMBO_CH2, ComboDropDown, "", {110, 220, 60, 20}},
    {IDC_STATIC_VOL1, StaticText, "VOL1", {190, 145, 40, 20}},
    {IDC_SLIDER_VOL1, Trackbar, "", {180, 165, 100, 30}},
    {IDC_STATIC_VOL1_VALUE, StaticText, "100", {280, 167, 30, 30}},
    {IDC_STATIC_VOL2, StaticText, "VOL2", {190, 200, 40, 20}},
    {IDC_SLIDER_VOL2, Trackbar, "", {180, 220, 100, 30}},
    {IDC_STATIC_VOL2_VALUE, StaticText, "100", {280, 222, 30, 30}},
    {IDC_STATIC_PAGE_AREA, StaticFrame, "", {920, 100, 320, 360}, kHidden},
};

}  // namespace

// The size must equal that of IDC_STATIC_PANEL_AREA in the main window's table. A const at
// namespace scope is normally private to its source file; the extern declaration in
// template_tables.h is what lets FindDialogTemplate link to it. The template holds only a span
// over kPanelControls, which is valid because that array has static storage.
const DialogTemplate kPanelTemplate = {IDD_SWITCHER_PANEL, kChild | kSysMenu, "", 1250, 580, 8,
                                       kPanelControls};

}  // namespace vaz::res
