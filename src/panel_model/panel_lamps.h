// The lamp rules of the panel's keys: each group lights one key and unlights
// the one lit before, on the plain panel state. What a key shows goes to a
// sink, the key buttons in the program and a recorder in tests.
#pragma once

#include <cstdint>

#include "panel_state.h"

class KeyLampSink {
  public:
    virtual ~KeyLampSink() = default;
    // Gives a panel key the bitmap with this resource number.
    virtual void ShowKeyImage(int controlId, int bitmapId) = 0;
};

class PanelLamps {
  public:
    PanelLamps(PanelState& state, KeyLampSink& keys) : state_(state), keys_(keys) {}

    void SetPgmLamp(std::uint8_t code);
    void SetPvwLamp(std::uint8_t code);
    void SetAutoLamp(std::uint8_t on);
    // The preview source goes to program and the program source to preview.
    void SwitchPvmPgm();
    void SetRateLamp(std::uint8_t rate);
    void SetTransLamp(std::uint8_t type);
    void SetWipeLamp(std::uint8_t k);
    void SetFtbKey(KeyState s);
    void SetPipKey(KeyState s);
    void SetStillKey(KeyState s);
    void SetAudioLamp(AudioLamp mode);
    void UnlightWipeKeys();
    // Shows a key lit (green, or red for a key that only lights red) or unlit.
    void LightKey(int controlId, bool lit);

    PanelState& state() { return state_; }

  private:
    // An effect key lights only for its own on value.
    void SetEffectKey(KeyState& key, KeyState on, int controlId, KeyState s);

    PanelState& state_;
    KeyLampSink& keys_;
};
