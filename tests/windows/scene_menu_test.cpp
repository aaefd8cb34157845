// The scenes on the window menu: their entries and keys, a recall that shows
// its changes and sets them once the operator agrees, and nothing sent when
// the operator cancels or the file is bad.
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "link/command_catalogue.h"
#include "power_on_record.h"
#include "recall_preview.h"
#include "window_fixture.h"

namespace vaz::windows_test {
namespace {

using test_support::PowerOn;

// A state that differs from the power-on record in program, preview and PIP size, among others, so
// that going from one to the other gives a recall something to change.
devlink::SwitcherAllData Sermon() {
    devlink::SwitcherAllData record;
    record.pgmCh = 2;
    record.pvwCh = 3;
    record.TransType = devlink::kTransTypeWipe;
    record.WipeType = 4;
    record.AudioType = devlink::kAudioTypeMix;
    record.AudioCh1 = 3;
    record.AudioVol1 = 80;
    record.PIP_State = 1;
    record.PIP_Size = 2;
    record.PIP_Bor_Width = 3;
    record.Rate = 1;
    record.outputReso = 0x07;
    return record;
}

class SceneMenuTest : public DeviceFixture {
  protected:
    void SetUp() override {
        // The recent scenes are kept in QSettings, which outlives a single test. They are removed
        // before the base set-up, so that files of an earlier test cannot take the first Shift
        // keys.
        QStandardPaths::setTestModeEnabled(true);
        QSettings().remove("scenes/recent");
        DeviceFixture::SetUp();
        DeviceA().SetState(PowerOn());
    }
    QString File(const char* name) const { return folder_.filePath(name); }
    // The entries of the window menu as it opens.
    QStringList MenuEntries(std::map<QString, bool>* enabled = nullptr) {
        QStringList entries;
        // sendEvent below does not return while the menu is open, so the reading is queued
        // beforehand and runs inside the menu's own event loop. Closing the menu at the end lets
        // sendEvent return with the entries filled in.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions()) {
                if (action->isSeparator()) continue;
                entries << action->text();
                if (enabled) (*enabled)[action->text()] = action->isEnabled();
            }
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(640, 20),
                                hub->mapToGlobal(QPoint(640, 20)));
        QApplication::sendEvent(hub.get(), &event);
        return entries;
    }
    // Answers the recall's preview when it opens: its text is kept, then
    // Recall or Cancel.
    // (The state read before it runs the event loop too: the timer looks
    // until the box is there.)
    void AnswerPreview(bool recall, bool keep_air = false) {
        // RecallFile blocks while its preview is open, so the answer has to be set up before the
        // call. The timer repeats because its first ticks may come during the state read, when
        // there is no preview yet.
        auto* look = new QTimer(hub.get());
        QObject::connect(look, &QTimer::timeout, [look, this, recall, keep_air] {
            auto* preview = dynamic_cast<RecallPreview*>(QApplication::activeModalWidget());
            if (preview == nullptr) return;
            look->deleteLater();
            // Stopped before the box is answered, so that no further tick can answer it a second
            // time.
            look->stop();
            // The check box is set before the text is read, because the text depends on it: with
            // the air kept, program and preview are listed as left as they are.
            preview->findChild<QCheckBox*>("keepAir")->setChecked(keep_air);
            preview_text_ = preview->changes_text();
            if (recall) {
                preview->accept();
            } else {
                preview->reject();
            }
        });
        look->start(1);
    }
    // The session's turns until the recall has ended.
    void RunRecall() {
        // The limit of 500 turns lets a recall that does not finish fail in the checks that follow
        // instead of hanging the test run.
        for (int turn = 0; turn < 500 && hub->session().task_running(); ++turn) {
            hub->session().RunDue();
        }
        QCoreApplication::processEvents();
    }
    std::size_t ControlFramesSince(std::size_t mark) const {
        std::size_t count = 0;
        for (const auto& sent : SentSince(mark)) {
            // Adds 1 for every frame that is not a state read. The reads before and after a recall
            // thus do not count as settings sent.
            count += sent.bytes[devlink::kCodeOffset] != devlink::CMD_READ_STATE;
        }
        return count;
    }

    QTemporaryDir folder_;
    QString preview_text_;
};

TEST_F(SceneMenuTest, TheWindowMenuOffersScenesAndTheRecentOnesOnTheirKeys) {
    std::map<QString, bool> enabled;
    QStringList entries = MenuEntries(&enabled);
    for (const char* entry : {"Save scene...", "Recall scene...", "Restore last known settings"}) {
        EXPECT_TRUE(entries.contains(entry)) << entry;
        EXPECT_TRUE(enabled[entry]) << entry;
    }
    hub->scenes().SaveTo(File("sermon.json"));
    hub->scenes().SaveTo(File("break.json"));
    entries = MenuEntries();
    // The scene saved last comes first: break takes Shift+F1 and moves sermon to Shift+F2. Saving
    // is enough to enter the list, without a recall.
    EXPECT_TRUE(entries.contains("break\tShift+F1")) << entries.join(", ").toStdString();
    EXPECT_TRUE(entries.contains("sermon\tShift+F2")) << entries.join(", ").toStdString();
}

TEST_F(SceneMenuTest, ARecallShowsWhatItChangesAndSetsItOnceAgreed) {
    // SaveTo stores the state the switcher has at that moment, so the state must be set first.
    DeviceA().SetState(Sermon());
    hub->scenes().SaveTo(File("sermon.json"));
    ASSERT_TRUE(hub->scenes().result());
    EXPECT_EQ(*hub->scenes().result(), "Scene sermon saved");

    // Three settings are moved away from the saved scene, and the preview lists these from the
    // present value to the saved one. The other 16 make up the 19 that the result counts.
    devlink::SwitcherAllData changed = Sermon();
    changed.PIP_Size = 0;
    changed.AudioType = devlink::kAudioTypeAfv;
    changed.pgmCh = 4;
    DeviceA().SetState(changed);
    const std::size_t mark = Mark();
    AnswerPreview(true);
    hub->scenes().RecallFile(File("sermon.json"));
    EXPECT_EQ(
        preview_text_,
        "PIP size small → large\naudio AFV → MIX\nprogram 4 → 2\n16 settings already as saved");
    ASSERT_TRUE(hub->session().task_running());
    RunRecall();
    EXPECT_EQ(DeviceA().state(), Sermon());
    // Settings that already match are not sent: three differences, three control frames, even
    // though the result speaks of 19 set.
    EXPECT_EQ(ControlFramesSince(mark), 3u);
    // The panel shows what the recall's last read showed.
    EXPECT_EQ(Lamps().pgmLamp, 2);
    ASSERT_TRUE(hub->scenes().result());
    EXPECT_EQ(*hub->scenes().result(), "Scene: 19 of 19 set");
    EXPECT_FALSE(hub->scenes().recalling());
}

TEST_F(SceneMenuTest, ShiftF1AsksFirstAndCancelSendsNothing) {
    hub->scenes().SaveTo(File("sermon.json"));
    // The scene was saved from the power-on state, so changing the switcher now makes sure that
    // there are differences to preview and that sending nothing is due to the cancel.
    DeviceA().SetState(Sermon());
    const std::size_t mark = Mark();
    AnswerPreview(false);
    hub->activateWindow();
    // A shortcut is delivered to the active window, so the key press has to wait until the window
    // has become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(hub.get()));
    QTest::keyClick(hub.get(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_FALSE(preview_text_.isEmpty()) << "the preview was shown";
    EXPECT_FALSE(hub->session().task_running());
    EXPECT_EQ(ControlFramesSince(mark), 0u);
}

// The saved scene has program 1 and preview 2 while the switcher is at 2 and 3. With the air kept,
// the preview still names both differences but marks them as left alone; program stays 2, while
// the PIP size goes from 2 to the saved 0.
TEST_F(SceneMenuTest, KeepingTheAirLeavesProgramAsItIs) {
    hub->scenes().SaveTo(File("start.json"));
    DeviceA().SetState(Sermon());
    AnswerPreview(true, /*keep_air=*/true);
    hub->scenes().RecallFile(File("start.json"));
    RunRecall();
    EXPECT_TRUE(preview_text_.contains("left as they are: program 2 → 1, preview 3 → 2"))
        << preview_text_.toStdString();
    EXPECT_EQ(DeviceA().state().pgmCh, 2);
    EXPECT_EQ(DeviceA().state().PIP_Size, 0);
}

TEST_F(SceneMenuTest, ABadFileIsToldWithItsLineAndNothingIsSent) {
    {
        // The inner block closes the stream, which writes the text to disk before the recall reads
        // it. The faulty value stands on the third line, after the brace and the version, and that
        // is the line the message must name.
        std::ofstream bad(File("bad.json").toStdString());
        bad << "{\n  \"version\": 1,\n  \"pip-size\": \"huge\"\n}\n";
    }
    const std::size_t mark = Mark();
    hub->scenes().RecallFile(File("bad.json"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains("line 3: pip-size takes small, medium or large"))
        << boxes[0].text.toStdString();
    // Stricter than counting control frames: a file that cannot be read as a scene must not even
    // cause a state read.
    EXPECT_TRUE(SentSince(mark).empty());
}

}  // namespace
}  // namespace vaz::windows_test
