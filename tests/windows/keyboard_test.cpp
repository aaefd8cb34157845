// The panel's keyboard: each shortcut works the key it names through the
// key's own handler, from anywhere in the main window, and never from a text
// field, an open list or another window.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "panel_fixture.h"
#include "panel_model/keyboard_shortcuts.h"
#include "setip_page.h"

namespace vaz::windows_test {
namespace {

using Requests = std::vector<std::string>;

// The widget a key is sent to stands for the place that has the focus, so a test picks where the
// user is typing by picking the target.
class KeyboardTest : public PanelTest {
  protected:
    void Type(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(target, key, modifiers);
    }
    QWidget* PanelKey(int controlId) { return panel()->GetDlgItem(controlId); }
};

// The request is the command byte and, where there is one, its argument in hex. For example, "80
// 03" puts source 3 on program, and the BAR keys send 09 although their digit is 5.
struct ShortcutCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* request;
    int lit;  // the key lit afterwards, 0 for none
    int bitmap;
};

TEST_F(KeyboardTest, EachShortcutSendsTheFrameOfItsKeyFromPanelOrMainWindow) {
    const ShortcutCase cases[] = {
        {Qt::Key_1, {}, "81 01", IDC_BTN_PVW1, IDB_PVW1_GREEN},
        {Qt::Key_4, {}, "81 04", IDC_BTN_PVW4, IDB_PVW4_GREEN},
        {Qt::Key_5, {}, "81 09", IDC_BTN_PVW_BAR, IDB_PVW_BAR_GREEN},
        {Qt::Key_3, Qt::ControlModifier, "80 03", IDC_BTN_PGM3, IDB_PGM1_RED + 2},
        {Qt::Key_5, Qt::ControlModifier, "80 09", IDC_BTN_PGM_BAR, IDB_PGM_BAR_RED},
        {Qt::Key_C, {}, "83", IDC_BTN_PGM2, IDB_PGM1_RED + 1},  // CUT swaps 1 and 2
        {Qt::Key_A, {}, "84", 0, 0},
        {Qt::Key_B, {}, "85", IDC_BTN_FTB, IDB_FTB_RED},
    };
    for (const bool from_main_window : {false, true}) {
        for (const ShortcutCase& c : cases) {
            SCOPED_TRACE(std::string(c.request) + (from_main_window ? " main window" : " panel"));
            // Every case starts again from program 1 and preview 2. Without this the swap made by
            // CUT or a lit FTB would leak into the next case.
            OpenPanel(Sources(1, 2));
            QWidget* focus =
                from_main_window ? hub->GetDlgItem(IDC_COMBO_DEVICE) : PanelKey(IDC_BTN_SYNCHORN);
            Type(focus, c.key, c.modifiers);
            // Compares the whole list, so a shortcut that sent its frame twice would fail as well
            // as one that sent nothing.
            EXPECT_EQ(RequestsSinceMark(), Requests{c.request});
            if (c.lit != 0) {
                EXPECT_EQ(Image(c.lit), c.bitmap);
            }
        }
    }
    // The device list kept its choice: the digits went to the panel.
    EXPECT_EQ(hub->device_list()->currentIndex(), 0);
}

// One tick leaves the AUTO still running when the second A arrives. The refusal shows twice: only
// one 84 goes out, and the trace has its line once.
TEST_F(KeyboardTest, ASecondAutoWhileOneRunsIsRefusedAsForTheMouse) {
    OpenPanel(Sources(1, 2));
    Type(PanelKey(IDC_BTN_CUT), Qt::Key_A);
    Tick(VA_ZERIDIVE_6284::kAutoTimer);
    Type(PanelKey(IDC_BTN_CUT), Qt::Key_A);
    EXPECT_EQ(RequestsSinceMark(), Requests{"84"});
    EXPECT_EQ(trace.Count(" is auto now ,return \n"), 1);
}

// A second CUT would swap the two sources back, so repeats that got through would make the result
// depend on how long the key was held.
TEST_F(KeyboardTest, AHeldKeyTakesOnce) {
    OpenPanel(Sources(1, 2));
    QWidget* target = PanelKey(IDC_BTN_SYNCHORN);
    Type(target, Qt::Key_C);
    for (int i = 0; i < 3; ++i) {
        // The last argument marks the event as an auto-repeat, which is what sets it apart from a
        // new press. The event can live on the stack because sendEvent() delivers it before
        // returning.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, "c", true);
        QApplication::sendEvent(target, &repeat);
    }
    EXPECT_EQ(RequestsSinceMark(), Requests{"83"});
}

// Keys are typed in three places and checked once at the end, so a single request from any of them
// fails the test.
TEST_F(KeyboardTest, TextFieldsListsAndOtherWindowsKeepTheirKeys) {
    OpenPanel(Sources(1, 2));
    // A text field of a page.
    auto* pip = ShowFreshPage<class_switcher_pip>(VA_ZERIDIVE_6284::kPipPage);
    ASSERT_NE(pip, nullptr);
    auto* field = pip->GetDlgItemAs<QLineEdit>(IDC_EDIT_PIP_X);
    field->setFocus();
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_C, Qt::Key_A}) Type(field, key);
    // An open list.
    auto* list = hub->GetDlgItemAs<QComboBox>(IDC_COMBO_DEVICE);
    // The key below goes to a panel key, where C would otherwise send a CUT. The open list is the
    // only thing that holds it back.
    list->showPopup();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    Type(PanelKey(IDC_BTN_SYNCHORN), Qt::Key_C);
    // Closed before going on, so that the next steps depend on the Configure window and not on the
    // open list.
    list->hidePopup();
    // The Configure window's address fields.
    QTest::mouseClick(hub->GetDlgItem(IDC_BTN_SET), Qt::LeftButton);
    ASSERT_NE(hub->setip_window(), nullptr);
    auto* address =
        dynamic_cast<CIPAddressCtrl*>(hub->setip_window()->GetDlgItem(IDC_IPADDRESS_DEVICE));
    ASSERT_NE(address, nullptr);
    QTest::keyClicks(address->Field(0), "12");
    Type(address->Field(1), Qt::Key_C);
    Type(address->Field(1), Qt::Key_5, Qt::ControlModifier);

    EXPECT_TRUE(RequestsSinceMark().empty());
    // Preview started on source 2, so a digit 1 that had slipped through from the field would have
    // turned this key green.
    EXPECT_EQ(Image(IDC_BTN_PVW1), IDB_SRC1);
}

// The loop compares each tooltip with the shared helper, which would not notice a change in the
// helper's own wording. The literal texts after it pin that down, and RATE1 stands for the keys
// without a shortcut.
TEST_F(KeyboardTest, EachShortcutKeyNamesItsShortcut) {
    OpenPanel({});
    for (const KeyboardShortcut& shortcut : kKeyboardShortcuts) {
        EXPECT_EQ(PanelKey(shortcut.controlId)->toolTip().toStdString(), ShortcutTooltip(shortcut));
    }
    EXPECT_EQ(PanelKey(IDC_BTN_CUT)->toolTip(), "CUT (C)");
    EXPECT_EQ(PanelKey(IDC_BTN_PGM_BAR)->toolTip(), "PGM BAR (Ctrl+5)");
    EXPECT_TRUE(PanelKey(IDC_BTN_RATE1)->toolTip().isEmpty());
}

}  // namespace
}  // namespace vaz::windows_test
