// A real main window on the fake network, with simulated switchers that
// answer the search and the state read, the message boxes recorded and the
// trace captured. Panel tests open a panel by a search, as an operator does.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <memory>

#include "key_images.h"
#include "link_harness.h"
#include "main_window.h"
#include "message_box.h"
#include "panel.h"
#include "pip_page.h"
#include "placeholder_pages.h"
#include "reso_page.h"

namespace panel_test {

struct FakeSwitcher {
    std::string name;
    net::Endpoint address;
    std::uint8_t devType = 0x42;
    std::uint8_t devVariant = 0x21;
    devlink::SwitcherAllData state;
    bool answers_state = true;
};

class PanelTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs SCANNING against the switchers; the first one's panel opens.
    void Scan();
    // Chooses list entry index as the operator does.
    void Choose(int index);
    // A panel for one switcher in this state.
    VA_ZERIDIVE_6284* OpenPanel(const devlink::SwitcherAllData& state);

    VA_ZERIDIVE_6284* panel() const { return hub->m_p_mian_show_dlg; }
    // Resource number of the bitmap a panel key shows.
    int Image(int controlId) { return hub->KeyButton(controlId).GetBitmapId(); }
    void Click(int controlId);
    void Tick(int timerId, int times = 1);
    // Bytes 16 up to the checksum of every request sent after the mark.
    std::vector<std::string> RequestsSinceMark() const;
    void Mark() { mark_ = system.sent().size(); }

    net::FakeSystem system;
    testing_support::TraceCapture trace;
    std::vector<MessageBoxRequest> boxes;
    std::vector<FakeSwitcher> switchers;
    std::unique_ptr<CVA_ZERIDIVEDlg> hub;

  private:
    MessageBoxHandler previous_boxes_;
    std::size_t mark_ = 0;
};

}  // namespace panel_test
