// Templates of the main window (102) and its about box (100).
#include "resource.h"
#include "template_tables.h"

namespace vaz::res {
namespace {

using enum ControlKind;

// Positions are those the main window's set-up gives its controls.
constexpr ControlTemplate kMainControls[] = {
    {IDC_BTN_MIN, PushButton, "min", {1150, 0, 47, 35}, kFlat},
    {IDC_BTN_MAX, PushButton, "max", {1200, 0, 34, 35}, kFlat},
    {IDC_BTN_CLOSE, PushButton, "close", {1236, 0, 42, 35}, kFlat},
    {IDC_BTN_SET, PushButton, "set", {2, 690, 25, 30}, kFlat},
    {IDC_BTN_SCAN, PushButton, "scan", {580, 55, 138, 50}, kFlat},
    {IDC_COMBO_DEVICE, ComboDropList, "", {90, 68, 480, 60}},
    {IDC_STATIC_PANEL_AREA, StaticFrame, "", {20, 110, 1250, 580}, kHidden},
};

// Both labels carry IDC_STATIC, so neither can be told apart by number. The conversion truncates:
// (42, 14, 114, 8) becomes 73, 26, 199, 15 pixels.
constexpr ControlTemplate kAboutControls[] = {
    {IDC_STATIC, StaticText, "VA_ZERIDIVE，1.0 版", FromDialogUnits9(42, 14, 114, 8)},
    {IDC_STATIC, StaticText, "Copyright (C)", FromDialogUnits9(42, 26, 114, 8)},
    {IDOK, DefPushButton, "确定", FromDialogUnits9(113, 41, 50, 14)},
};

}  // namespace

// Without kCaption there is no title bar or frame; the min, max and close keys sit along the top
// edge instead, the last ending at 1278 of 1280 pixels.
const DialogTemplate kMainWindowTemplate = {
    IDD_VA_ZERIDIVE_DIALOG, kSysMenu | kAppWindow, "", 1280, 720, 9, kMainControls};

// The size uses the same 9-point conversion as the controls, so it truncates too: 297 x 116
// pixels.
const DialogTemplate kAboutBoxTemplate = {IDD_ABOUTBOX,  kCaption | kSysMenu, "关于 VA_ZERIDIVE",
                                          170 * 7 / 4,   62 * 15 / 8,         9,
                                          kAboutControls};

}  // namespace vaz::res
