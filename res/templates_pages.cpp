// Templates of the settings pages (210-214). Page-area pages are 320 x 360;
// the device IP page is a pop-up of 480 x 400.
#include "resource.h"
#include "template_tables.h"

namespace vaz::res {
namespace {

using enum ControlKind;

constexpr PixelRect kPageGroupBox = {5, 5, 310, 350};
// Wide enough for the list captions in our dialog font, which runs wider
// than the 70 px they were laid out for; still clear of the next column.
constexpr int kPipLabelWidth = 95;
// Four digits (up to 1440) with the edit's own margins; 30 px cut the first.
constexpr int kPipValueWidth = 40;

constexpr ControlTemplate kPipControls[] = {
    {IDC_GROUP_PIP, GroupBox, "", kPageGroupBox},
    {IDC_STATIC_PIP_TITLE, StaticText, "PIP SET PAGE", {110, 50, 170, 20}},
    {IDC_STATIC_PIP_BOR_EN, StaticText, "Border Enable", {70, 100, kPipLabelWidth, 20}},
    {IDC_COMBO_PIP_BOR_EN, ComboDropDown, "", {70, 120, 70, 20}},
    {IDC_STATIC_PIP_BOR_WIDTH, StaticText, "Border Width", {170, 100, kPipLabelWidth, 20}},
    {IDC_COMBO_PIP_BOR_WIDTH, ComboDropDown, "", {170, 120, 70, 20}},
    {IDC_STATIC_PIP_BOR_COLOR, StaticText, "Border Color", {70, 150, kPipLabelWidth, 20}},
    {IDC_COMBO_PIP_BOR_COLOR, ComboDropDown, "", {70, 170, 70, 20}},
    {IDC_STATIC_PIP_SIZE, StaticText, "Window Size", {170, 150, kPipLabelWidth, 20}},
    {IDC_COMBO_PIP_SIZE, ComboDropDown, "", {170, 170, 70, 20}},
    {IDC_STATIC_PIP_X, StaticText, "Horizontal position", {70, 220, 170, 20}},
    {IDC_SLIDER_PIP_X, Trackbar, "", {60, 250, 120, 20}},
    {IDC_EDIT_PIP_X, Edit, "", {190, 250, kPipValueWidth, 20}, kReadOnly},
    {IDC_STATIC_PIP_Y, StaticText, "Vertical position", {70, 280, 170, 20}},
    {IDC_SLIDER_PIP_Y, Trackbar, "", {60, 310, 120, 20}},
    {IDC_EDIT_PIP_Y, Edit, "", {190, 310, kPipValueWidth, 20}, kReadOnly},
    {IDC_BTN_PIP_SET, PushButton, "PIP Set", {110, 330, 60, 20}, kHidden},
    {IDC_BUTTON1, PushButton, "Button1", {180, 330, 60, 20}, kHidden},
    {IDC_STATIC_PIP_SPARE1, StaticText, "", {230, 250, 60, 20}, kHidden},
    {IDC_STATIC_PIP_SPARE2, StaticText, "", {230, 310, 60, 20}, kHidden},
};

constexpr ControlTemplate kInitControls[] = {
    // Widened from 112 units: Windows' renderer draws our face a little wider
    // than Linux's, and the last letter was cut off.
    {IDC_STATIC, StaticText, "Please select the funtion page", FromDialogUnits8(53, 96, 124, 13)},
    {IDC_GROUP_INIT, GroupBox, "", kPageGroupBox},
};

constexpr ControlTemplate kResoControls[] = {
    {IDC_GROUP_RESO, GroupBox, "", kPageGroupBox},
    {IDC_STATIC, StaticText, "RESO SET PAGE", FromDialogUnits8(72, 41, 58, 8)},
    // Widened from 27 units so the caption fits our font; ends before the list.
    {IDC_STATIC, StaticText, "resotion", FromDialogUnits8(45, 96, 40, 8)},
    {IDC_COMBO_RESO, ComboDropDown, "", FromDialogUnits8(87, 94, 66, 30)},
};

constexpr ControlTemplate kSetIpControls[] = {
    {IDC_STATIC, StaticText, "Dev IP", FromDialogUnits8(60, 79, 37, 10)},
    {IDC_IPADDRESS_DEVICE, IpAddress, "", FromDialogUnits8(94, 77, 104, 12)},
    {IDC_BTN_CHANGE, PushButton, "change", {180, 150, 70, 30}},
};

constexpr ControlTemplate kSrcControls[] = {
    {IDC_GROUP_SRC, GroupBox, "", kPageGroupBox},
};

}  // namespace

const DialogTemplate kPipPageTemplate = {IDD_PAGE_PIP, kChild, "", 320, 360, 8, kPipControls};
const DialogTemplate kInitPageTemplate = {IDD_PAGE_INIT, kChild, "", 320, 360, 8, kInitControls};
const DialogTemplate kResoPageTemplate = {IDD_PAGE_RESO, kChild, "", 320, 360, 8, kResoControls};
const DialogTemplate kSetIpPageTemplate = {
    IDD_PAGE_SETIP, kCaption | kSysMenu, "Configure", 480, 400, 8, kSetIpControls};
const DialogTemplate kSrcPageTemplate = {IDD_PAGE_SRC, kChild, "", 320, 360, 8, kSrcControls};

}  // namespace vaz::res
