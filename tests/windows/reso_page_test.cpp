// The output resolution page: formats by their code, the start-up selection
// from outputReso and the acknowledged change.
#include "reso_page.h"

#include <QAbstractButton>

#include "link/command_catalogue.h"
#include "window_fixture.h"

namespace vaz::windows_test {
namespace {

// The tests plant a code in the link's record with OutputReso(), put a page up with ShowResoList()
// and judge it by its list, its frames and what it leaves in the record. Page and tests share that
// record, so the code must be set before the page goes up.
class ResoPageTest : public DeviceFixture {
  protected:
    // As the F1 key puts it up, afresh.
    QComboBox* ShowResoList() {
        // Another page goes up first, so a second call in one test leaves the earlier list behind.
        Panel()->ShowPage(VA_ZERIDIVE_6284::kPlaceholderPage);
        Panel()->GetDlgItemAs<QAbstractButton>(IDC_BTN_F1)->click();
        auto* page = ShownPage<Class_switcher_reso>();
        return page ? page->GetDlgItemAs<QComboBox>(IDC_COMBO_RESO) : nullptr;
    }
    std::uint8_t& OutputReso() {
        return devlink::LinkTestAccess::State(Link()).m_switcher_all_data.outputReso;
    }
};

TEST_F(ResoPageTest, StartsOnTheFormatOfTheRecordsCode) {
    struct Case {
        std::uint8_t outputReso;
        int entry;
        const char* text;
    };
    // Codes and entries run in different orders: code 13 is entry 5, code 5 is entry 6. Code 2
    // comes right after code 1, so a selection merely left over would show entry 3 and not 0.
    const Case cases[] = {
        {13, 5, "1080p25"}, {7, 0, "1080p60"}, {11, 1, "1080p50"},
        {5, 6, "1080p24"},  {1, 3, "1080i50"}, {2, 0, "1080p60"},  // no format has code 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" from ") + std::to_string(c.outputReso));
        OutputReso() = c.outputReso;
        const std::size_t mark = Mark();

        QComboBox* list = ShowResoList();

        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->currentIndex(), c.entry);
        EXPECT_EQ(list->currentText(), c.text);
        EXPECT_TRUE(SentSince(mark).empty());
    }
    QComboBox* list = ShowResoList();
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    EXPECT_EQ(items, QStringList({"1080p60", "1080p50", "1080i60", "1080i50", "1080p30", "1080p25",
                                  "1080p24"}));
}

TEST_F(ResoPageTest, ChoiceSendsTheCodeAndKeepsWhatTheSwitcherAnswers) {
    struct Case {
        const char* name;
        int entry;
        std::uint8_t payload;
        std::uint8_t status;
        std::uint8_t answer;
        const char* verdict;
        int entryShownNext;  // on the next page put up
    };
    // In the second case 0x03 is sent and 0x07 comes back, so the record holds 7 and the next page
    // starts on entry 0. The refusal changes the verdict, but the record still takes the code in
    // the answer.
    const Case cases[] = {
        {"1080i50", 3, 0x01, 0, 0x01, "send ok \n", 3},
        {"1080p30 answered with 1080p60", 4, 0x03, 0, 0x07, "send ok \n", 0},
        {"1080p25 refused", 5, 0x0D, 2, 0x0D, "send error \n", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 0x0B is none of the answers in the table, so a record that was not written is noticed.
        OutputReso() = 0x0B;
        QComboBox* list = ShowResoList();
        AnswerAcks(devlink::CMD_OUTPUT_RESO, c.status, c.answer);
        trace.Clear();
        const std::size_t mark = Mark();

        ChooseEntry(list, c.entry);

        const auto sent = SentSince(mark);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].to, kDeviceA);
        ASSERT_EQ(sent[0].bytes.size(), 21u);
        EXPECT_EQ(sent[0].bytes[16], devlink::CMD_OUTPUT_RESO);
        EXPECT_EQ(sent[0].bytes[17], c.payload);
        EXPECT_EQ(OutputReso(), c.answer);
        EXPECT_EQ(trace.lines(), (std::vector<std::string>{
                                     c.verdict, "RESO = " + std::to_string(c.answer) + " \n"}));
        EXPECT_EQ(ShowResoList()->currentIndex(), c.entryShownNext);
    }
}

TEST_F(ResoPageTest, UnansweredChoiceKeepsTheRecordAndTheUsersChoice) {
    OutputReso() = 0x0B;
    QComboBox* list = ShowResoList();
    StopAnswering(devlink::CMD_OUTPUT_RESO);
    trace.Clear();

    ChooseEntry(list, 6);

    // With no answer there is no code to take over, so record and list part: 0x0B stays, entry 6
    // stays chosen.
    EXPECT_EQ(OutputReso(), 0x0B);
    EXPECT_EQ(trace.Count("wait time over \n"), 1);
    EXPECT_EQ(list->currentText(), "1080p24");
}

}  // namespace
}  // namespace vaz::windows_test
