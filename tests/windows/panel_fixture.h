// The panel as an operator drives it: keys clicked, timers ticked by hand,
// lamps read as the bitmap each key shows, requests read back as hex.
#pragma once

#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "panel_model/key_images.h"
#include "pip_page.h"
#include "placeholder_pages.h"
#include "reso_page.h"
#include "window_fixture.h"

namespace vaz::windows_test {

// A switcher state with these sources on program and preview, all else zero.
devlink::SwitcherAllData Sources(std::uint8_t pgm, std::uint8_t pvw);

class PanelTest : public HubFixture {
  protected:
    // Presses SCANNING, whoever answers.
    void Scan();
    // Chooses entry index of the device list.
    void Choose(int index);
    // Device A's panel, opened on this state; requests are counted from here.
    VA_ZERIDIVE_6284* OpenPanel(const devlink::SwitcherAllData& state);

    VA_ZERIDIVE_6284* panel() const { return Panel(); }
    // Resource number of the bitmap a panel key shows.
    int Image(int controlId) { return hub->key_buttons().KeyButton(controlId).GetBitmapId(); }
    void Click(int controlId);
    void Tick(int timerId, int times = 1);
    // From byte 16 up to the checksum, of every request since the mark.
    std::vector<std::string> RequestsSinceMark() const;
    void MarkRequests() { mark_ = Mark(); }

  private:
    std::size_t mark_ = 0;
};

}  // namespace vaz::windows_test
