// The PIP page: lists and sliders filled from the state record, choices and
// slider releases sent with the acknowledged exchange, the size limiting the
// positions, Enter and Esc kept inside the page.
#include "pip_page.h"

#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <array>

#include "link/command_catalogue.h"
#include "window_fixture.h"

namespace vaz::windows_test {
namespace {

using devlink::SwitcherAllData;

// Sets up the switcher's state record, shows the PIP page on it and watches what the page
// displays, sends and stores. The record has to be filled before ShowPip, because the page reads
// it when it is shown; the fake's answer has to be arranged before the choice or release that asks
// for it. A choice or a slider release is one exchange, and what comes back in the answer goes
// into the record, while the page keeps what the user picked. Dragging stays within the page. The
// order of the lists here is also that of the expected texts in the first test.
constexpr std::array<int, 4> kLists = {IDC_COMBO_PIP_BOR_EN, IDC_COMBO_PIP_BOR_WIDTH,
                                       IDC_COMBO_PIP_BOR_COLOR, IDC_COMBO_PIP_SIZE};

// Splits a position into the high and low byte the record keeps: 1200 is 0x04B0, so 04 and B0.
// Values must fit into 16 bits, as higher bits would be lost.
void SetPosition(SwitcherAllData& state, int x, int y) {
    state.PIP_Rect_X_H = static_cast<std::uint8_t>(x >> 8);
    state.PIP_Rect_X_L = static_cast<std::uint8_t>(x & 0xFF);
    state.PIP_Rect_Y_H = static_cast<std::uint8_t>(y >> 8);
    state.PIP_Rect_Y_L = static_cast<std::uint8_t>(y & 0xFF);
}

QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

class PipPageTest : public DeviceFixture {
  protected:
    // Called again after every change of the record, so the page starts from the new values and
    // not from those of the previous case.
    class_switcher_pip* ShowPip() {
        return ShowFreshPage<class_switcher_pip>(VA_ZERIDIVE_6284::kPipPage);
    }
    static QComboBox* List(const CDialog* page, int id) {
        return page->GetDlgItemAs<QComboBox>(id);
    }
    static QSlider* Slider(const CDialog* page, int id) { return page->GetDlgItemAs<QSlider>(id); }
    static QString Box(const CDialog* page, int id) { return page->GetDlgItemText(id); }
    // Gives write access to the link's own record, standing in for a read from the switcher.
    // Link().record() shows the same data from the reading side.
    SwitcherAllData& State() { return devlink::LinkTestAccess::State(Link()).m_switcher_all_data; }
};

TEST_F(PipPageTest, StartsFromTheStateRecordWithoutSending) {
    struct Case {
        const char* name;
        std::uint8_t enable, width, color, size;
        int x, y;
        std::array<const char*, 4> shown;  // edit texts of 1072-1075
        int maxX, maxY;                    // 0: the range the slider was created with
    };
    // The large and small rows stand exactly on their limits, 960/540 and 1440/810, which must
    // still be allowed. The last row has codes outside the lists: each list falls back to its
    // first text and the sliders get no new range, but the position boxes still show 50 and 60.
    const Case cases[] = {
        {"medium", 1, 5, 2, 1, 1200, 300, {"Enable", "5", "Blue", "medium"}, 1280, 720},
        {"large", 0, 7, 3, 2, 960, 540, {"Disable", "7", "Green", "large"}, 960, 540},
        {"small", 1, 2, 1, 0, 1440, 810, {"Enable", "2", "Red", "small"}, 1440, 810},
        {"values the lists lack", 4, 9, 8, 3, 50, 60, {"Disable", "2", "White", "small"}, 0, 0},
    };
    // Taken from a fresh QSlider, so the expectation follows Qt's default instead of repeating it
    // as a number.
    const int createdMax = QSlider().maximum();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        State().PIP_Bor_En = c.enable;
        State().PIP_Bor_Width = c.width;
        State().PIP_Bor_Color = c.color;
        State().PIP_Size = c.size;
        SetPosition(State(), c.x, c.y);
        trace.Clear();
        const std::size_t mark = Mark();

        class_switcher_pip* page = ShowPip();
        ASSERT_NE(page, nullptr);

        // Filling the lists and sliders must not pass for a user's choice and send something.
        EXPECT_TRUE(SentSince(mark).empty());
        EXPECT_EQ(Items(List(page, IDC_COMBO_PIP_BOR_EN)), QStringList({"Disable", "Enable"}));
        EXPECT_EQ(Items(List(page, IDC_COMBO_PIP_BOR_WIDTH)),
                  QStringList({"2", "3", "4", "5", "6", "7"}));
        EXPECT_EQ(Items(List(page, IDC_COMBO_PIP_BOR_COLOR)),
                  QStringList({"White", "Red", "Blue", "Green"}));
        EXPECT_EQ(Items(List(page, IDC_COMBO_PIP_SIZE)), QStringList({"small", "medium", "large"}));
        for (std::size_t i = 0; i < kLists.size(); ++i) {
            // The index stays at 0 while the edit text shows the record's value: with width 5 the
            // box reads "5", yet entry 0 is still the current one. Code that needs the stored
            // value must not take it from the index.
            EXPECT_EQ(List(page, kLists[i])->currentIndex(), 0);
            EXPECT_EQ(List(page, kLists[i])->currentText(), c.shown[i]);
        }
        EXPECT_EQ(Slider(page, IDC_SLIDER_PIP_X)->maximum(), c.maxX ? c.maxX : createdMax);
        EXPECT_EQ(Slider(page, IDC_SLIDER_PIP_Y)->maximum(), c.maxY ? c.maxY : createdMax);
        // Showing the page must leave the position in the record untouched, even if a slider
        // cannot reach it.
        EXPECT_EQ(devlink::PipX(Link().record()), c.x);
        EXPECT_EQ(devlink::PipY(Link().record()), c.y);
        EXPECT_EQ(Box(page, IDC_EDIT_PIP_X), QString::number(c.x));
        EXPECT_EQ(Box(page, IDC_EDIT_PIP_Y), QString::number(c.y));
        EXPECT_EQ(trace.Count("XPOS = " + std::to_string(c.x) + " \n"), 1);
        EXPECT_EQ(trace.Count("YPOS = " + std::to_string(c.y) + " \n"), 1);
        // The slider values are compared just for the rows in which the size sets a range.
        if (c.maxX != 0) {
            EXPECT_EQ(Slider(page, IDC_SLIDER_PIP_X)->value(), c.x);
            EXPECT_EQ(Slider(page, IDC_SLIDER_PIP_Y)->value(), c.y);
        }
    }
}

// The answer decides what is stored, not the request and not the status. A refused enable sends 1,
// gets status 1 with the value 0 and stores 0; blue answered as red sends 2 and stores 1.
TEST_F(PipPageTest, ListChoiceStoresWhatTheSwitcherAnswersWhateverItsStatus) {
    struct Case {
        const char* name;
        int list;
        // The entry and the payload differ where a list does not start at zero: the widths begin
        // at 2, so entry 4 sends 6.
        int entry;
        std::uint8_t code;
        std::uint8_t payload;
        std::uint8_t status;
        std::uint8_t answer;
        // A pointer to the member that the answer should reach, so one loop can prepare and check
        // different fields of the record.
        std::uint8_t SwitcherAllData::*field;
        const char* verdict;
    };
    const Case cases[] = {
        {"enable", IDC_COMBO_PIP_BOR_EN, 1, 0x9D, 1, 0, 1, &SwitcherAllData::PIP_Bor_En,
         "send ok \n"},
        {"enable refused", IDC_COMBO_PIP_BOR_EN, 1, 0x9D, 1, 1, 0, &SwitcherAllData::PIP_Bor_En,
         "send error \n"},
        {"width 6", IDC_COMBO_PIP_BOR_WIDTH, 4, 0x9F, 6, 0, 6, &SwitcherAllData::PIP_Bor_Width,
         "send ok \n"},
        {"green", IDC_COMBO_PIP_BOR_COLOR, 3, 0x9E, 3, 0, 3, &SwitcherAllData::PIP_Bor_Color,
         "send ok \n"},
        {"blue answered red", IDC_COMBO_PIP_BOR_COLOR, 2, 0x9E, 2, 0, 1,
         &SwitcherAllData::PIP_Bor_Color, "send ok \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the page is shown, so a field that nobody stores into cannot pass by
        // accident.
        State().*c.field = 0xEE;  // neither an entry's value nor any answer
        class_switcher_pip* page = ShowPip();
        AnswerAcks(c.code, c.status, c.answer);
        trace.Clear();
        const std::size_t mark = Mark();

        ChooseEntry(List(page, c.list), c.entry);

        const auto sent = SentSince(mark);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].to, kDeviceA);
        // 16 bytes, the code, one byte of payload and a checksum of 3 make 21. The size is
        // asserted before the bytes are read by index.
        ASSERT_EQ(sent[0].bytes.size(), 21u);
        EXPECT_EQ(sent[0].bytes[16], c.code);
        EXPECT_EQ(sent[0].bytes[17], c.payload);
        EXPECT_EQ(State().*c.field, c.answer);
        // The verdict comes from the status and the number from the answer, in this order, with no
        // other line between or after them.
        EXPECT_EQ(trace.lines(),
                  (std::vector<std::string>{c.verdict, std::to_string(c.answer) + " \n"}));
        // The list keeps the user's entry even when the switcher answered something else, so page
        // and record may differ here.
        EXPECT_EQ(List(page, c.list)->currentIndex(), c.entry);
    }
}

TEST_F(PipPageTest, UnansweredChoiceKeepsTheRecordAndTheUsersChoice) {
    State().PIP_Bor_Color = 3;
    class_switcher_pip* page = ShowPip();
    // With no answer to come, the choice below runs through the whole wait before it returns.
    StopAnswering(devlink::CMD_PIP_BOR_COLOR);
    trace.Clear();

    ChooseEntry(List(page, IDC_COMBO_PIP_BOR_COLOR), 1);

    // A timeout stores nothing, so the old colour 3 stays in the record while the page shows the
    // new choice. There is no step back to the old entry.
    EXPECT_EQ(State().PIP_Bor_Color, 3);
    EXPECT_EQ(trace.Count("wait time over \n"), 1);
    EXPECT_EQ(List(page, IDC_COMBO_PIP_BOR_COLOR)->currentText(), "Red");
    // The exchange must close its socket on the timeout path too, or each unanswered choice would
    // leave one open.
    EXPECT_EQ(fake.open_socket_count(), 0u);
}

TEST_F(PipPageTest, SizeChangeLimitsPositionsAndSendsOnlyTheSize) {
    State().PIP_Size = 1;
    // 1200/700 lies within the medium limits of 1280/720 and beyond the large ones, so the steps
    // can show both keeping and limiting.
    SetPosition(State(), 1200, 700);
    class_switcher_pip* page = ShowPip();
    EchoAcks(devlink::CMD_PIP_SIZE);
    struct Step {
        const char* name;
        int entry;
        int maxX, maxY;
        int x, y;  // positions the sliders show afterwards
    };
    // The steps share one page and build on each other. Large pulls 1200/700 down to 960/540;
    // medium then raises the limits again, but the earlier position does not come back.
    const Step steps[] = {
        {"small keeps both", 0, 1440, 810, 1200, 700},
        {"large limits both", 2, 960, 540, 960, 540},
        {"medium keeps the limited ones", 1, 1280, 720, 960, 540},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const std::size_t mark = Mark();

        ChooseEntry(List(page, IDC_COMBO_PIP_SIZE), s.entry);

        const auto sent = SentSince(mark);
        // One frame means that the sliders, though moved by their new limits, did not send a
        // position of their own.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].bytes[16], devlink::CMD_PIP_SIZE);
        EXPECT_EQ(sent[0].bytes[17], s.entry);
        EXPECT_EQ(State().PIP_Size, s.entry);
        EXPECT_EQ(Slider(page, IDC_SLIDER_PIP_X)->maximum(), s.maxX);
        EXPECT_EQ(Slider(page, IDC_SLIDER_PIP_Y)->maximum(), s.maxY);
        EXPECT_EQ(Slider(page, IDC_SLIDER_PIP_X)->value(), s.x);
        EXPECT_EQ(Slider(page, IDC_SLIDER_PIP_Y)->value(), s.y);
        EXPECT_EQ(Box(page, IDC_EDIT_PIP_X), QString::number(s.x));
        EXPECT_EQ(Box(page, IDC_EDIT_PIP_Y), QString::number(s.y));
        // The switcher's position stays as it was until a slider is released.
        EXPECT_EQ(devlink::PipX(Link().record()), 1200);
        EXPECT_EQ(devlink::PipY(Link().record()), 700);
    }
}

// A position travels low byte first: 300 is 0x012C and goes out as 2C 01. In the second case 1440
// is sent as A0 05, but the answer 80 02 is 0x0280, so 640 is stored and traced.
TEST_F(PipPageTest, ReleasingASliderSendsItsPositionAndStoresTheAnswer) {
    struct Case {
        const char* name;
        std::uint8_t size;
        int slider;
        int position;
        std::uint8_t code;
        std::array<std::uint8_t, 2> payload;
        std::array<std::uint8_t, 2> answer;
        // The function that puts the two stored bytes of the tested axis back together.
        std::uint16_t (*composed)(const SwitcherAllData&);
        int expected;
        // The two answer bytes are traced in hex without leading zeros, low byte first, and the
        // composed position follows in decimal.
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"vertical at 300",
         1,
         IDC_SLIDER_PIP_Y,
         300,
         0xA1,
         {0x2C, 0x01},
         {0x2C, 0x01},
         &devlink::PipY,
         300,
         {"send ok \n", "2c \n", "1 \n", "YPOS = 300 \n"}},
        {"horizontal at 1440",
         0,
         IDC_SLIDER_PIP_X,
         1440,
         0xA0,
         {0xA0, 0x05},
         {0x80, 0x02},
         &devlink::PipX,
         640,
         {"send ok \n", "80 \n", "2 \n", "XPOS = 640 \n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The size must allow the position: 1440 is reachable in the small size alone, and a lower
        // limit would cut the drag short.
        State().PIP_Size = c.size;
        // Starts at zero, so a position found in the record afterwards has come from the answer.
        SetPosition(State(), 0, 0);
        class_switcher_pip* page = ShowPip();
        AnswerAcks(c.code, 0, c.answer[0], c.answer[1]);
        QSlider* slider = Slider(page, c.slider);
        slider->setValue(c.position);  // dragged there
        // Cleared after the drag, so the expected lines are those of the release.
        trace.Clear();
        const std::size_t mark = Mark();

        QTest::mouseRelease(slider, Qt::LeftButton, {}, slider->rect().center());

        const auto sent = SentSince(mark);
        ASSERT_EQ(sent.size(), 1u);
        // Two bytes of payload make the frame one longer than that of a list choice.
        ASSERT_EQ(sent[0].bytes.size(), 22u);
        EXPECT_EQ(sent[0].bytes[16], c.code);
        EXPECT_EQ(sent[0].bytes[17], c.payload[0]);
        EXPECT_EQ(sent[0].bytes[18], c.payload[1]);
        EXPECT_EQ(c.composed(State()), c.expected);
        EXPECT_EQ(trace.lines(), c.lines);
    }
}

TEST_F(PipPageTest, DraggingOnlyFollowsInTheValueBoxAndOtherReleasesSendNothing) {
    // The small size allows 1440/810, so 700 and 400 are not limited.
    State().PIP_Size = 0;
    class_switcher_pip* page = ShowPip();
    // Both answers are ready, so a frame sent by mistake would complete normally and show up in
    // the count below.
    EchoAcks(devlink::CMD_PIP_X);
    EchoAcks(devlink::CMD_PIP_Y);
    const std::size_t mark = Mark();

    Slider(page, IDC_SLIDER_PIP_X)->setValue(700);
    Slider(page, IDC_SLIDER_PIP_Y)->setValue(400);
    // Releases the mouse over a value box and two labels: a release elsewhere on the page must not
    // be taken for one of a slider.
    for (const int id : {IDC_EDIT_PIP_X, IDC_STATIC_PIP_TITLE, IDC_STATIC_PIP_X}) {
        QTest::mouseClick(page->GetDlgItem(id), Qt::LeftButton);
    }

    EXPECT_TRUE(SentSince(mark).empty());
    EXPECT_EQ(Box(page, IDC_EDIT_PIP_X), "700");
    EXPECT_EQ(Box(page, IDC_EDIT_PIP_Y), "400");
}

// The page alone inside the main window, so that no panel could swallow the
// keys for it: Esc would otherwise end the main window.
TEST_F(PipPageTest, EnterAndEscapeStayInsideThePage) {
    State().PIP_Bor_En = 1;
    class_switcher_pip page(hub->page_context());
    // Created directly in the main window, without ShowPip, which would put a panel around it.
    ASSERT_TRUE(page.Create(hub.get()));
    // The lists are editable, so the keyboard goes to the line edit inside the combo box, which is
    // where the user's keys would arrive.
    QLineEdit* field = List(&page, IDC_COMBO_PIP_BOR_EN)->lineEdit();
    trace.Clear();
    const std::size_t mark = Mark();

    // Qt has separate codes for Return and for Enter on the keypad, and the page has to catch
    // both.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Enter}) {
        QTest::keyClick(field, key);
    }

    EXPECT_EQ(trace.lines(), std::vector<std::string>(3, " mian  esc  \n"));
    EXPECT_TRUE(SentSince(mark).empty());
    EXPECT_TRUE(hub->isVisible());
    // The text "Enable" belongs to entry 1 while the index is 0. An Enter that reached the combo
    // box could select the matching entry, so the unchanged index shows that the page kept the key
    // to itself.
    EXPECT_EQ(field->text(), "Enable");
    EXPECT_EQ(List(&page, IDC_COMBO_PIP_BOR_EN)->currentIndex(), 0);
}

}  // namespace
}  // namespace vaz::windows_test
