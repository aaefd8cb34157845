#include "pip_page.h"

#include <array>

#include "coded_list.h"
#include "link/trace.h"
#include "page_layout.h"
#include "resource.h"

using devlink::Trace;

namespace {

// The PIP window's extent in the output picture for each size; a position
// may go as far as keeps the whole window inside the picture.
struct PipWindow {
    int width;
    int height;
};
constexpr std::array<PipWindow, 3> kPipWindows = {{{480, 270}, {640, 360}, {960, 540}}};
constexpr int kPictureWidth = 1920;
constexpr int kPictureHeight = 1080;
constexpr int kSliderTickFrequency = 10;

// Items in table order, item 0 selected, and the edit field showing the text
// of the value the state record holds (item 0's text for a value it lacks).
void FillList(QComboBox* combo, std::span<const devlink::CodedValue> table, std::uint8_t value) {
    InsertCodedItems(combo, table);
    combo->setCurrentIndex(0);
    if (const auto text = devlink::TextOf(table, value)) combo->setEditText(CodedText(*text));
}

// Sends the code of the chosen item through the host, as a recall's goes,
// and waits for the switcher's answer, which the link stores and traces.
void SendChoice(session::SwitcherSession* session, const QComboBox* combo,
                std::span<const devlink::CodedValue> table, std::uint8_t command) {
    const std::optional<std::uint8_t> code = ChosenCode(combo, table);
    if (session::SessionOrTrace(session) != nullptr && code) session->SubmitAcked({command, *code});
}

}  // namespace

class_switcher_pip::class_switcher_pip(const PageContext& context)
    : CSettingsPage(IDD_PAGE_PIP), context_(context) {}

void class_switcher_pip::DoDataExchange(CDataExchange* pDX) {
    CSettingsPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GROUP_PIP, m_group);
    DDX_Control(pDX, IDC_COMBO_PIP_BOR_EN, m_combo_bor_en);
    DDX_Control(pDX, IDC_COMBO_PIP_BOR_WIDTH, m_combo_bor_width);
    DDX_Control(pDX, IDC_COMBO_PIP_BOR_COLOR, m_combo_bor_color);
    DDX_Control(pDX, IDC_COMBO_PIP_SIZE, m_combo_size);
    DDX_Control(pDX, IDC_SLIDER_PIP_X, m_slider_x);
    DDX_Control(pDX, IDC_SLIDER_PIP_Y, m_slider_y);
    DDX_Control(pDX, IDC_EDIT_PIP_X, m_edit_x);
    DDX_Control(pDX, IDC_EDIT_PIP_Y, m_edit_y);
}

std::span<const MessageMapEntry> class_switcher_pip::GetMessageMap() const {
    using P = class_switcher_pip;
    static constexpr MessageMapEntry kMap[] = {
        OnSelChange<&P::OnSelchangeBorderEnable>(IDC_COMBO_PIP_BOR_EN),
        OnSelChange<&P::OnSelchangeBorderWidth>(IDC_COMBO_PIP_BOR_WIDTH),
        OnSelChange<&P::OnSelchangeBorderColor>(IDC_COMBO_PIP_BOR_COLOR),
        OnSelChange<&P::OnSelchangeWindowSize>(IDC_COMBO_PIP_SIZE),
        OnCustomDraw<&P::OnCustomdrawPosition>(IDC_SLIDER_PIP_X),
        OnCustomDraw<&P::OnCustomdrawPosition>(IDC_SLIDER_PIP_Y),
    };
    return kMap;
}

bool class_switcher_pip::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    PlaceGroupBox(m_group);
    session::SwitcherSession* session = session::SessionOrTrace(context_.session);
    if (session == nullptr) return true;
    const devlink::SwitcherAllData& state = session->record();

    FillList(m_combo_bor_en, devlink::kPipBorderEnable, state.PIP_Bor_En);
    FillList(m_combo_bor_width, devlink::kPipBorderWidths, state.PIP_Bor_Width);
    FillList(m_combo_bor_color, devlink::kPipBorderColors, state.PIP_Bor_Color);
    FillList(m_combo_size, devlink::kPipSizes, state.PIP_Size);
    if (state.PIP_Size < kPipWindows.size()) SetSliderRanges(state.PIP_Size);

    devlink::TracePipPosition(state);
    m_slider_x->setValue(devlink::PipX(state));
    m_slider_y->setValue(devlink::PipY(state));
    // The record's values, even where a slider's range cut its position.
    m_edit_x->setText(QString::number(devlink::PipX(state)));
    m_edit_y->setText(QString::number(devlink::PipY(state)));
    return true;
}

void class_switcher_pip::SetSliderRanges(int sizeIndex) {
    const PipWindow& window = kPipWindows[static_cast<std::size_t>(sizeIndex)];
    // A position beyond the new maximum is pulled back to it: its window would
    // leave the picture.
    m_slider_x->setRange(0, kPictureWidth - window.width);
    m_slider_y->setRange(0, kPictureHeight - window.height);
    m_slider_x->setTickInterval(kSliderTickFrequency);
    m_slider_y->setTickInterval(kSliderTickFrequency);
}

void class_switcher_pip::OnSelchangeBorderEnable() {
    SendChoice(context_.session, m_combo_bor_en, devlink::kPipBorderEnable,
               devlink::CMD_PIP_BOR_EN);
}

void class_switcher_pip::OnSelchangeBorderWidth() {
    SendChoice(context_.session, m_combo_bor_width, devlink::kPipBorderWidths,
               devlink::CMD_PIP_BOR_WIDTH);
}

void class_switcher_pip::OnSelchangeBorderColor() {
    SendChoice(context_.session, m_combo_bor_color, devlink::kPipBorderColors,
               devlink::CMD_PIP_BOR_COLOR);
}

// Only the size goes to the switcher; positions that the new size limits are
// shown on the sliders and sent on their next release.
void class_switcher_pip::OnSelchangeWindowSize() {
    const int index = m_combo_size->currentIndex();
    if (index < 0 || index >= static_cast<int>(kPipWindows.size())) return;
    SetSliderRanges(index);
    SendChoice(context_.session, m_combo_size, devlink::kPipSizes, devlink::CMD_PIP_SIZE);
}

// The field beside a slider follows it; nothing is sent until the button is
// let go.
void class_switcher_pip::OnCustomdrawPosition(int controlId) {
    const bool horizontal = controlId == IDC_SLIDER_PIP_X;
    const int position = (horizontal ? m_slider_x : m_slider_y)->value();
    (horizontal ? m_edit_x : m_edit_y)->setText(QString::number(position));
}

void class_switcher_pip::OnPositionReleased(bool horizontal) {
    session::SwitcherSession* session = session::SessionOrTrace(context_.session);
    if (session == nullptr) return;
    const auto position =
        static_cast<std::uint16_t>((horizontal ? m_slider_x : m_slider_y)->value());
    session->SubmitAcked({horizontal ? devlink::CMD_PIP_X : devlink::CMD_PIP_Y, position});
}

bool class_switcher_pip::PreTranslateMessage(WindowMessage* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        Trace(" mian  esc  \n");
        return true;
    }
    // Positions go out when the button is let go, not while dragging.
    if (pMsg->message == WM_LBUTTONUP && (pMsg->hwnd == m_slider_x || pMsg->hwnd == m_slider_y)) {
        OnPositionReleased(pMsg->hwnd == m_slider_x);
    }
    return CSettingsPage::PreTranslateMessage(pMsg);
}
