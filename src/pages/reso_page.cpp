/*
 * Fills the format list, selects the entry matching the session's record, and submits the code of
 * a newly chosen entry. Showing and sending both go through kOutputFormats, so entry positions and
 * codes stay matched. Without a session the list is still filled, but a choice sends nothing.
 */
#include "reso_page.h"

#include "coded_list.h"
#include "page_layout.h"
#include "resource.h"

Class_switcher_reso::Class_switcher_reso(const PageContext& context)
    : CSettingsPage(IDD_PAGE_RESO), session_(context.session) {}

void Class_switcher_reso::DoDataExchange(CDataExchange* pDX) {
    CSettingsPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GROUP_RESO, m_group);
    DDX_Control(pDX, IDC_COMBO_RESO, m_combo_reso);
}

std::span<const MessageMapEntry> Class_switcher_reso::GetMessageMap() const {
    static constexpr MessageMapEntry kMap[] = {
        OnSelChange<&Class_switcher_reso::OnSelchangeReso>(IDC_COMBO_RESO),
    };
    return kMap;
}

bool Class_switcher_reso::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    PlaceGroupBox(m_group);
    // The entries must be in place before setCurrentIndex below, which cannot select a row that
    // does not exist.
    InsertCodedItems(m_combo_reso, devlink::kOutputFormats);
    if (session::SessionOrTrace(session_) == nullptr) return true;
    // The list shows formats by their code on the wire, not by position; a
    // code the list lacks shows the first format.
    const auto index = devlink::IndexOfCode(devlink::kOutputFormats, session_->record().outputReso);
    m_combo_reso->setCurrentIndex(static_cast<int>(index.value_or(0)));
    return true;
}

void Class_switcher_reso::OnSelchangeReso() {
    const std::optional<std::uint8_t> code = ChosenCode(m_combo_reso, devlink::kOutputFormats);
    // The session is tested first, so its absence is traced even when no entry is chosen.
    if (session::SessionOrTrace(session_) != nullptr && code) {
        session_->SubmitAcked({devlink::CMD_OUTPUT_RESO, *code});
    }
}
