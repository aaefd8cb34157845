/*
 * Carries out the window menu's scene entries: saving the switcher's state to a file, and
 * recalling a state from a file or from the settings kept on this PC. Saves and recalls work from
 * a fresh read of the switcher and give up when it does not answer. Both ways to recall meet in
 * Preview, which shows the changes, then hands a SceneRecall to runner_; Ended reports how it
 * went. CanStart is asked again after each dialog, since the event loop runs while one is open and
 * things may have changed.
 */
#include "scene_menu.h"

#include <QFileDialog>
#include <QKeySequence>
#include <QMenu>
#include <QSettings>
#include <QShortcut>
#include <QWidget>

#include "link/terminal_text.h"
#include "message_box.h"
#include "recall_preview.h"
#include "scene/scene_capture.h"
#include "scene/scene_folder.h"

namespace {

// Holds the files' paths, the most recent first; the place in the list decides which Shift+F key
// recalls a file.
const char* const kRecentSetting = "scenes/recent";
const char* const kCaption = "Scenes";

// Goes through wide text because on Windows a path made from narrow text is read in the system's
// code page, which can spoil names outside it.
std::filesystem::path PathOf(const QString& file) {
    return std::filesystem::path(file.toStdWString());
}

// The name shown for a scene: folder and last suffix dropped, so "shows/sermon.json" gives
// "sermon".
QString NameOf(const QString& file) {
    return QString::fromStdWString(PathOf(file).stem().wstring());
}

}  // namespace

SceneMenu::SceneMenu(QWidget& window, session::SwitcherSession& session,
                     std::function<bool()> switcher_open, std::function<void()> show_record)
    : window_(window),
      session_(session),
      switcher_open_(std::move(switcher_open)),
      show_record_(std::move(show_record)),
      last_known_(session, scene::DataFolder(),
                  [this](std::string_view line) {
                      // A string_view need not end in a null character, so its length is passed
                      // along.
                      Tell(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())),
                           true);
                  }),
      recent_(QSettings().value(kRecentSetting).toStringList().mid(0, kRecentScenes)),
      runner_(session) {
    // All eight shortcuts are made at once and bound to a position, not to a file, so they need no
    // change when the list does. RecallRecent ignores a position with no scene. The window owns
    // them, while the connections end with this object.
    for (int i = 0; i < kRecentScenes; ++i) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::SHIFT | (Qt::Key_F1 + i)), &window_);
        connect(shortcut, &QShortcut::activated, this, [this, i] { RecallRecent(i); });
    }
}

void SceneMenu::AddTo(QMenu& menu) {
    // Asked once for the whole menu, only to grey its entries; the methods behind them ask again
    // when chosen.
    const bool can = CanStart();
    menu.addAction("Save scene...",
                   [this] {
                       // Only where to start looking: a save there that
                       // fails says why.
                       scene::MakeOwnFolder(scene::ScenesFolder());
                       const QString folder =
                           QString::fromStdWString(scene::ScenesFolder().wstring());
                       const QString file = QFileDialog::getSaveFileName(&window_, "Save scene",
                                                                         folder, "Scenes (*.json)");
                       // An empty name means the dialog was cancelled. A name typed without the
                       // suffix gets it: "sermon" becomes "sermon.json".
                       if (!file.isEmpty()) SaveTo(file.endsWith(".json") ? file : file + ".json");
                   })
        ->setEnabled(can);
    menu.addAction("Recall scene...",
                   [this] {
                       const QString folder =
                           QString::fromStdWString(scene::ScenesFolder().wstring());
                       const QString file = QFileDialog::getOpenFileName(&window_, "Recall scene",
                                                                         folder, "Scenes (*.json)");
                       if (!file.isEmpty()) RecallFile(file);
                   })
        ->setEnabled(can);
    menu.addAction("Restore last known settings", [this] { RestoreLastKnown(); })->setEnabled(can);
    for (int i = 0; i < recent_.size(); ++i) {
        // Qt shows the text after the tab in the menu's shortcut column. It is only a label; the
        // constructor's QShortcut objects do the work.
        menu.addAction(QString("%1\tShift+F%2").arg(NameOf(recent_[i])).arg(i + 1),
                       [this, i] { RecallRecent(i); })
            ->setEnabled(can);
    }
}

bool SceneMenu::CanStart() const {
    return switcher_open_() && !runner_.WhyNot();
}

void SceneMenu::SaveTo(const QString& file) {
    if (!CanStart()) return;
    // Must come before SceneOf, which takes the session's record: otherwise an older state could
    // be saved as the present one.
    if (!scene::ReadUntilAnswered(session_)) {
        Tell("Scene not saved: the switcher did not answer", true);
        return;
    }
    // The switcher's name is held in Latin-1 and is turned into UTF-8 for the scene.
    const scene::Scene saved =
        scene::SceneOf(session_.record(), devlink::Utf8FromLatin1(session_.switcher().name),
                       scene::TimeOfSaving());
    if (const auto failure = scene::SaveScene(PathOf(file), saved)) {
        Box(QString("The scene was not saved.\n\n%1: %2")
                .arg(file, QString::fromStdString(devlink::TerminalSafe(*failure))));
        // The box gives the reason; this shorter line stays on the window after the box is closed.
        Tell(QString("Scene %1 not saved").arg(NameOf(file)), true);
        return;
    }
    Remember(file);
    Tell(QString("Scene %1 saved").arg(NameOf(file)), false);
}

void SceneMenu::RecallFile(const QString& file) {
    if (!CanStart()) return;
    auto loaded = scene::LoadScene(PathOf(file));
    if (const auto* error = std::get_if<scene::SceneError>(&loaded)) {
        Box(QString("%1 is not a scene this program reads; nothing was sent.\n\n%2")
                .arg(file, QString::fromStdString(scene::Describe(*error))));
        return;
    }
    // After loading, so a file that is no scene leaves the recent list alone, and before the box,
    // so cancelling there does not undo it.
    Remember(file);
    Preview(QString("Recall scene %1").arg(NameOf(file)), "scene:" + NameOf(file).toStdString(),
            std::get<scene::Scene>(loaded), {});
}

void SceneMenu::RestoreLastKnown() {
    if (!CanStart()) return;
    // The air is the operator's now: left as it is unless asked.
    const scene::RecallOptions options{true, false};
    // The state to restore is the newest kept that differs from now.
    if (!scene::ReadUntilAnswered(session_)) {
        Tell("Scene not recalled: the switcher did not answer", true);
        return;
    }
    // Needs the read above, since the kept states are compared with the record as it is now. The
    // result tells "nothing kept" (kept is 0) from "kept, but nothing differs" (no scene).
    auto choice = scene::ChooseLastKnown(scene::DataFolder(), session_.switcher(),
                                         session_.record(), options);
    if (choice.kept == 0) {
        Box("No settings of this switcher are kept on this PC yet.");
        return;
    }
    if (!choice.scene) {
        Box("None of the settings kept of this switcher differ from what it shows now.");
        return;
    }
    // Built before the scene is moved into Preview, as it reads the scene's time of saving.
    const QString when =
        choice.scene->saved.empty()
            ? QString("of a time not kept")
            : "as read at " + QString::fromStdString(devlink::TerminalSafe(choice.scene->saved));
    Preview("Restore last known settings, " + when, "scene:last known", std::move(*choice.scene),
            options);
}

void SceneMenu::RecallRecent(int index) {
    // The shortcuts exist for all eight places: with three recent scenes Shift+F5 arrives here as
    // index 4 and does nothing.
    if (index < 0 || index >= recent_.size()) return;
    RecallFile(recent_[index]);
}

void SceneMenu::Preview(const QString& title, const std::string& asker, scene::Scene scene,
                        scene::RecallOptions options) {
    // Read again even after RestoreLastKnown's own read, so that the box compares the scene with
    // the switcher as it is when the box opens.
    if (!scene::ReadUntilAnswered(session_)) {
        Tell("Scene not recalled: the switcher did not answer", true);
        return;
    }
    // The box gets its own copy of the scene; the original is moved into the recall once the
    // operator accepts.
    RecallPreview preview(&window_, title, scene, session_.record(), options);
    // While the box was open the switcher may have been closed or another task started, so
    // accepting it is not enough.
    if (preview.exec() != QDialog::Accepted || !CanStart()) return;
    auto recall = std::make_unique<scene::SceneRecall>(std::move(scene), preview.options());
    // Taken before the pointer is moved away; the recall itself stays at the same address. The
    // callbacks use this reference after Preview has returned, so the runner has to keep the
    // recall until they are done.
    const scene::SceneRecall& ended = *recall;
    // A failure is the recall's result text too.
    const auto end = [this, &ended] { Ended(ended); };
    const auto why = runner_.Start(
        std::move(recall), {.done = end, .failed = [end](const std::string&) { end(); }}, asker);
    // A reason here means the runner refused the recall.
    if (why) {
        Tell("Scene not recalled: " + QString::fromStdString(*why), true);
        return;
    }
    Tell("Scene: recalling...", false);
}

void SceneMenu::Ended(const scene::SceneRecall& recall) {
    // A recall that ran to its end but left a setting unconfirmed is shown as a fault too, not
    // only one that failed.
    const bool all_set = recall.outcome().failure.empty() && recall.outcome().unconfirmed.empty();
    // The switcher as the recall's last read showed it.
    if (recall.plan()) show_record_();
    Tell("Scene: " + QString::fromStdString(recall.ResultText()), !all_set);
}

void SceneMenu::Remember(const QString& file) {
    recent_.removeAll(file);
    recent_.prepend(file);
    while (recent_.size() > kRecentScenes) recent_.removeLast();
    QSettings().setValue(kRecentSetting, recent_);
}

void SceneMenu::Box(const QString& text) {
    MessageBoxEx(&window_, text, kCaption, MB_OK, kLanguageUsEnglish);
}

// Keeps only the latest text, which the window gets through result() and result_is_fault().
// update() asks for a repaint later and does not paint at once, so this may be called from within
// a session callback.
void SceneMenu::Tell(const QString& text, bool fault) {
    result_ = text;
    result_is_fault_ = fault;
    window_.update();
}
