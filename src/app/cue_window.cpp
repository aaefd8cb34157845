/*
 * Shows a cue list, what is on air and what comes next, and drives it with the GO, Skip and Stop
 * keys. The show comes from the intake; the window paints its state and passes key presses on to
 * it. Results come back through the two callbacks registered with the intake: ShowChanged repaints
 * the tree, labels and keys, and Told brings a line for the status. The tree is rebuilt only when
 * the list's text differs from the stored outline; otherwise just the marked rows are painted
 * again.
 */
#include "cue_window.h"

#include <QFileDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "control_color.h"
#include "control_colors.h"
#include "cue/cue_file.h"
#include "cue/cue_folder.h"
#include "held_controls.h"
#include "panel_model/keyboard_shortcuts.h"
#include "scene/scene_folder.h"

namespace {

using Phase = cue::ShowState::Phase;

const QColor kTreeBase(40, 40, 40);
const QColor kLitText(255, 255, 255);
// Green for running and red for stopped; in each pair the step is brighter than its cue's row, so
// it stands out below it.
const QColor kRunningRow(25, 110, 45);
const QColor kRunningStep(45, 160, 70);
const QColor kStoppedRow(130, 30, 30);
const QColor kStoppedStep(190, 45, 40);
const QColor kNextText(255, 190, 60);
const QColor kStepText(150, 200, 235);

// There is no default case, so a compiler can point out a tone added later. kIdle leaves the
// switch for the plain text colour.
QColor ToneColor(CueWindow::Tone tone) {
    switch (tone) {
        case CueWindow::Tone::kRunning:
            return QColor(90, 220, 120);
        case CueWindow::Tone::kStopped:
            return QColor(255, 95, 85);
        case CueWindow::Tone::kRefused:
            return kNextText;
        case CueWindow::Tone::kIdle:
            break;
    }
    return vaz::skin::kControlText;
}

// Every name is the file's own: text, never markup.
QString Text(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The text format is fixed because a QLabel otherwise guesses, and could take a cue name with
// angle brackets for markup.
QLabel* PlainLabel(QWidget* parent, const char* name, int pixels, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QPushButton* MakeKey(QWidget* parent, const char* name, const QString& caption, const QColor& face,
                     int pixels, QSize size) {
    auto* key = new QPushButton(caption, parent);
    key->setObjectName(name);
    key->setFixedSize(size);
    QPalette palette = key->palette();
    // Without a group, setColor writes the colour for every group, so the Disabled colours must be
    // set after this or they would be overwritten.
    palette.setColor(QPalette::Button, face);
    palette.setColor(QPalette::ButtonText, kLitText);
    // Unlit while it does nothing, as the panel's keys are.
    palette.setColor(QPalette::Disabled, QPalette::Button, face.darker(260));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(115, 115, 115));
    key->setPalette(palette);
    QFont font = key->font();
    font.setPixelSize(pixels);
    font.setBold(true);
    key->setFont(font);
    // The session holds its reads back while a hand is on a key.
    vaz::ui::WatchHold(key);
    return key;
}

QKeySequence SequenceOf(const KeyboardShortcut& shortcut) {
    // Qt's codes of digits and capital letters are their characters.
    const QKeyCombination key(shortcut.control ? Qt::ControlModifier : Qt::NoModifier,
                              static_cast<Qt::Key>(shortcut.key));
    return QKeySequence(key);
}

// A flat text copy of the list for comparing: a cue started by GO gives "g Name", one that follows
// gives "f Name", and each step "s " and its text. The prefixes make a change from GO to follow
// count as a difference. Whatever BuildTree shows from the list must be covered here, or an edit
// to it would leave old rows standing.
std::vector<std::string> OutlineOf(const cue::CueList& list) {
    std::vector<std::string> outline;
    for (const cue::Cue& cue : list.cues) {
        outline.push_back((cue.follow ? "f " : "g ") + cue.name);
        for (const cue::CueStep& step : cue.steps) outline.push_back("s " + step.shown);
    }
    return outline;
}

// Sets text colour, background and weight in every column, since whatever a repaint left out would
// stay from the row's last look.
void PaintRow(QTreeWidgetItem& item, const QColor& text, const QColor& background, bool bold) {
    for (int column = 0; column < CueWindow::kColumnCount; ++column) {
        item.setForeground(column, text);
        item.setBackground(column, background);
        QFont font = item.font(column);
        font.setBold(bold);
        item.setFont(column, font);
    }
}

}  // namespace

CueWindow::CueWindow(QWidget* parent, bridge::SessionIntake& intake)
    : QWidget(parent, Qt::Window), show_(intake.cues()) {
    setObjectName("cueWindow");
    setWindowTitle("Cue list");
    resize(760, 620);
    vaz::ui::ApplyControlColors(this, {vaz::skin::kControlText, vaz::skin::kControlBackground},
                                true);

    auto* open = MakeKey(this, "open", "Open...", QColor(80, 80, 80), 13, {110, 34});
    list_name_ = PlainLabel(this, "listName", 20, true);
    // Ignored lets the label take the width that is left, so a long name cannot widen the window.
    // The labels for the current cue, step, next cue and status do the same.
    list_name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* top = new QHBoxLayout;
    top->addWidget(list_name_, 1);
    top->addWidget(open);

    auto* current_caption = PlainLabel(this, "currentCaption", 12, true);
    current_caption->setText("CURRENT");
    auto* next_caption = PlainLabel(this, "nextCaption", 12, true);
    next_caption->setText("NEXT");
    current_ = PlainLabel(this, "current", 22, true);
    step_ = PlainLabel(this, "step", 15, true);
    next_ = PlainLabel(this, "next", 18, true);
    for (QLabel* label : {current_, step_, next_}) {
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    QPalette next_palette = next_->palette();
    next_palette.setColor(QPalette::WindowText, kNextText);
    next_->setPalette(next_palette);
    auto* on_air = new QVBoxLayout;
    on_air->addWidget(current_caption);
    on_air->addWidget(current_);
    on_air->addWidget(step_);
    on_air->addSpacing(8);
    on_air->addWidget(next_caption);
    on_air->addWidget(next_);
    on_air->addStretch(1);

    go_ = MakeKey(this, "go", "GO", QColor(30, 130, 55), 34, {200, 96});
    go_->setToolTip(QString::fromStdString(ShortcutTooltip(kCueGoShortcut)));
    skip_ = MakeKey(this, "skip", "Skip", QColor(90, 90, 90), 15, {96, 40});
    stop_ = MakeKey(this, "stop", "Stop", QColor(150, 35, 35), 15, {96, 40});
    auto* keys = new QGridLayout;
    // The spacing makes the keys line up: Skip and Stop take 96 + 8 + 96 = 200 pixels, the width
    // of GO, which spans both columns.
    keys->setSpacing(8);
    keys->addWidget(go_, 0, 0, 1, 2);
    keys->addWidget(skip_, 1, 0);
    keys->addWidget(stop_, 1, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(on_air, 1);
    middle->addLayout(keys);

    cues_ = new QTreeWidget(this);
    cues_->setObjectName("cues");
    cues_->setColumnCount(kColumnCount);
    cues_->setHeaderLabels({"Cue", "Name / step", "Starts", ""});
    cues_->setRootIsDecorated(false);
    // The tree is for looking at only. Steps cannot be folded away, no selection is painted over
    // the row colours, and without focus it takes no key presses.
    cues_->setItemsExpandable(false);
    cues_->setIndentation(0);
    cues_->setSelectionMode(QAbstractItemView::NoSelection);
    cues_->setFocusPolicy(Qt::NoFocus);
    // With this on, the mark column, being last, would take up spare width; it is left to the name
    // column instead.
    cues_->header()->setStretchLastSection(false);
    cues_->header()->setSectionResizeMode(kWhatColumn, QHeaderView::Stretch);
    cues_->setColumnWidth(kNumberColumn, 60);
    cues_->setColumnWidth(kStartsColumn, 90);
    cues_->setColumnWidth(kMarkColumn, 90);
    QPalette tree_palette = cues_->palette();
    tree_palette.setColor(QPalette::Base, kTreeBase);
    cues_->setPalette(tree_palette);
    QFont tree_font = cues_->font();
    tree_font.setPixelSize(14);
    cues_->setFont(tree_font);

    status_ = PlainLabel(this, "status", 14, true);
    status_->setWordWrap(true);
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status_->setMinimumHeight(40);
    // A label does not fill its background by itself; without this the Window colour set in
    // SetStatus would not show.
    status_->setAutoFillBackground(true);
    status_->setContentsMargins(8, 4, 8, 4);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addWidget(cues_, 1);
    layout->addWidget(status_);

    connect(open, &QPushButton::clicked, this, [this] {
        const QString folder = QString::fromStdWString(cue::CuesFolder().wstring());
        const QString file =
            QFileDialog::getOpenFileName(this, "Open cue list", folder, "Cue lists (*.json)");
        // An empty name means the dialog was cancelled; the list in use stays.
        if (!file.isEmpty()) OpenFile(file);
    });
    connect(go_, &QPushButton::clicked, this, [this] { PressGo(); });
    connect(skip_, &QPushButton::clicked, this, [this] { PressSkip(); });
    connect(stop_, &QPushButton::clicked, this, [this] { PressStop(); });
    auto* go_key = new QShortcut(SequenceOf(kCueGoShortcut), this);
    // Holding the key down must count as one GO, or its repeats would ask for one cue after
    // another.
    go_key->setAutoRepeat(false);
    // The shortcut calls PressGo directly, not through the button, so it gets there even while the
    // button is disabled; PressGo and the show decide what comes of it.
    connect(go_key, &QShortcut::activated, this, [this] { PressGo(); });

    // Registered once every widget exists, because both callbacks write to them.
    listening_ = intake.AddCueListener([this] { ShowChanged(); },
                                       [this](const std::string& line) { Told(line); });
    // The show may already hold a list or be running when the window is made, so its state is
    // painted without waiting for the next change.
    ShowChanged();
}

void CueWindow::OpenFile(const QString& file) {
    const std::filesystem::path path(file.toStdWString());
    auto loaded = cue::LoadCueList(path);
    const QString shown = QString::fromStdWString(path.filename().wstring());
    // The file is read in full before the show is touched, so a bad one changes only the status
    // line and the list in use stays.
    if (const auto* error = std::get_if<cue::CueError>(&loaded)) {
        SetStatus(
            QString("%1 not loaded, nothing sent: %2").arg(shown, Text(cue::Describe(*error))),
            Tone::kRefused);
        return;
    }
    show_.Load(std::get<cue::CueList>(std::move(loaded)), scene::PathText(path.stem()));
    // Set after Load, so that a line told during the load cannot take its place, and put on screen
    // by the ShowChanged that follows. Both values go into one arg call, so a percent sign in the
    // file name is not taken for a placeholder.
    told_ = QString("%1 loaded: %2 cues").arg(shown, QString::number(show_.list().cues.size()));
    ShowChanged();
}

void CueWindow::PressGo() {
    // Reached by the shortcut with no list loaded: there is nothing to start, and nothing is said.
    if (show_.state().phase == Phase::kEmpty) return;
    // Go returns a reason only when it refuses. A GO that was taken is not reported here; it shows
    // when the callbacks run.
    if (const auto why = show_.Go()) SetStatus("GO: " + Text(*why), Tone::kRefused);
}

void CueWindow::PressSkip() {
    if (const auto why = show_.Skip()) SetStatus("Skip: " + Text(*why), Tone::kRefused);
}

void CueWindow::PressStop() {
    show_.Stop();
}

void CueWindow::ShowChanged() {
    const cue::ShowState& state = show_.state();
    // A rebuild deletes every row, so it is done only when the list's text differs. It must come
    // before MarkTree, which looks rows up by their index in the current list.
    if (OutlineOf(show_.list()) != outline_) BuildTree();
    list_name_->setText(state.phase == Phase::kEmpty ? QString("No cue list loaded")
                                                     : Text(state.list));
    MarkTree();
    ShowButtons();
    // A refusal shown gives way to what happened since.
    if (state.phase == Phase::kStopped) {
        // told_ is left alone here, so the last line told comes back once the show is no longer
        // stopped.
        SetStatus(Text(state.reason), Tone::kStopped);
    } else {
        SetStatus(told_, state.phase == Phase::kRunning ? Tone::kRunning : Tone::kIdle);
    }
}

void CueWindow::Told(const std::string& line) {
    // Where it stopped stays in sight while it is stopped.
    told_ = Text(line);
    // The line is kept in told_ all the same, and the first ShowChanged after the stop has ended
    // shows it.
    if (show_.state().phase == Phase::kStopped) return;
    SetStatus(told_, show_.state().phase == Phase::kRunning ? Tone::kRunning : Tone::kIdle);
}

QString CueWindow::status() const {
    return status_->text();
}

QString CueWindow::current_text() const {
    // Gives the cue alone, or the cue and its step on a second line when a step is shown.
    return step_->text().isEmpty() ? current_->text() : current_->text() + '\n' + step_->text();
}

QString CueWindow::next_text() const {
    return next_->text();
}

void CueWindow::BuildTree() {
    // Stored together with the rows it describes, so ShowChanged can tell later whether they still
    // match the list.
    outline_ = OutlineOf(show_.list());
    cues_->clear();
    const std::vector<cue::Cue>& cues = show_.list().cues;
    for (std::size_t i = 0; i < cues.size(); ++i) {
        auto* item = new QTreeWidgetItem(cues_);
        item->setText(kNumberColumn, QString::number(i + 1));
        item->setText(kWhatColumn, Text(cues[i].name));
        item->setText(kStartsColumn, cues[i].follow ? QString::fromUtf8("\u21b3 follows") : "GO");
        for (std::size_t s = 0; s < cues[i].steps.size(); ++s) {
            auto* step = new QTreeWidgetItem(item);
            // Indexes count from 0 and the shown numbers from 1: the first step of the cue at
            // index 2 reads "3.1".
            step->setText(kNumberColumn, QString("   %1.%2").arg(i + 1).arg(s + 1));
            step->setText(kWhatColumn, "      " + Text(cues[i].steps[s].shown));
        }
    }
    // Comes after the rows are added, since it opens only those already there; with expanding by
    // hand turned off, a step left folded could not be reached.
    cues_->expandAll();
    // New rows have no colours or marks yet, so each one is painted here once.
    for (int i = 0; i < cues_->topLevelItemCount(); ++i) PaintCue(i);
    // The old marks were indexes into the rows just deleted. With every cue freshly painted there
    // is none to take back.
    marked_ = {};
}

// Paints one cue and its steps from the show's state. The first case that fits wins: current and
// running or stopped, current otherwise, next, then plain. Each case sets both the colours and the
// mark, so painting a row again also clears what it showed before. With current 2 and next 3 in a
// running show, row 2 turns green with "ON AIR" and row 3 gets "NEXT". The index must be that of
// an existing row, as the item is used unchecked.
void CueWindow::PaintCue(int index) {
    const cue::ShowState& state = show_.state();
    const bool running = state.phase == Phase::kRunning;
    const bool stopped = state.phase == Phase::kStopped;
    const bool current = index == state.current;
    QTreeWidgetItem* cue_item = cues_->topLevelItem(index);
    if (current && (running || stopped)) {
        PaintRow(*cue_item, kLitText, running ? kRunningRow : kStoppedRow, true);
        cue_item->setText(kMarkColumn, running ? "ON AIR" : "STOPPED");
    } else if (current) {
        // Still the current cue while the show neither runs nor is stopped: it has played out.
        PaintRow(*cue_item, vaz::skin::kControlText, kTreeBase, true);
        cue_item->setText(kMarkColumn, "ENDED");
    } else if (index == state.next) {
        PaintRow(*cue_item, kNextText, kTreeBase, true);
        cue_item->setText(kMarkColumn, "NEXT");
    } else {
        PaintRow(*cue_item, vaz::skin::kControlText, kTreeBase, false);
        cue_item->setText(kMarkColumn, "");
    }
    for (int s = 0; s < cue_item->childCount(); ++s) {
        QTreeWidgetItem* step_item = cue_item->child(s);
        // Only the step the show stands at is lit; the others, including the one lit before, go
        // back to plain.
        if (current && s == state.step && (running || stopped)) {
            PaintRow(*step_item, kLitText, running ? kRunningStep : kStoppedStep, true);
            step_item->setText(kMarkColumn, running ? "\u25b6" : "\u25a0");
        } else {
            PaintRow(*step_item, kStepText, kTreeBase, false);
            step_item->setText(kMarkColumn, "");
        }
    }
}

void CueWindow::MarkTree() {
    const cue::ShowState& state = show_.state();
    const bool running = state.phase == Phase::kRunning;
    const bool stopped = state.phase == Phase::kStopped;
    // Only the cues marked before and now change their look.
    const int count = cues_->topLevelItemCount();
    // The old indexes lose their marks and the new ones gain theirs. Moving from current 1, next 2
    // to current 2, next 3 paints 1, 2, 2 and 3; painting a row twice does no harm. A negative
    // index, or one past the last row, is passed over.
    for (const int index : {marked_.current, marked_.next, state.current, state.next}) {
        if (index >= 0 && index < count) PaintCue(index);
    }
    marked_ = {state.current, state.next};
    // Before the first GO no cue is current, so the next one is kept in view.
    const int in_sight = state.current >= 0 ? state.current : state.next;
    if (in_sight >= 0 && in_sight < count) {
        QTreeWidgetItem* item = cues_->topLevelItem(in_sight);
        const bool on_step =
            state.current >= 0 && state.step >= 0 && state.step < item->childCount();
        // Scrolling to the step, not just its cue, keeps the lit row visible in a cue with more
        // steps than fit the view.
        cues_->scrollToItem(on_step ? item->child(state.step) : item);
    }

    const auto cue_line = [this](int index) {
        const std::vector<cue::Cue>& cues = show_.list().cues;
        // A dash stands for no cue, such as the next one after the last.
        if (index < 0 || index >= static_cast<int>(cues.size())) return QString::fromUtf8("\u2014");
        // The name is filled in last, so a percent sign in it is not taken for a placeholder by a
        // later arg.
        return QString("%1   %2").arg(index + 1).arg(
            Text(cues[static_cast<std::size_t>(index)].name));
    };
    current_->setText(cue_line(state.current));
    QString step;
    // Both indexes are checked against the list before they are used; when either is out of range
    // the step line stays empty. Step index 0 in a cue of four reads "step 1 of 4:" and then its
    // text.
    if (state.current >= 0 && state.step >= 0 &&
        state.current < static_cast<int>(show_.list().cues.size())) {
        const cue::Cue& cue = show_.list().cues[static_cast<std::size_t>(state.current)];
        if (state.step < static_cast<int>(cue.steps.size())) {
            step = QString("step %1 of %2:   ").arg(state.step + 1).arg(cue.steps.size()) +
                   Text(cue.steps[static_cast<std::size_t>(state.step)].shown);
        }
    }
    step_->setText(step);
    const QColor on_air = running   ? ToneColor(Tone::kRunning)
                          : stopped ? ToneColor(Tone::kStopped)
                                    : vaz::skin::kControlText;
    for (QLabel* label : {current_, step_}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, on_air);
        label->setPalette(palette);
    }
    next_->setText(cue_line(state.next));
}

void CueWindow::ShowButtons() {
    const Phase phase = show_.state().phase;
    // A list that is ready offers GO and Skip, a running show only Stop, and a stopped one all
    // three. With no list loaded every key is dark.
    go_->setEnabled(phase == Phase::kReady || phase == Phase::kStopped);
    skip_->setEnabled(phase == Phase::kReady || phase == Phase::kStopped);
    stop_->setEnabled(phase == Phase::kRunning || phase == Phase::kStopped);
}

// The one place that writes the status line, so its text, its colour and tone_ stay in step.
void CueWindow::SetStatus(const QString& text, Tone tone) {
    tone_ = tone;
    status_->setText(text);
    QPalette palette = status_->palette();
    palette.setColor(QPalette::WindowText, ToneColor(tone));
    palette.setColor(QPalette::Window, QColor(30, 30, 30));
    status_->setPalette(palette);
}
