// The main window: it owns the switcher session, the panel's state and the 40
// key buttons the panels bind to, shows the device list, and hosts the
// control panel of the device chosen, handing it what it uses. It is the
// session's host: it says when the moment suits a waiting exchange, and has
// the panel's keys carry out show control's requests.
#pragma once

#include <QComboBox>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "as_run_viewer.h"
#include "asrun/as_run_log.h"
#include "button_st.h"
#include "cue_window.h"
#include "dialog.h"
#include "doctor_note.h"
#include "event_loop_system.h"
#include "panel.h"
#include "panel_keys.h"
#include "panel_model/panel_state.h"
#include "resource.h"
#include "scene_menu.h"
#include "session/switcher_session.h"
#include "session_pump.h"
#include "show_control.h"
#include "switcher_follower.h"

class class_switcher_setip;

class CVA_ZERIDIVEDlg : public CDialog,
                        private devlink::LinkMessages,
                        private FollowTarget,
                        private session::SessionHost,
                        private session::SessionObserver {
  public:
    // The link's waits run on the event loop, over the system given.
    explicit CVA_ZERIDIVEDlg(net::System& system,
                             EventLoopSystem::Waits waits = EventLoopSystem::Waits::kEventLoop);
    ~CVA_ZERIDIVEDlg() override;

    // The selection step: a fresh panel for the device chosen.
    void SelectDevice();

    // Following the switcher, and with it the confirmation of every take;
    // remembered when changed from the window menu.
    void SetFollow(bool enabled, int period_ms);
    // The show-control bridge with these options, or none; false when it
    // could not listen on its port.
    bool SetShowControl(const std::optional<bridge::BridgeOptions>& options);
    // Says in a box why show control could not start, if it could not.
    void TellShowControlFailed();

    // What a page is made with: the session and the panel's state. The
    // Configure window is made with it, and tests make pages of their own.
    PageContext page_context() { return {&m_session, m_panel_state}; }
    // The switcher session; tests and benches run its queue and send on it.
    session::SwitcherSession& session() { return m_session; }
    bridge::SessionIntake& intake() { return *m_intake; }
    const PanelState& panel_state() const { return m_panel_state; }
    // Tests and the lamp bench light the panel's keys directly.
    PanelKeys& key_buttons() { return m_key_buttons; }
    // Resource number of the bitmap one of the window's own keys (MIN, MAX,
    // CLOSE, SET, SCAN) shows; 0 when it shows none or is no such key.
    int button_image(int controlId) const;
    const QComboBox* device_list() const { return m_combo_device; }
    // Where the panel goes.
    const RECT& panel_rect() const { return m_rect_panel; }
    // The panel of the device chosen, or null.
    VA_ZERIDIVE_6284* panel() const { return m_p_mian_show_dlg; }
    // The Configure window, or null until the gear key is first pressed.
    class_switcher_setip* setip_window() const { return m_p_setip_dlg; }
    // Tests turn following by hand.
    SwitcherFollower& follower() { return m_follower; }
    // The scenes on the window menu.
    SceneMenu& scenes() { return *m_scenes; }
    // The cue list's window and today's as-run log, from the window menu:
    // made when first opened, then shown again.
    void OpenCueWindow();
    void OpenAsRunLog();
    // Null until first opened (GO's key makes the cue window too).
    CueWindow* cue_window() const { return m_cue_window.get(); }
    AsRunViewer* as_run_viewer() const { return m_as_run_viewer.get(); }
    // The connection doctor's finding beside SCANNING.
    const DoctorNote* doctor_note() const { return m_doctor_note; }
    // Looks at this PC and the last search, and shows why nothing is found.
    void ShowDoctor();
    // The show-control bridge, or null; tests poll it by hand.
    PanelShowControl* show_control() { return m_show_control.get(); }
    const std::optional<std::string>& unconfirmed() const { return m_unconfirmed; }
    const std::optional<net::LocalDateTime>& silent_since() const { return m_silent_since; }
    const std::optional<QString>& show_control_failed() const { return m_show_control_failed; }

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    std::span<const MessageMapEntry> GetMessageMap() const override;
    bool OnEraseBkgnd(QPainter& dc) override;
    void OnPaint(QPainter& dc) override;
    void OnLButtonDown(const QPoint& point) override;
    bool PreTranslateMessage(WindowMessage* pMsg) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // Whether a key typed into this control may work the panel.
    bool TakesKeyboardShortcuts(const QWidget* target) const;
    CueWindow& MadeCueWindow();
    // GO's key: nothing while no cue list is loaded.
    void PressCueGo();
    void SetUpButton(CShadeButtonST& button, int x, int y, int width, int height, int bitmapId);
    void OnSysCommand(unsigned id);
    void ShowSystemMenu(const QPoint& globalPos);
    void OnBnClickedMin();
    void OnBnClickedMax();
    void OnBnClickedClose();
    void OnBnClickedScan();
    void OnBnClickedSet();
    // The gear key's window, with an address suggested for the switcher.
    void SuggestSwitcherIp(std::uint32_t ip);
    void OnSelchangeComboDevice();
    // Lists what a search found ("No Device Found" when nothing) and selects
    // the first entry.
    void ShowSearchResult(const devlink::SearchResult& result);

    void ShowSilentSince(const std::optional<net::LocalDateTime>& since) override;

    // The session's host and observer.
    session::Calm CalmNow() override;
    bool Submit(const devlink::OperatorRequest& request) override;
    bool FollowsNow() override { return m_p_mian_show_dlg != nullptr; }
    void BeginAbandonableRead() override { m_system.BeginAbandonable(); }
    void EndAbandonableRead() override { m_system.EndAbandonable(); }
    bool ReadAbandoned() override { return m_system.abandoned(); }
    void OnRequestSent(const devlink::OperatorRequest&, bool) override;
    void OnRecordRead(const session::RecordRead& read) override;
    void OnUnconfirmed(const session::Unconfirmed& take);
    bool m_reported_in_read = false;
    // A request went out since the last read: its key lit lamps the
    // switcher may not show.
    bool m_lamps_since_read = false;

    // The link's message boxes.
    void ShowAppMessage(std::string_view text) override;
    void ShowErrorMessage(std::string_view text, std::string_view caption) override;

    EventLoopSystem m_system;
    session::SwitcherSession m_session;
    SessionPump m_pump;
    PanelState m_panel_state;
    // The panel's keys 1013-1052; they outlive every panel.
    PanelKeys m_key_buttons;

    CShadeButtonST m_btn_min;
    CShadeButtonST m_btn_max;
    CShadeButtonST m_btn_close;
    CShadeButtonST m_btn_scan;
    CShadeButtonST m_btn_set;
    QComboBox* m_combo_device = nullptr;
    VA_ZERIDIVE_6284* m_p_mian_show_dlg = nullptr;
    CStatic m_static_panel_area;
    RECT m_rect_panel;
    class_switcher_setip* m_p_setip_dlg = nullptr;
    SwitcherFollower m_follower;
    // The last take that could not be confirmed; shown beside the version
    // until a later read finds every take done.
    std::optional<std::string> m_unconfirmed;
    // Every show-control request is decided here, whether show control's
    // transports are on or not (the cue list's steps go through it too).
    std::unique_ptr<bridge::SessionIntake> m_intake;
    // What went on air while the panel held the session, and at whose request.
    std::unique_ptr<asrun::AsRunLog> m_as_run;
    std::unique_ptr<PanelShowControl> m_show_control;
    // When the followed switcher stopped answering; shown beside the version.
    std::optional<net::LocalDateTime> m_silent_since;
    // Show control could not start: said beside the version, and the
    // bridge's reason for the box.
    std::optional<QString> m_show_control_failed;
    std::string m_show_control_reason;
    std::unique_ptr<SceneMenu> m_scenes;
    std::unique_ptr<CueWindow> m_cue_window;
    std::unique_ptr<AsRunViewer> m_as_run_viewer;
    DoctorNote* m_doctor_note = nullptr;
    bool m_searched = false;  // a search has run since the window opened
    bool m_icon_set = false;  // set after the first paint
};
