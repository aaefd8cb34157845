// The scenes on the window menu: "Save scene...", "Recall scene..." (after a
// box that shows what it will change), "Restore last known settings", and
// the eight scenes last saved or recalled, on Shift+F1 to Shift+F8. A recall
// runs in the session's turns, every setting confirmed by a read; its result
// is shown until the next.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "scene/last_known.h"
#include "scene/scene_recall.h"
#include "session/switcher_session.h"
#include "session/task_runner.h"

class QMenu;
class QWidget;

class SceneMenu final : public QObject {
  public:
    static constexpr int kRecentScenes = 8;

    // Keeps the last known state of every switcher read in this program's
    // data folder. show_record shows the session's record on the panel: a
    // recall's requests light their keys as they go, but its reads are its
    // own, not the panel's.
    SceneMenu(QWidget& window, session::SwitcherSession& session,
              std::function<bool()> switcher_open, std::function<void()> show_record);

    void AddTo(QMenu& menu);

    // What the menu's entries do once a file is chosen; tests call them.
    void SaveTo(const QString& file);
    void RecallFile(const QString& file);
    void RestoreLastKnown();
    void RecallRecent(int index);

    bool recalling() const { return runner_.running(); }
    // "Scene: 18 of 18 set", until the next save or recall.
    const std::optional<QString>& result() const { return result_; }
    bool result_is_fault() const { return result_is_fault_; }

  private:
    bool CanStart() const;
    // asker: who the recall's requests are by ("scene:sermon").
    void Preview(const QString& title, const std::string& asker, scene::Scene scene,
                 scene::RecallOptions options);
    void Ended(const scene::SceneRecall& recall);
    void Remember(const QString& file);
    void Tell(const QString& text, bool fault);
    void Box(const QString& text);

    QWidget& window_;
    session::SwitcherSession& session_;
    std::function<bool()> switcher_open_;
    std::function<void()> show_record_;
    scene::LastKnownKeeper last_known_;
    QStringList recent_;
    session::TaskRunner runner_;
    std::optional<QString> result_;
    bool result_is_fault_ = false;
};
