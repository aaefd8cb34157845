// The cue list's window: the list opened from a file, its cues and their
// steps, the cue on air and the next, GO, Skip and Stop, and a status line
// with the last line the cue show told or where and why it stopped. It
// drives and shows the session's one cue show, whichever surface loaded
// its list. Modeless, one for the main window.
#pragma once

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "bridge/cue_listeners.h"
#include "bridge/session_intake.h"
#include "cue/cue_show.h"

class QLabel;
class QPushButton;
class QTreeWidget;

class CueWindow final : public QWidget {
  public:
    // What the status line says: its colour tells which.
    enum class Tone { kIdle, kRunning, kStopped, kRefused };
    // The tree's columns; the last marks the cue on air ("ON AIR",
    // "STOPPED", "ENDED") and the next ("NEXT").
    enum Column { kNumberColumn, kWhatColumn, kStartsColumn, kMarkColumn, kColumnCount };

    // Shows the intake's cue show from now on.
    CueWindow(QWidget* parent, bridge::SessionIntake& intake);

    // What Open... does once a file is chosen: a refused file is shown with
    // its line and reason, and the list loaded stays as it was.
    void OpenFile(const QString& file);
    // The buttons; GO does nothing while no list is loaded.
    void PressGo();
    void PressSkip();
    void PressStop();

    QString status() const;
    Tone tone() const { return tone_; }
    const QTreeWidget& cues() const { return *cues_; }
    // The cue on air and, on a line of its own, its step.
    QString current_text() const;
    QString next_text() const;

  private:
    void ShowChanged();
    void Told(const std::string& line);
    void BuildTree();
    // A cue and its steps as the show's state marks them.
    void PaintCue(int index);
    void MarkTree();
    void ShowButtons();
    void SetStatus(const QString& text, Tone tone);

    cue::CueShow& show_;
    QLabel* list_name_ = nullptr;
    QLabel* current_ = nullptr;
    QLabel* step_ = nullptr;
    QLabel* next_ = nullptr;
    QTreeWidget* cues_ = nullptr;
    QPushButton* go_ = nullptr;
    QPushButton* skip_ = nullptr;
    QPushButton* stop_ = nullptr;
    QLabel* status_ = nullptr;
    Tone tone_ = Tone::kIdle;
    // The cue show's last line, shown again once a refusal or a stop is over.
    QString told_;
    // The list as the tree shows it, one line a cue or step: the tree is
    // made again only when another list is loaded, by whichever surface.
    std::vector<std::string> outline_;
    struct Marked {
        int current = -1;
        int next = -1;
    };
    Marked marked_;
    // Last: the show stops telling this window before any of it goes.
    bridge::CueListeners::Handle listening_;
};
