#include "app.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTimer>
#include <cstdio>

#include "main_window.h"
#include "net/real_system.h"
#include "panel_command_line.h"
#include "show_control_settings.h"

namespace {

constexpr int kBadArguments = 2;
constexpr int kNetworkFailed = 5;

}  // namespace

CVA_ZERIDIVEApp::CVA_ZERIDIVEApp() : CWinApp("VA_ZERIDIVE") {}

bool CVA_ZERIDIVEApp::InitInstance() {
    const auto parsed = ParseCommandLine(QCoreApplication::arguments().mid(1));
    if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
        std::fprintf(stderr, "VA_ZERIDIVE: %s\n", qPrintable(error->message));
        m_exitCode = kBadArguments;
        return false;
    }
    // Answered by main before the application started.
    if (std::holds_alternative<CommandLineAnswer>(parsed)) return false;
    const CommandLine& line = std::get<CommandLine>(parsed);

    net::RealSystem system;
    auto* dialog = new CVA_ZERIDIVEDlg(system);
    m_pMainWnd = dialog;
    // The command line follows for this run; otherwise what the window menu
    // last chose. Off when neither says so.
    const QSettings settings;
    const bool follow =
        line.follow_period_ms.has_value() || settings.value(kFollowSetting, false).toBool();
    dialog->SetFollow(
        follow,
        line.follow_period_ms.value_or(
            settings.value(kFollowPeriodSetting, SwitcherFollower::kDefaultPeriodMs).toInt()));
    // Show control likewise: the command line's bridge for this run, or the
    // one the show-control settings keep.
    if (!dialog->SetShowControl(line.bridging ? line.bridging : StoredShowControl())) {
        if (line.bridging) {
            m_exitCode = kNetworkFailed;
            delete dialog;
            return false;
        }
        // Turned on in an earlier run: said once the window is up.
        QTimer::singleShot(0, dialog, [dialog] { dialog->TellShowControlFailed(); });
    }
    dialog->DoModal();
    delete dialog;
    return false;  // the run ends with the main window
}
