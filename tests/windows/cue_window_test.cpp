// The cue list's window, opened from the window menu: a list loaded from a
// file, GO from its button and from the panel's keyboard sending the first
// cue's frames and marking the cue on air and the next, a refused file
// told with its line and nothing sent, and where and why a list stopped.
// And today's as-run log, read only: its last lines, never through a link.
#include "cue_window.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "as_run_viewer.h"
#include "asrun/as_run_line.h"
#include "asrun/day_files.h"
#include "cue/cue_file.h"
#include "hex.h"
#include "link/command_catalogue.h"
#include "link/frame.h"
#include "panel_fixture.h"

namespace vaz::windows_test {
namespace {

using Frames = std::vector<std::string>;
using Phase = cue::ShowState::Phase;

// Names that are markup if anything takes them for it.
const char* const kTwoCues = R"({"version": 1, "name": "Sunday <b>service</b>",
 "cues": [
  {"name": "Welcome <i>all</i>", "steps": [{"pvw": "2"}, {"pgm": "3"}]},
  {"name": "Sermon", "steps": [{"pvw": "4"}]}
 ]}
)";

// Works the cue window and the as-run viewer through their widgets and checks the frames that
// reached the fake switcher, the cue state in the hub's intake and the texts on screen. A cue test
// loads kTwoCues, takes a Mark and presses GO, which only starts the cue; RunCue then turns the
// session until the cue is over, and KeyFramesSince lists what was sent after the mark.
// AsRunViewerTest needs no panel: it writes day files into a temporary folder and opens the viewer
// on a fixed day.
class CueWindowTest : public PanelTest {
  protected:
    // Before the window: the show's cue lists folder is taken as it is made.
    void SetUp() override {
        ASSERT_TRUE(data_.isValid());
        qputenv("VAZ_DATA_DIR", data_.path().toUtf8());
        PanelTest::SetUp();
        OpenPanel(Sources(1, 1));
    }
    void TearDown() override {
        PanelTest::TearDown();
        // The variable belongs to the whole process. Left set, it would point later tests at a
        // folder that is deleted along with data_.
        qunsetenv("VAZ_DATA_DIR");
    }

    QString WriteFile(const char* name, const std::string& text) {
        const QString file = data_.filePath(name);
        // Binary keeps "\n" as it is on Windows too. The unnamed stream closes at the end of this
        // statement, so the file is complete before its path is returned, and a file of the same
        // name is replaced.
        std::ofstream(std::filesystem::path(file.toStdWString()), std::ios::binary) << text;
        return file;
    }
    // Chooses the entry on the window menu.
    void ChooseOnMenu(const QString& entry) {
        // Queued before the event is sent, because sendEvent does not return while the menu is up.
        // The timer fires in the menu's own event loop, where the menu is the active popup, and
        // closing it lets the caller go on.
        QTimer::singleShot(0, [entry] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions()) {
                // The text must match exactly, dots included. An entry that is not there triggers
                // nothing, and the caller's check for the window then fails.
                if (action->text() == entry) action->trigger();
            }
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(640, 20),
                                hub->mapToGlobal(QPoint(640, 20)));
        QApplication::sendEvent(hub.get(), &event);
    }
    CueWindow& OpenFromMenu() {
        ChooseOnMenu("Cue list...");
        EXPECT_NE(hub->cue_window(), nullptr);
        EXPECT_TRUE(hub->cue_window()->isVisible());
        return *hub->cue_window();
    }
    CueWindow& LoadedWindow() {
        CueWindow& window = OpenFromMenu();
        window.OpenFile(WriteFile("sunday.json", kTwoCues));
        // OpenFile reports a refusal only in the window, so the phase is checked here before a
        // test builds on the list.
        EXPECT_EQ(hub->intake().cues().state().phase, Phase::kReady);
        return window;
    }
    // The session's turns until the cue has ended or stopped.
    void RunCue() {
        // At most 500 turns, so that a cue that never ends leads to failed checks and not to a
        // test that hangs.
        for (int turn = 0; turn < 500 && hub->session().task_running(); ++turn) {
            hub->session().RunDue();
        }
        // Delivers the events still queued, so that the window is up to date before its marks are
        // read.
        QCoreApplication::processEvents();
    }
    // The frames device A got since the mark other than reads, from byte 16
    // up to the checksum.
    Frames KeyFramesSince(std::size_t mark) const {
        Frames frames;
        for (const auto& sent : SentSince(mark)) {
            if (sent.to != kDeviceA ||
                sent.bytes[devlink::kCodeOffset] == devlink::CMD_READ_STATE) {
                continue;
            }
            // Without the 16 bytes in front and the 3 at the end, a datagram of 21 bytes leaves
            // two, such as "81 02". Reads were skipped above because the session mixes them in to
            // confirm its takes.
            frames.push_back(
                testing_support::ToHex({sent.bytes.data() + 16, sent.bytes.size() - 16 - 3}));
        }
        return frames;
    }
    // Cues and steps count from 0 here, though the window's texts number cues from 1. The item
    // must exist: Qt gives a null pointer for an index past the end.
    static QString CueMark(const CueWindow& window, int cue) {
        return window.cues().topLevelItem(cue)->text(CueWindow::kMarkColumn);
    }
    static QString StepMark(const CueWindow& window, int cue, int step) {
        return window.cues().topLevelItem(cue)->child(step)->text(CueWindow::kMarkColumn);
    }
    static bool Bold(const CueWindow& window, int cue) {
        return window.cues().topLevelItem(cue)->font(CueWindow::kWhatColumn).bold();
    }

    QTemporaryDir data_;
};

TEST_F(CueWindowTest, GoSendsTheFirstCueAndMarksItThenTheNext) {
    CueWindow& window = LoadedWindow();
    // The file's names as text.
    const auto* name = window.findChild<QLabel*>("listName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Sunday <b>service</b>");
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    ASSERT_EQ(window.cues().topLevelItemCount(), 2);
    EXPECT_EQ(window.cues().topLevelItem(0)->text(CueWindow::kWhatColumn), "Welcome <i>all</i>");
    ASSERT_EQ(window.cues().topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(window.cues().topLevelItem(0)->child(1)->text(CueWindow::kWhatColumn).trimmed(),
              "PGM 3");
    EXPECT_EQ(CueMark(window, 0), "NEXT");

    // Marked after loading and before the click, so that only frames this GO causes are counted.
    const std::size_t mark = Mark();
    QTest::mouseClick(window.findChild<QPushButton*>("go"), Qt::LeftButton);
    // The click has started the cue but the session has not been turned to its end, so the marks
    // of a running cue can be checked here.
    ASSERT_EQ(hub->intake().cues().state().phase, Phase::kRunning);
    EXPECT_EQ(CueMark(window, 0), "ON AIR");
    EXPECT_TRUE(Bold(window, 0));
    EXPECT_FALSE(StepMark(window, 0, 0).isEmpty()) << "its first step is marked";
    EXPECT_TRUE(window.current_text().startsWith("1   Welcome <i>all</i>"))
        << window.current_text().toStdString();
    EXPECT_EQ(window.tone(), CueWindow::Tone::kRunning);
    // GO again while the cue runs is refused, and says why.
    window.PressGo();
    EXPECT_EQ(window.tone(), CueWindow::Tone::kRefused);
    EXPECT_TRUE(window.status().contains("a cue is running")) << window.status().toStdString();

    RunCue();
    // The steps in the file's order: {"pvw": "2"} went out as "81 02" and {"pgm": "3"} as "80 03".
    // The GO refused in between added no frame.
    EXPECT_EQ(KeyFramesSince(mark), (Frames{"81 02", "80 03"}));
    EXPECT_EQ(DeviceA().state().pgmCh, 3);
    // Ready again and not finished, because the second cue still waits for its GO.
    EXPECT_EQ(hub->intake().cues().state().phase, Phase::kReady);
    EXPECT_EQ(CueMark(window, 0), "ENDED");
    EXPECT_EQ(CueMark(window, 1), "NEXT");
    EXPECT_TRUE(Bold(window, 1));
    EXPECT_EQ(window.next_text(), "2   Sermon");
    EXPECT_NE(window.tone(), CueWindow::Tone::kStopped);
}

TEST_F(CueWindowTest, TheGoKeyNamedInTheTooltipWorksFromThePanelTheMainWindowAndTheCueWindow) {
    // Nothing loaded: the key sends nothing.
    std::size_t mark = Mark();
    // The key is written out here because no cue window exists yet whose tooltip could name it.
    QTest::keyClick(panel()->GetDlgItem(IDC_BTN_SYNCHORN), Qt::Key_G);
    EXPECT_EQ(KeyFramesSince(mark), Frames{});
    EXPECT_EQ(hub->cue_window(), nullptr) << "nothing happened, not even the window";

    CueWindow& window = LoadedWindow();
    const QString tooltip = window.findChild<QPushButton*>("go")->toolTip();
    // Takes the one character between the brackets, so "GO (G)" gives "G". The loop below then
    // presses the key the operator is told of, whatever it is.
    const QRegularExpressionMatch named = QRegularExpression("^GO \\((.)\\)$").match(tooltip);
    ASSERT_TRUE(named.hasMatch()) << tooltip.toStdString();
    // Qt's key codes for A to Z equal the capital letters' character codes, so the letter can be
    // cast as it stands; a small letter in the tooltip would give no such key.
    const auto key = static_cast<Qt::Key>(named.captured(1).at(0).unicode());
    QWidget* const targets[] = {panel()->GetDlgItem(IDC_BTN_SYNCHORN),
                                hub->GetDlgItem(IDC_COMBO_DEVICE), &window};
    for (QWidget* target : targets) {
        SCOPED_TRACE(target->objectName().toStdString());
        // Each pass starts alike: the switcher is put back to its first sources, and loading the
        // file again makes the first cue the next one after the pass before has run it.
        DeviceA().SetState(Sources(1, 1));
        window.OpenFile(WriteFile("sunday.json", kTwoCues));
        // The key goes to the window in front, as typing does.
        QWidget* front = target->window();
        front->activateWindow();
        // A window becomes active only once the event for it has arrived, so the key must wait for
        // that.
        ASSERT_TRUE(QTest::qWaitFor([front] { return QApplication::activeWindow() == front; }));
        mark = Mark();
        QTest::keyClick(target, key);
        EXPECT_EQ(hub->intake().cues().state().phase, Phase::kRunning);
        RunCue();
        EXPECT_EQ(KeyFramesSince(mark), (Frames{"81 02", "80 03"}));
        EXPECT_EQ(CueMark(window, 1), "NEXT");
    }
    // The device list kept its choice: the key went to the cues.
    EXPECT_EQ(hub->device_list()->currentIndex(), 0);
}

TEST_F(CueWindowTest, ARefusedFileIsToldWithItsLineAndTheListLoadedStays) {
    const std::string refused[] = {
        // A value its key does not take, on line 3.
        "{\"version\": 1, \"name\": \"Bad\", \"cues\": [\n"
        "  {\"name\": \"One\", \"steps\": [\n"
        "    {\"pgm\": \"7\"}]}]}\n",
        "{\"version\": 9, \"name\": \"Later\", \"cues\": []}\n",
        "not a cue list\n",
    };
    // Loaded once, outside the loop: each refused file must leave this same list in place for the
    // one after it.
    CueWindow& window = LoadedWindow();
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        // The expected reason comes from reading the same text directly, so the test need not
        // repeat the wording or the line number. It also proves that the text is refused at all.
        const auto read = cue::ReadCueList(text);
        ASSERT_TRUE(std::holds_alternative<cue::CueError>(read));
        const std::string why = cue::Describe(std::get<cue::CueError>(read));
        const std::size_t mark = Mark();
        window.OpenFile(WriteFile("bad.json", text));
        EXPECT_TRUE(window.status().contains(QString::fromStdString(why)))
            << window.status().toStdString() << " / " << why;
        EXPECT_TRUE(window.status().contains("bad.json")) << window.status().toStdString();
        EXPECT_EQ(window.tone(), CueWindow::Tone::kRefused);
        // Every datagram counts here, reads included, so loading a refused file must not cause any
        // traffic.
        EXPECT_TRUE(SentSince(mark).empty());
        EXPECT_EQ(hub->intake().cues().state().list, "Sunday <b>service</b>");
        EXPECT_EQ(window.cues().topLevelItemCount(), 2);
    }
}

TEST_F(CueWindowTest, AStepNotConfirmedStopsTheListAndTheWindowSaysWhereAndWhy) {
    CueWindow& window = LoadedWindow();
    // The first PGM frame is lost: no read shows the cue's second step done.
    switchers.loses_request = [](const net::FakeSystem::SentDatagram& sent) {
        // True for each PGM request while this is set, not just one, so a take that is sent again
        // is lost as well and the step stays unconfirmed.
        return sent.bytes[devlink::kCodeOffset] == devlink::CMD_PGM;
    };
    window.PressGo();
    // Kept from the running cue to compare with the colour after the stop; the test asks only that
    // the two differ, not for a certain colour.
    const QColor running =
        window.findChild<QLabel*>("status")->palette().color(QPalette::WindowText);
    RunCue();
    switchers.loses_request = nullptr;

    const cue::ShowState& state = hub->intake().cues().state();
    ASSERT_EQ(state.phase, Phase::kStopped);
    ASSERT_FALSE(state.reason.empty());
    // The status is exactly the reason held in the cue state, with nothing put before or after it.
    EXPECT_EQ(window.status(), QString::fromStdString(state.reason));
    EXPECT_EQ(window.tone(), CueWindow::Tone::kStopped);
    EXPECT_NE(window.findChild<QLabel*>("status")->palette().color(QPalette::WindowText), running);
    EXPECT_EQ(CueMark(window, 0), "STOPPED");
    EXPECT_FALSE(StepMark(window, 0, 1).isEmpty()) << "the step it stopped at is marked";
    // Step 0, the PVW, was confirmed and has lost its mark, so the one left on step 1 shows where
    // the list stopped.
    EXPECT_TRUE(StepMark(window, 0, 0).isEmpty());
}

TEST_F(CueWindowTest, TheAsRunEntryTellsWhenThereIsNoLogToday) {
    ChooseOnMenu("As-run log (today)...");
    ASSERT_NE(hub->as_run_viewer(), nullptr);
    EXPECT_TRUE(hub->as_run_viewer()->isVisible());
    EXPECT_TRUE(hub->as_run_viewer()->note().startsWith("no as-run log today"))
        << hub->as_run_viewer()->note().toStdString();
    // The data folder is new and empty, so the viewer still opens, with a note in place of rows.
    EXPECT_EQ(hub->as_run_viewer()->table().rowCount(), 0);
}

class AsRunViewerTest : public ::testing::Test {
  protected:
    // The viewer's "now": 4 January 2027, 10:41:07.123. Line takes its times from this too,
    // changing only the day and the second.
    static constexpr asrun::AsRunTime kToday{2027, 1, 4, 10, 41, 7, 123, 60};

    void SetUp() override {
        ASSERT_TRUE(data_.isValid());
        // create_directories returns true only if it made something, so this also proves that the
        // folder was not there before.
        ASSERT_TRUE(std::filesystem::create_directories(Folder()));
    }
    std::filesystem::path Folder() const {
        return asrun::AsRunFolder(std::filesystem::path(data_.path().toStdWString()));
    }
    std::filesystem::path DayFile(int day) const {
        return asrun::DayFile(Folder(), {2027, 1, day});
    }
    // Line number i of the day, by "cue:c/i"; every seventh unconfirmed.
    static std::string Line(int day, int i) {
        asrun::AsRunTime time = kToday;
        time.day = day;
        time.second = i % 60;
        return asrun::LineText({asrun::TimeText(time), "SIM1", "pgm", std::to_string(i % 4 + 1),
                                "cue:c/" + std::to_string(i), i % 7 != 0, ""});
    }
    QString Cell(int row, int column) const { return viewer_.table().item(row, column)->text(); }

    QTemporaryDir data_;
    // Declared after data_, whose path it is built from, and destroyed before that folder is
    // removed. The function in place of a clock keeps "today" on the day the files are written
    // for.
    AsRunViewer viewer_{nullptr, std::filesystem::path(data_.path().toStdWString()),
                        [] { return kToday; }};
};

TEST_F(AsRunViewerTest, ShowsTheLastLinesOfTodayReadAfreshEachTimeItOpens) {
    // A line from the day before, which must not turn up in the table.
    std::ofstream(DayFile(3)) << Line(3, 1);
    {
        // The block closes the file, so that all its lines are on disk before the viewer reads it.
        std::ofstream today(DayFile(4), std::ios::binary);
        for (int i = 0; i < 5003; ++i) {
            today << Line(4, i);
            // Placed among the lines that are shown: it is counted in the note but takes no row.
            if (i == 2500) today << "{\"not\": \"a line\"}\n";
        }
    }
    viewer_.Open();
    const std::size_t shown = AsRunViewer::kShownLines;
    ASSERT_EQ(viewer_.table().rowCount(), static_cast<int>(shown));
    EXPECT_EQ(Cell(0, 3), "cue:c/3");
    const int last = static_cast<int>(shown) - 1;
    EXPECT_EQ(Cell(last, 3), "cue:c/5002");
    EXPECT_EQ(Cell(last, 0), "10:41:22.123");
    EXPECT_EQ(Cell(last, 1), "pgm");
    EXPECT_EQ(Cell(last, 2), "3");
    EXPECT_EQ(Cell(last, 4), "yes");
    EXPECT_EQ(Cell(last - 4, 4), "NO");  // line 4998
    EXPECT_TRUE(viewer_.note().contains("lines that are no as-run line: 1"))
        << viewer_.note().toStdString();

    std::ofstream(DayFile(4), std::ios::binary | std::ios::app) << Line(4, 5003);
    // The window is already filled; opening it again must read the file anew. One line more at the
    // end pushes one out at the top, so the first row moves from 3 to 4.
    viewer_.Open();
    EXPECT_EQ(Cell(last, 3), "cue:c/5003");
    EXPECT_EQ(Cell(0, 3), "cue:c/4");
}

TEST_F(AsRunViewerTest, TodaysFileAsALinkIsNotFollowed) {
    const std::filesystem::path elsewhere = Folder() / "elsewhere.jsonl";
    // A valid line, so that following the link would show one row and fail the check below.
    std::ofstream(elsewhere) << Line(4, 1);
    std::error_code error;
    // The overload with an error code does not throw, which lets the test skip where links cannot
    // be made.
    std::filesystem::create_symlink(elsewhere, DayFile(4), error);
    // Windows makes links only with a privilege.
    if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
    viewer_.Open();
    EXPECT_EQ(viewer_.table().rowCount(), 0);
    EXPECT_TRUE(viewer_.note().contains("not a plain file")) << viewer_.note().toStdString();
}

}  // namespace
}  // namespace vaz::windows_test
