// The state mirror's rules: what the switcher's state record makes the panel
// show. Lamps and key states change on the plain panel state; everything else
// the panel shows goes through MirrorTarget.
#pragma once

#include <cstdint>

#include "link/device_link.h"
#include "panel_lamps.h"

class MirrorTarget {
  public:
    virtual ~MirrorTarget() = default;
    // The audio mixer's channel lists and volume 2 (volume 1 stays usable).
    virtual void EnableMixerControls(bool enable) = 0;
    // Channel 1 or 2: the text of the source with this code in its list.
    virtual void ShowChannel(int channel, std::uint8_t code) = 0;
    // Channel 1 or 2: the volume's label and slider.
    virtual void ShowVolume(int channel, std::uint8_t volume) = 0;
    virtual void StartFtbBlink() = 0;
    virtual void StopFtbBlink() = 0;
    virtual void ShowPage(PageKind kind) = 0;
};

// Shows the state record on every lamp and control, and traces its PIP
// position.
void MirrorSwitcherState(const devlink::SwitcherAllData& state, PanelLamps& lamps,
                         MirrorTarget& target);
