// The control panel of the selected switcher: source rows, CUT and AUTO,
// transition, rate and effect keys, audio, function keys and the page area.
// It is given the switcher session, the panel's state and the key buttons when
// it is made;
// the keys belong to the main window and are bound again to every panel.
#pragma once

#include <QComboBox>
#include <QSlider>
#include <cstdint>

#include "button_st.h"
#include "dialog.h"
#include "link/operator_commands.h"
#include "page_context.h"
#include "panel_keys.h"
#include "panel_model/panel_lamps.h"
#include "panel_model/panel_requests.h"
#include "panel_model/panel_state.h"
#include "panel_model/state_mirror_rules.h"
#include "session/switcher_session.h"

// A window rectangle: left, top, right, bottom.
struct RECT {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

struct PanelContext {
    session::SwitcherSession* session = nullptr;  // null: the handlers trace and send nothing
    PanelState& state;
    PanelKeys& keys;
};

class VA_ZERIDIVE_6284 : public CDialog, private MirrorTarget, private PanelView {
  public:
    explicit VA_ZERIDIVE_6284(const PanelContext& context);
    ~VA_ZERIDIVE_6284() override;

    // Panel timers.
    static constexpr int kAutoTimer = static_cast<int>(PanelTimer::kAuto);
    static constexpr int kFtbBlinkTimer = static_cast<int>(PanelTimer::kFtbBlink);
    static constexpr int kFunctionFlashTimer = static_cast<int>(PanelTimer::kFunctionFlash);
    static constexpr int kFtbBlinkMs = PanelRequests::kFtbBlinkMs;

    // Page kinds of the page area.
    static constexpr PageKind kResolutionPage = ::kResolutionPage;
    static constexpr PageKind kSourcePage = ::kSourcePage;
    static constexpr PageKind kPipPage = ::kPipPage;
    static constexpr PageKind kPlaceholderPage = ::kPlaceholderPage;

    // Shows the state record on every lamp and control.
    void ApplySwitcherState();
    // Presses the panel key this key stands for; false when it stands for none.
    bool PressKeyboardShortcut(int key, bool control);
    // Carries out a request as the panel's key for it does, whoever made it:
    // the same lamps, frames and trace lines. False for a request no key makes.
    bool Submit(const devlink::OperatorRequest& request) { return requests_.Submit(request); }
    // Whether now suits an exchange the operator did not ask for: a read
    // would fight a running AUTO or a held slider; an open list or box takes
    // the operator's attention.
    session::Calm CalmForExchanges() const;
    void ShowPage(PageKind kind) override;

    // The page shown in the page area.
    CDialog* page() const { return m_p_page_dlg; }
    // Channel 1's or 2's source list and volume slider, which tests and
    // benches work as the operator does, and the label showing its volume.
    QComboBox* channel_list(int channel) const { return channel == 1 ? m_combo_ch1 : m_combo_ch2; }
    QSlider* volume_slider(int channel) const {
        return channel == 1 ? m_slider_vol1 : m_slider_vol2;
    }
    const CStatic& volume_value_label(int channel) const {
        return channel == 1 ? m_static_vol1_value : m_static_vol2_value;
    }

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    std::span<const MessageMapEntry> GetMessageMap() const override;
    bool PreTranslateMessage(WindowMessage* pMsg) override;
    void OnTimer(int id) override;
    bool OnEraseBkgnd(QPainter& dc) override;
    std::optional<CtlColors> OnCtlColor(CtlColorKind kind) override;

  private:
    void SetUpKey(int controlId, int x, int y, int width, int height);
    // The session, or null after the trace line that says there is none.
    session::SwitcherSession* Session() const { return session::SessionOrTrace(session_); }
    LampState& Lamps() { return state_.m_lamp_state; }

    // The keys: each makes its request and submits it.
    // Source rows, CUT and AUTO.
    void OnSourceKey(int controlId);
    void OnBnClickedCut();
    void OnBnClickedAuto();
    // Transition, rate and effect keys.
    void OnRateKey(int controlId);
    void OnTransitionTypeKey(int controlId);
    void OnWipeKey(int controlId);
    void OnBnClickedFtb();
    void OnBnClickedPip();
    void OnBnClickedStill();
    // Audio.
    void OnAudioModeKey(int controlId);
    void OnBnClickedChannelKey();
    void OnSelchangeChannel(int controlId);
    void OnCustomdrawVolume(int controlId);
    void OnVolumeReleased(int controlId);
    // Function keys and SYNCHORN.
    void OnFunctionKey(int controlId);
    void OnBnClickedSynchorn();

    // What the requests need from the window.
    bool HasSession() override { return Session() != nullptr; }
    void Send(const devlink::OperatorRequest& request,
              const std::function<void(int)>& before_close) override;
    devlink::SwitcherAllData Expected() override;
    void StartTimer(PanelTimer timer, int period_ms) override;
    void StopTimer(PanelTimer timer) override;
    void ShowVolumeLevel(int channel, std::uint8_t level) override;

    // What the state mirror shows besides the lamps.
    void EnableMixerControls(bool enable) override;
    void ShowChannel(int channel, std::uint8_t code) override;
    void ShowVolume(int channel, std::uint8_t volume) override;
    void StartFtbBlink() override;
    void StopFtbBlink() override;

    CDialog* m_p_page_dlg = nullptr;
    RECT m_page_rect;

    QComboBox* m_combo_ch1 = nullptr;  // 1063
    QComboBox* m_combo_ch2 = nullptr;  // 1062
    QSlider* m_slider_vol1 = nullptr;  // 1055
    QSlider* m_slider_vol2 = nullptr;  // 1056
    CStatic m_static_ch1;
    CStatic m_static_ch2;
    CStatic m_static_vol1;
    CStatic m_static_vol2;
    CStatic m_static_vol1_value;
    CStatic m_static_vol2_value;
    CStatic m_static_page_area;
    CShadeButtonST m_btn_synchorn;

    session::SwitcherSession* session_;
    PanelState& state_;
    PanelKeys& keys_;
    PanelLamps lamps_;
    PanelRequests requests_;
};
