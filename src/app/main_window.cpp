// The main window: its set-up, painting, window keys and system menu.
#include "main_window.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QSettings>
#include <QTimer>
#include <cstdio>

#include "background_painter.h"
#include "dialog_ex.h"
#include "held_controls.h"
#include "link/terminal_text.h"
#include "link/trace.h"
#include "message_box.h"
#include "panel_command_line.h"
#include "pixmap_cache_bound.h"
#include "resources.h"
#include "scene/scene_folder.h"
#include "session/take_confirmation.h"
#include "show_control_settings.h"
#include "system_menu_key.h"
#include "vaz_version.h"

namespace {

// The low four bits must stay zero: OnSysCommand masks them off before comparing, so 0x0013 still
// matches as 0x0010, while a constant such as 0x0011 would match nothing.
constexpr unsigned kAboutCommand = 0x0010;
const char* const kFollowEntry = "Follow the switcher";
// TellShowControlFailed quotes this text too, so the message and the menu name the same entry.
const char* const kShowControlEntry = "Show control (OSC, TSL)...";
const char* const kDoctorEntry = "Why is nothing found?";
const char* const kCueWindowEntry = "Cue list...";
const char* const kAsRunEntry = "As-run log (today)...";

}  // namespace

// The session works through m_system, the wrapper whose waits keep the windows painting. The panel
// does not exist yet, so the callbacks below test its pointer each time they run instead of
// capturing it.
CVA_ZERIDIVEDlg::CVA_ZERIDIVEDlg(net::System& system, EventLoopSystem::Waits waits)
    : CDialog(IDD_VA_ZERIDIVE_DIALOG),
      m_system(system, waits),
      m_session(m_system, *this),
      m_pump(m_session),
      m_follower(m_session, *this) {
    m_session.SetHost(this);
    m_session.SetWakeUp([this] { m_pump.Wake(); });
    m_session.AddObserver(*this);
    m_intake = std::make_unique<bridge::SessionIntake>(m_session, [](std::string_view line) {
        // A string_view need not end in a null, so the length is passed along with the pointer.
        std::fprintf(stderr, "bridge: %.*s\n", static_cast<int>(line.size()), line.data());
    });
    m_as_run = std::make_unique<asrun::AsRunLog>(
        m_session, scene::DataFolder(), [](std::string_view line) {
            const std::string shown = devlink::TerminalSafe(line);
            std::fprintf(stderr, "as-run log: %s\n", shown.c_str());
        });
    // The first callback is true only while there is both a panel and a switcher; the second puts
    // the switcher's state on the panel.
    m_scenes = std::make_unique<SceneMenu>(
        *this, m_session,
        [this] { return m_p_mian_show_dlg != nullptr && m_session.has_switcher(); },
        [this] {
            if (m_p_mian_show_dlg != nullptr) m_p_mian_show_dlg->ApplySwitcherState();
        });
    BoundPixmapCache();
}

// The windows and helpers built on the intake or the session go first. Then the session lets go of
// this window as take callback, observer and host, so it cannot call into a half-destroyed object.
// The panel is deleted last, and may be null if none was made.
CVA_ZERIDIVEDlg::~CVA_ZERIDIVEDlg() {
    m_cue_window.reset();
    m_as_run_viewer.reset();
    m_scenes.reset();
    m_show_control.reset();
    m_session.ConfirmTakes({});
    m_session.RemoveObserver(*this);
    m_session.SetHost(nullptr);
    delete m_p_mian_show_dlg;
}

// Tells the session whether an exchange may start now. Held input or a held key means busy
// whatever the panel says; otherwise the panel decides, and without a panel the answer is quiet.
session::Calm CVA_ZERIDIVEDlg::CalmNow() {
    // The operator first: an exchange waits, or input waits to be delivered.
    if (m_system.input().holding() || m_system.input().has_held()) return session::Calm::kBusy;
    // A key pressed and not yet let go: its click comes with the release, and
    // a read begun meanwhile would keep it waiting for the read's whole wait.
    if (vaz::ui::AnyKeyHeld()) return session::Calm::kBusy;
    return m_p_mian_show_dlg != nullptr ? m_p_mian_show_dlg->CalmForExchanges()
                                        : session::Calm::kQuiet;
}

// Without a panel the request is refused with false and goes nowhere.
bool CVA_ZERIDIVEDlg::Submit(const devlink::OperatorRequest& request) {
    return m_p_mian_show_dlg != nullptr && m_p_mian_show_dlg->Submit(request);
}

void CVA_ZERIDIVEDlg::OnUnconfirmed(const session::Unconfirmed& take) {
    m_unconfirmed = take.text;
    // Keeps the warning through the read that raised it: OnRecordRead will not clear the text
    // while this is set, then resets it. The next read that is taken with all takes settled can
    // clear the warning.
    m_reported_in_read = true;
    if (m_show_control) m_show_control->OnUnconfirmed(take);
    update();
}

// Neither argument is looked at: every request sent may have lit a lamp, so the next background
// read that is taken repaints the panel even if it found no change.
void CVA_ZERIDIVEDlg::OnRequestSent(const devlink::OperatorRequest&, bool) {
    m_lamps_since_read = true;
}

void CVA_ZERIDIVEDlg::OnRecordRead(const session::RecordRead& read) {
    const bool taken = read.outcome == devlink::StateRead::kTaken;
    // The panel shows its own reads itself. A read made at a quiet moment is
    // shown when the switcher changed, and when keys lit lamps since the
    // last one: a take the switcher never made must not stay lit.
    if (read.background && taken && (read.changed || m_lamps_since_read) &&
        m_p_mian_show_dlg != nullptr) {
        m_p_mian_show_dlg->ApplySwitcherState();
    }
    // A read that was not taken leaves the flag set, so the repaint is still owed to a later one.
    if (taken) m_lamps_since_read = false;
    // The warning goes once the lamps show a read that every take matched.
    if (taken && m_unconfirmed && !m_reported_in_read && m_session.takes_settled()) {
        m_unconfirmed.reset();
        update();
    }
    // Reset whatever the outcome, so a failed read uses the flag up as well.
    m_reported_in_read = false;
}

// Ties the members to their controls. This must have happened before OnInitDialog places the panel
// area and the buttons through those members.
void CVA_ZERIDIVEDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STATIC_PANEL_AREA, m_static_panel_area);
    DDX_Control(pDX, IDC_BTN_MIN, m_btn_min);
    DDX_Control(pDX, IDC_BTN_MAX, m_btn_max);
    DDX_Control(pDX, IDC_BTN_CLOSE, m_btn_close);
    DDX_Control(pDX, IDC_BTN_SET, m_btn_set);
    DDX_Control(pDX, IDC_BTN_SCAN, m_btn_scan);
    DDX_Control(pDX, IDC_COMBO_DEVICE, m_combo_device);
}

std::span<const MessageMapEntry> CVA_ZERIDIVEDlg::GetMessageMap() const {
    using D = CVA_ZERIDIVEDlg;
    // Static, because the span returned only points at the table and must stay valid after the
    // call.
    static constexpr MessageMapEntry kMap[] = {
        OnClicked<&D::OnBnClickedMin>(IDC_BTN_MIN),
        OnClicked<&D::OnBnClickedMax>(IDC_BTN_MAX),
        OnClicked<&D::OnBnClickedClose>(IDC_BTN_CLOSE),
        OnClicked<&D::OnBnClickedScan>(IDC_BTN_SCAN),
        OnClicked<&D::OnBnClickedSet>(IDC_BTN_SET),
        OnSelChange<&D::OnSelchangeComboDevice>(IDC_COMBO_DEVICE),
    };
    return kMap;
}

void CVA_ZERIDIVEDlg::SetUpButton(CShadeButtonST& button, int x, int y, int width, int height,
                                  int bitmapId) {
    button.MoveWindow(x, y, width, height);
    button.SetBitmaps(bitmapId, kBlackIsTransparent);
    button.DrawTransparent();
    button.DrawBorder(false);
}

// Gives 0 for a control that is not one of the five picture buttons.
int CVA_ZERIDIVEDlg::button_image(int controlId) const {
    switch (controlId) {
        case IDC_BTN_MIN:
            return m_btn_min.GetBitmapId();
        case IDC_BTN_MAX:
            return m_btn_max.GetBitmapId();
        case IDC_BTN_CLOSE:
            return m_btn_close.GetBitmapId();
        case IDC_BTN_SET:
            return m_btn_set.GetBitmapId();
        case IDC_BTN_SCAN:
            return m_btn_scan.GetBitmapId();
        default:
            return 0;
    }
}

bool CVA_ZERIDIVEDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    // No title bar here: the window menu's about entry is offered on the
    // background's context menu and on Alt+Space.
    if (!LoadResourceString(IDS_ABOUTBOX).isEmpty()) {
        vaz::ui::BindSystemMenuKey(*this, [this] { ShowSystemMenu(mapToGlobal(QPoint(0, 0))); });
    }
    MoveWindow(0, 0, 1280, 720);
    setWindowTitle("KT_6284");

    m_static_panel_area.MoveWindow(20, 110, 1250, 580);
    const QRect area = m_static_panel_area.GetSafeHwnd()->geometry();
    // QRect::right() is left plus width minus one, so the far edges are added up here instead: 20
    // + 1250 gives 1270 where right() would give 1269, and 110 + 580 gives 690, the top of the
    // status strip.
    m_rect_panel = {area.left(), area.top(), area.left() + area.width(),
                    area.top() + area.height()};

    SetUpButton(m_btn_min, 1150, 0, 47, 35, IDB_MINIMISE);
    SetUpButton(m_btn_max, 1200, 0, 34, 35, IDB_MAXIMISE);
    SetUpButton(m_btn_close, 1236, 0, 42, 35, IDB_CLOSE);
    SetUpButton(m_btn_set, 2, 690, 25, 30, IDB_GEAR);
    SetUpButton(m_btn_scan, 580, 55, 138, 50, IDB_SCANNING);
    m_combo_device->setGeometry(90, 68, 480, 60);
    // The note's search button runs the same handler as the SCANNING key, and its address button
    // passes the suggested address on to SuggestSwitcherIp.
    m_doctor_note = new DoctorNote(
        this, {[this] { OnBnClickedScan(); }, [this](std::uint32_t ip) { SuggestSwitcherIp(ip); }});
    m_doctor_note->move(735, 50);

    m_p_mian_show_dlg = nullptr;
    m_p_setip_dlg = nullptr;

    // Comes last, so that whatever the session reports finds the controls placed, the note made
    // and the panel pointer null rather than unset.
    m_session.StartNetwork();
    return true;
}

bool CVA_ZERIDIVEDlg::OnEraseBkgnd(QPainter& dc) {
    return vaz::skin::PaintBackground(dc, rect(), IDB_MAIN_BACKGROUND);
}

void CVA_ZERIDIVEDlg::OnPaint(QPainter& dc) {
    if (!m_icon_set) {
        // The icon is the one picture of the start-up read from PNG files:
        // set after the first paint, so that the window need not wait for it.
        m_icon_set = true;
        // The zero timer fires once control is back in the event loop. The flag is set before it,
        // so a second paint does not queue the icon again.
        QTimer::singleShot(0, this, [this] { setWindowIcon(LoadResourceIcon(IDI_MAINFRAME)); });
    }
    dc.setPen(Qt::black);
    // The strip runs from y 690 to 720. The version starts at x 1160; the silence ends at 1150, an
    // unconfirmed take at 840 and a show control failure at 530, each right-aligned so that it
    // grows to the left.
    dc.drawText(QRect(1160, 690, 120, 30), Qt::AlignLeft | Qt::AlignTop,
                QString("Ver ") + vaz::kVersion);
    if (m_silent_since) {
        // Left of the version text, in the status strip that nothing else uses.
        dc.setPen(QColor(170, 20, 20));
        // Each part is padded to two digits, so 9 h 5 min 3 s reads 09:05:03.
        dc.drawText(QRect(850, 690, 300, 30), Qt::AlignRight | Qt::AlignTop,
                    QString::asprintf("no answer since %02d:%02d:%02d", m_silent_since->hour,
                                      m_silent_since->minute, m_silent_since->second));
    }
    if (m_unconfirmed) {
        // Left of the silence, in the same strip.
        dc.setPen(QColor(170, 20, 20));
        dc.drawText(QRect(540, 690, 300, 30), Qt::AlignRight | Qt::AlignTop,
                    QString::fromStdString(*m_unconfirmed));
    } else if (m_scenes->result()) {
        // A recall's result, in the same place while no take waits.
        dc.setPen(m_scenes->result_is_fault() ? QColor(170, 20, 20) : QColor(20, 110, 40));
        dc.drawText(QRect(440, 690, 400, 30), Qt::AlignRight | Qt::AlignTop, *m_scenes->result());
    }
    if (m_show_control_failed) {
        // Left of the takes, clear of the gear key.
        dc.setPen(QColor(170, 20, 20));
        dc.drawText(QRect(40, 690, 490, 30), Qt::AlignRight | Qt::AlignTop, *m_show_control_failed);
    }
}

void CVA_ZERIDIVEDlg::ShowSilentSince(const std::optional<net::LocalDateTime>& since) {
    m_silent_since = since;
    update();
    // No time means there is no silence to explain, so the note is given an empty list. The return
    // also keeps the code below from reading an empty optional.
    if (!since) {
        m_doctor_note->Show({});
        return;
    }
    // Gone silent while followed: what this side can tell.
    m_doctor_note->Show(session::DiagnoseSilence(m_system, m_session.switcher(), *since));
}

void CVA_ZERIDIVEDlg::OnLButtonDown(const QPoint& point) {
    StartWindowDrag(mapToGlobal(point));
}

void CVA_ZERIDIVEDlg::contextMenuEvent(QContextMenuEvent* event) {
    ShowSystemMenu(event->globalPos());
}

void CVA_ZERIDIVEDlg::ShowSystemMenu(const QPoint& globalPos) {
    const QString about = LoadResourceString(IDS_ABOUTBOX);
    // Without the about text there is no menu at all, the same condition under which OnInitDialog
    // leaves the menu key unbound.
    if (about.isEmpty()) return;
    QMenu menu(this);
    menu.addAction("Minimize", [this] { showMinimized(); });
    menu.addAction("Close", [this] { OnBnClickedClose(); });
    menu.addSeparator();
    QAction* follow = menu.addAction(kFollowEntry, [this](bool checked) {
        SetFollow(checked, m_follower.period_ms());
        QSettings settings;
        settings.setValue(kFollowSetting, checked);
        // The period is read back from the follower after SetFollow, so the stored value is the
        // one in use.
        settings.setValue(kFollowPeriodSetting, m_follower.period_ms());
    });
    follow->setCheckable(true);
    // setChecked does not emit triggered, so showing the present state does not run the handler
    // above.
    follow->setChecked(m_follower.enabled());
    menu.addAction(kShowControlEntry, [this] {
        // If EditShowControl returns false, the running show control is left alone; the message
        // box appears only when a restart was tried and failed.
        if (EditShowControl(this) && !SetShowControl(StoredShowControl())) TellShowControlFailed();
    });
    menu.addAction(kDoctorEntry, [this] { ShowDoctor(); });
    menu.addSeparator();
    m_scenes->AddTo(menu);
    menu.addAction(kCueWindowEntry, [this] { OpenCueWindow(); });
    menu.addAction(kAsRunEntry, [this] { OpenAsRunLog(); });
    menu.addSeparator();
    menu.addAction(about, [this] { OnSysCommand(kAboutCommand); });
    menu.exec(globalPos);
}

// The period is set before the follower is switched, so it starts with the new one. Takes are
// confirmed only while following; switching off therefore also drops a warning still on show,
// which no confirmation would settle any more.
void CVA_ZERIDIVEDlg::SetFollow(bool enabled, int period_ms) {
    m_follower.SetPeriodMs(period_ms);
    m_follower.SetEnabled(enabled);
    if (enabled) {
        m_session.ConfirmTakes([this](const session::Unconfirmed& take) { OnUnconfirmed(take); });
    } else {
        m_session.ConfirmTakes({});
    }
    if (m_show_control) m_show_control->SetConfirming(enabled);
    if (!enabled && m_unconfirmed) {
        m_unconfirmed.reset();
        update();
    }
}

bool CVA_ZERIDIVEDlg::SetShowControl(const std::optional<bridge::BridgeOptions>& options) {
    // The old show control goes before the new one is made, so that it no longer holds a port the
    // new one may want.
    m_show_control.reset();
    m_show_control_failed.reset();
    m_show_control_reason.clear();
    // update() only schedules a paint, so a failure text set further down is drawn by it too.
    update();
    // Being off by choice counts as success, with no failure text left behind.
    if (!options) return true;
    m_show_control =
        std::make_unique<PanelShowControl>(*m_intake, m_system.real_sockets(), *options);
    // A new object has not heard earlier SetFollow calls, so it is told the present state before
    // it starts.
    m_show_control->SetConfirming(m_session.confirming_takes());
    if (m_show_control->Start()) return true;
    // Copied before the reset below destroys the object it comes from. The wording of this line
    // picks the message: one starting with "cannot listen" and an OSC port of 8000 gives "show
    // control off: UDP port 8000 could not be had".
    m_show_control_reason = m_show_control->last_line();
    if (m_show_control_reason.starts_with("cannot listen")) {
        m_show_control_failed =
            QString("show control off: UDP port %1 could not be had").arg(options->osc_port);
    } else if (m_show_control_reason.starts_with("the web panel cannot listen")) {
        m_show_control_failed =
            QString("show control off: TCP port %1 could not be had").arg(options->web_port);
    } else {
        m_show_control_failed = QString("show control off: it could not start");
    }
    m_show_control.reset();
    return false;
}

void CVA_ZERIDIVEDlg::TellShowControlFailed() {
    if (!m_show_control_failed) return;
    MessageBoxEx(this,
                 QString("Show control could not start: %1.\n\nIt stays off until it is "
                         "turned on again under \"%2\" on the window menu.")
                     .arg(QString::fromStdString(m_show_control_reason), kShowControlEntry),
                 "Err", MB_OK, kLanguageUsEnglish);
}

// Made on first use and kept until the destructor. PressCueGo comes here too, so the window can
// exist and run the list without having been shown.
CueWindow& CVA_ZERIDIVEDlg::MadeCueWindow() {
    if (!m_cue_window) m_cue_window = std::make_unique<CueWindow>(this, *m_intake);
    return *m_cue_window;
}

void CVA_ZERIDIVEDlg::OpenCueWindow() {
    CueWindow& window = MadeCueWindow();
    window.show();
    // show() alone does nothing for a window already open behind another, so it is also raised and
    // given the focus.
    window.raise();
    window.activateWindow();
}

void CVA_ZERIDIVEDlg::OpenAsRunLog() {
    if (!m_as_run_viewer) {
        m_as_run_viewer = std::make_unique<AsRunViewer>(this, scene::DataFolder());
    }
    m_as_run_viewer->Open();
}

// Diagnoses on request from what this PC shows now, whether a search was made and which switchers
// it found, and puts the result in the same note that ShowSilentSince uses.
void CVA_ZERIDIVEDlg::ShowDoctor() {
    session::DoctorFacts facts = session::LookAtThisPc(m_system);
    facts.searched = m_searched;
    facts.found = session::SeenSwitchers(m_session.found());
    m_doctor_note->Show(session::Diagnose(facts));
}

void CVA_ZERIDIVEDlg::OnSysCommand(unsigned id) {
    if ((id & 0xFFF0) != kAboutCommand) return;
    CDialogEx about(IDD_ABOUTBOX, this);
    about.DoModal();
}

void CVA_ZERIDIVEDlg::OnBnClickedMin() {
    showMinimized();
}

// The maximise key is there for the look of the window; it does nothing.
void CVA_ZERIDIVEDlg::OnBnClickedMax() {}

void CVA_ZERIDIVEDlg::OnBnClickedClose() {
    OnOK();
}
