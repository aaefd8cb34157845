// Building the panel: binding the main window's keys, placing every control,
// the first page and the first state read.
#include <QAbstractButton>
#include <QPainter>

#include "background_painter.h"
#include "coded_list.h"
#include "control_color.h"
#include "link/trace.h"
#include "link/value_codes.h"
#include "panel.h"
#include "panel_model/key_images.h"
#include "panel_model/keyboard_shortcuts.h"
#include "placeholder_pages.h"

namespace {

// Placement of each key, in set-up order.
struct KeyPlacement {
    int controlId;
    // Position and size go unchanged to MoveWindow, in the panel's coordinates.
    int x, y, width, height;
};
// The size shared by the function, FTB, audio, transition type, PIP and STILL keys. The function
// keys step by 72, so 57 wide leaves a gap of 15.
constexpr int kKeyW = 57, kKeyH = 58;
// Each controlId here needs a row in kKeyImages and must lie between IDC_BTN_F1 and IDC_BTN_AUTO,
// the range PanelKeys holds buttons for.
constexpr KeyPlacement kKeyPlacements[] = {
    {IDC_BTN_F1 + 0, 30, 50, kKeyW, kKeyH},
    {IDC_BTN_F1 + 1, 102, 50, kKeyW, kKeyH},
    {IDC_BTN_F1 + 2, 174, 50, kKeyW, kKeyH},
    {IDC_BTN_F1 + 3, 246, 50, kKeyW, kKeyH},
    {IDC_BTN_F1 + 4, 318, 50, kKeyW, kKeyH},
    {IDC_BTN_F1 + 5, 390, 50, kKeyW, kKeyH},
    {IDC_BTN_F1 + 6, 462, 50, kKeyW, kKeyH},
    {IDC_BTN_F1 + 7, 534, 50, kKeyW, kKeyH},
    {IDC_BTN_FTB, 661, 50, kKeyW, kKeyH},
    {IDC_BTN_AFV, 37, 140, kKeyW, kKeyH},
    {IDC_BTN_AUDIO_MIX, 37, 200, kKeyW, kKeyH},
    {IDC_BTN_TRANS_MIX, 365, 140, kKeyW, kKeyH},
    {IDC_BTN_FADE, 365, 200, kKeyW, kKeyH},
    {IDC_BTN_WIPE_U, 440, 147, 50, 50},
    {IDC_BTN_WIPE_L, 495, 147, 50, 50},
    {IDC_BTN_WIPE_D, 440, 197, 50, 50},
    {IDC_BTN_WIPE_R, 495, 197, 50, 50},
    {IDC_BTN_PGM1, 60, 315, 68, 65},
    {IDC_BTN_PGM2, 170, 315, 68, 65},
    {IDC_BTN_PGM3, 280, 315, 68, 65},
    {IDC_BTN_PGM4, 390, 315, 68, 65},
    {IDC_BTN_PGM_BAR, 500, 315, 68, 65},
    {IDC_BTN_PVW1, 60, 432, 68, 65},
    {IDC_BTN_PVW2, 170, 432, 68, 65},
    {IDC_BTN_PVW3, 280, 432, 68, 65},
    {IDC_BTN_PVW4, 390, 432, 68, 65},
    {IDC_BTN_PVW_BAR, 500, 432, 68, 65},
    {IDC_BTN_PIP, 660, 140, kKeyW, kKeyH},
    {IDC_BTN_STILL, 660, 200, kKeyW, kKeyH},
    {IDC_BTN_RATE1, 650, 315, 58, 56},
    {IDC_BTN_RATE2, 730, 315, 58, 56},
    {IDC_BTN_RATE3, 810, 315, 58, 56},
    {IDC_BTN_CUT, 650, 425, 68, 65},
    {IDC_BTN_AUTO, 800, 425, 68, 65},
};

}  // namespace

// The state and keys are kept as references, so both must outlive the panel. lamps_ is declared
// before requests_ in the class because requests_ is built on it; requests_ only stores the
// reference to this half-built panel.
VA_ZERIDIVE_6284::VA_ZERIDIVE_6284(const PanelContext& context)
    : CDialog(IDD_SWITCHER_PANEL),
      session_(context.session),
      state_(context.state),
      keys_(context.keys),
      lamps_(context.state, context.keys),
      requests_(context.state, lamps_, *this) {}

VA_ZERIDIVE_6284::~VA_ZERIDIVE_6284() {
    // The panel owns the page. It goes while the panel's own members still exist; a panel that was
    // never initialised has null here, which delete accepts.
    delete m_p_page_dlg;
}

void VA_ZERIDIVE_6284::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // The ids must stay contiguous: the loop binds every number in the range, the same range that
    // sizes PanelKeys' array.
    for (int id = IDC_BTN_F1; id <= IDC_BTN_AUTO; ++id) DDX_Control(pDX, id, keys_.KeyButton(id));
    DDX_Control(pDX, IDC_SLIDER_VOL1, m_slider_vol1);
    DDX_Control(pDX, IDC_SLIDER_VOL2, m_slider_vol2);
    DDX_Control(pDX, IDC_COMBO_CH2, m_combo_ch2);
    DDX_Control(pDX, IDC_COMBO_CH1, m_combo_ch1);
    DDX_Control(pDX, IDC_STATIC_CH1, m_static_ch1);
    DDX_Control(pDX, IDC_STATIC_CH2, m_static_ch2);
    DDX_Control(pDX, IDC_STATIC_VOL1, m_static_vol1);
    DDX_Control(pDX, IDC_STATIC_VOL2, m_static_vol2);
    DDX_Control(pDX, IDC_STATIC_PAGE_AREA, m_static_page_area);
    DDX_Control(pDX, IDC_STATIC_VOL1_VALUE, m_static_vol1_value);
    DDX_Control(pDX, IDC_STATIC_VOL2_VALUE, m_static_vol2_value);
    DDX_Control(pDX, IDC_BTN_SYNCHORN, m_btn_synchorn);
}

void VA_ZERIDIVE_6284::SetUpKey(int controlId, int x, int y, int width, int height) {
    CShadeButtonST& key = keys_.KeyButton(controlId);
    key.MoveWindow(x, y, width, height);
    // Every key starts unlit, whatever it showed on the panel before. The lookup's result is used
    // directly, so controlId must have its images in kKeyImages.
    key.SetBitmaps(FindKeyImages(controlId)->unlit, kBlackIsTransparent);
    key.DrawTransparent();
    key.DrawBorder(false);
    key.SetFlat(true);
    // Only keys with a shortcut get a tooltip: IDC_BTN_PVW_BAR gets "PVW BAR (5)", a rate key
    // none.
    if (const KeyboardShortcut* shortcut = FindKeyboardShortcutOf(controlId)) {
        key.GetSafeHwnd()->setToolTip(QString::fromStdString(ShortcutTooltip(*shortcut)));
    }
}

bool VA_ZERIDIVE_6284::PressKeyboardShortcut(int key, bool control) {
    // Ctrl has to match as well as the key: '1' finds PVW 1, Ctrl+'1' finds PGM 1, and Ctrl+'C'
    // finds nothing.
    const KeyboardShortcut* shortcut = FindKeyboardShortcut(key, control);
    if (shortcut == nullptr) return false;
    // The same click as the mouse's, so the same handler and rules apply.
    GetDlgItemAs<QAbstractButton>(shortcut->controlId)->click();
    // True says the key belongs to a panel key, not that a request went out: click() does nothing
    // on a disabled button.
    return true;
}

bool VA_ZERIDIVE_6284::OnInitDialog() {
    // The control pointers start null and are set in DoDataExchange, so the binding must be done
    // before the code below uses them.
    CDialog::OnInitDialog();
    // A panel without a session still shows its keys, with an all-zero record.
    if (session_ != nullptr) session_->ClearRecord();
    // A named local, so that the reference below stays valid to the end of the function.
    const devlink::SwitcherAllData no_record;
    const devlink::SwitcherAllData& record = session_ ? session_->record() : no_record;
    // The lamp state outlives the panel, so it is cleared to agree with the unlit images set next;
    // a lamp left over would name a key that is no longer lit.
    Lamps() = {};

    for (const KeyPlacement& key : kKeyPlacements) {
        SetUpKey(key.controlId, key.x, key.y, key.width, key.height);
    }

    m_static_ch1.MoveWindow(115, 145, 40, 20);
    GetDlgItem(IDC_COMBO_CH1)->setGeometry(110, 165, 60, 20);
    m_static_ch2.MoveWindow(115, 200, 40, 20);
    GetDlgItem(IDC_COMBO_CH2)->setGeometry(110, 220, 60, 20);
    for (QComboBox* combo : {m_combo_ch1, m_combo_ch2}) {
        InsertCodedItems(combo, devlink::kAudioSources);
        combo->setCurrentIndex(0);
    }

    // Each row sets either control or widget and leaves the other null. The slider pointers are
    // copied here, so the table must come after the binding.
    const struct {
        CBoundControl* control;
        QWidget* widget;
        int x, y, width, height;
    } kVolumeControls[] = {
        {&m_static_vol1, nullptr, 190, 145, 40, 20},
        {nullptr, m_slider_vol1, 180, 165, 100, 30},
        {&m_static_vol1_value, nullptr, 280, 167, 30, 30},
        {&m_static_vol2, nullptr, 190, 200, 40, 20},
        {nullptr, m_slider_vol2, 180, 220, 100, 30},
        {&m_static_vol2_value, nullptr, 280, 222, 30, 30},
    };
    for (const auto& c : kVolumeControls) {
        QWidget* widget = c.control ? c.control->GetSafeHwnd() : c.widget;
        widget->setGeometry(c.x, c.y, c.width, c.height);
        // Raised in table order, so a later row lies above an earlier one where they overlap.
        widget->raise();
    }

    Lamps().autoLamp = 0;
    // The channel lists start disabled; if the read at the end finds no link, nothing here enables
    // them.
    m_combo_ch1->setEnabled(false);
    m_combo_ch2->setEnabled(false);

    const auto set_up_volume = [](QSlider* slider, std::uint8_t volume) {
        const QSignalBlocker quiet(slider);  // the range change is no user action
        slider->setRange(0, 100);
        slider->setTickInterval(1);
        // The blocker lasts to the end of the lambda, so this makes no signal either. QSlider
        // clamps to the range: 120 would show as 100.
        slider->setValue(volume);
    };
    set_up_volume(m_slider_vol1, record.AudioVol1);
    set_up_volume(m_slider_vol2, record.AudioVol2);

    // SYNCHORN is the panel's own button, not one of the main window's keys, so it is set up here
    // and not through SetUpKey.
    m_btn_synchorn.MoveWindow(770, 140, 72, 50);
    m_btn_synchorn.SetBitmaps(IDB_SYNCHORN, kBlackIsTransparent);
    m_btn_synchorn.DrawTransparent();
    m_btn_synchorn.DrawBorder(false);

    m_static_page_area.MoveWindow(920, 100, 320, 360);
    m_static_page_area.GetSafeHwnd()->raise();
    const QRect area = m_static_page_area.GetSafeHwnd()->geometry();
    // Right and bottom are one past the last pixel, unlike QRect::right(): 920 + 320 gives 1240,
    // and subtracting left gives back 320 for the page's width.
    m_page_rect = {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};

    // Made directly rather than through ShowPage; the destructor frees it through m_p_page_dlg.
    auto* first_page = new Class_switcher_init;
    first_page->Create(this);
    first_page->MoveWindow(m_page_rect.left, m_page_rect.top, m_page_rect.right - m_page_rect.left,
                           m_page_rect.bottom - m_page_rect.top);
    first_page->show();
    m_p_page_dlg = first_page;

    // These also outlive the panel and must match the unlit images before the mirror runs.
    state_.pipKey = state_.ftbKey = state_.stillKey = KeyState::kOff;
    // Last, because the mirror works on the keys, lists and sliders prepared above. Without a link
    // the panel keeps its unlit keys.
    if (session::ReadSwitcherState(session_) != devlink::StateRead::kNoLink) ApplySwitcherState();
    return false;
}

bool VA_ZERIDIVE_6284::PreTranslateMessage(WindowMessage* pMsg) {
    // Swallowed here, since a dialog customarily takes Return and Escape as OK and Cancel and
    // would close.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        devlink::Trace(" mian  esc  \n");
        return true;
    }
    if (pMsg->message == WM_LBUTTONUP &&
        (pMsg->hwnd == m_slider_vol1 || pMsg->hwnd == m_slider_vol2)) {
        // Runs before the slider itself sees the release; the message still goes on to the base
        // class so that the slider can end its drag.
        OnVolumeReleased(pMsg->hwnd == m_slider_vol1 ? IDC_SLIDER_VOL1 : IDC_SLIDER_VOL2);
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void VA_ZERIDIVE_6284::OnTimer(int id) {
    // The ids are PanelTimer values, as StartTimer passes them. Known or not, each id also reaches
    // the base class.
    switch (id) {
        case kAutoTimer:
            requests_.OnAutoTick();
            break;
        case kFtbBlinkTimer:
            requests_.OnFtbBlinkTick();
            break;
        case kFunctionFlashTimer:
            requests_.OnFunctionFlashTick();
            break;
        default:
            break;
    }
    CDialog::OnTimer(id);
}

bool VA_ZERIDIVE_6284::OnEraseBkgnd(QPainter& dc) {
    return vaz::skin::PaintBackground(dc, rect(), IDB_PANEL_BACKGROUND);
}

std::optional<CtlColors> VA_ZERIDIVE_6284::OnCtlColor(CtlColorKind kind) {
    // The answer depends on the kind alone, so controls of one kind are coloured alike.
    return vaz::skin::ControlColor(kind);
}
