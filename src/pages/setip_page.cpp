#include "setip_page.h"

#include <algorithm>
#include <array>

#include "link/address_rules.h"
#include "message_box.h"
#include "resource.h"

namespace {

std::uint8_t AddressByte(std::uint32_t ip, int shift) {
    return static_cast<std::uint8_t>((ip >> shift) & 0xFF);
}

}  // namespace

class_switcher_setip::class_switcher_setip(const PageContext& context)
    : CSettingsPage(IDD_PAGE_SETIP), context_(context) {}

void class_switcher_setip::DoDataExchange(CDataExchange* pDX) {
    CSettingsPage::DoDataExchange(pDX);
    // Our own widget class without Qt's meta-object, so not by qobject_cast.
    m_ip_address = dynamic_cast<CIPAddressCtrl*>(pDX->m_pDlgWnd->GetDlgItem(IDC_IPADDRESS_DEVICE));
    DDX_Control(pDX, IDC_BTN_CHANGE, m_btn_change);
}

std::span<const MessageMapEntry> class_switcher_setip::GetMessageMap() const {
    static constexpr MessageMapEntry kMap[] = {
        OnClicked<&class_switcher_setip::OnBnClickedChange>(IDC_BTN_CHANGE),
    };
    return kMap;
}

bool class_switcher_setip::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    // The address the link last sent to or heard from; 0.0.0.0 before any
    // traffic. Not refreshed later: the window lives on, with what was typed.
    if (const session::SwitcherSession* session = session::SessionOrTrace(context_.session)) {
        const std::uint32_t ip = session->peer_ip();
        m_ip_address->SetAddress(AddressByte(ip, 24), AddressByte(ip, 16), AddressByte(ip, 8),
                                 AddressByte(ip, 0));
    }
    m_btn_change.MoveWindow(180, 150, 70, 30);
    m_btn_change.SetBitmaps(IDB_CHANGE, kBlackIsTransparent);
    m_btn_change.DrawTransparent();
    m_btn_change.DrawBorder(false);
    m_btn_change.SetFlat();
    return true;
}

void class_switcher_setip::OnBnClickedChange() {
    session::SwitcherSession* session = session::SessionOrTrace(context_.session);
    // Nothing to address before a search has found a switcher.
    if (session == nullptr || session->found().empty()) return;
    std::array<std::uint8_t, 4> address{};
    m_ip_address->GetAddress(address[0], address[1], address[2], address[3]);
    // A switcher moved to an address nobody can reach is lost until it is
    // reset at the device: refuse, and send nothing.
    if (!devlink::IsAssignableDeviceAddress(address)) {
        MessageBoxEx(this,
                     QString("%1.%2.%3.%4 cannot be given to a switcher: no one could reach it "
                             "there. Choose a unicast address of its network.")
                         .arg(address[0])
                         .arg(address[1])
                         .arg(address[2])
                         .arg(address[3]),
                     "Err", MB_OK, kLanguageUsEnglish);
        return;
    }
    auto& payload = context_.state.m_new_ip_payload;
    payload.fill(0);
    std::copy(address.begin(), address.end(), payload.begin());
    const devlink::Frame frame = devlink::BuildSetIpRequest(session->switcher(), payload);
    const int sent = session->SendFrame(frame);
    // Nothing comes back from the switcher, so a frame that did not go out
    // is the one failure the window can see; it must not read as success.
    if (sent == static_cast<int>(devlink::kSetIpFrameLength)) {
        AfxMessageBox(QString::fromUtf8("IP修改成功"), MB_OK);
    } else {
        MessageBoxEx(this, "The address change could not be sent to the switcher.", "Err", MB_OK,
                     kLanguageUsEnglish);
    }
}

void class_switcher_setip::SuggestAddress(std::uint32_t ip) {
    if (m_ip_address == nullptr) return;
    m_ip_address->SetAddress(static_cast<std::uint8_t>(ip >> 24),
                             static_cast<std::uint8_t>(ip >> 16),
                             static_cast<std::uint8_t>(ip >> 8), static_cast<std::uint8_t>(ip));
}
