// What the panel does for each request, whoever made it: a key, a keyboard
// shortcut or show control. One route: the request's lamps, timers and page,
// then its frame. No Qt: the window behind it is a PanelView.
#pragma once

#include <cstdint>
#include <functional>

#include "link/operator_commands.h"
#include "link/switcher_state.h"
#include "panel_lamps.h"
#include "panel_state.h"

// The panel's timers.
enum class PanelTimer : int {
    kAuto = 1,           // AUTO's progress, every 5 ms
    kFtbBlink = 2,       // the FTB key blinks while black
    kFunctionFlash = 3,  // a function key's flash
};

// What the requests need from the window that shows the panel.
class PanelView {
  public:
    virtual ~PanelView() = default;
    // Whether there is a session to send with; without one, after the trace
    // line that says so, nothing is sent.
    virtual bool HasSession() = 0;
    // Sends at once; before_close runs between the send's pause and the
    // socket's close.
    virtual void Send(const devlink::OperatorRequest& request,
                      const std::function<void(int)>& before_close) = 0;
    // The switcher's state as our requests since the last read leave it.
    virtual devlink::SwitcherAllData Expected() = 0;
    virtual void StartTimer(PanelTimer timer, int period_ms) = 0;
    virtual void StopTimer(PanelTimer timer) = 0;
    virtual void ShowPage(PageKind kind) = 0;
    virtual void EnableMixerControls(bool enable) = 0;
    // The volume slider at this level, its label following.
    virtual void ShowVolumeLevel(int channel, std::uint8_t level) = 0;
};

class PanelRequests {
  public:
    static constexpr int kAutoPeriodMs = 5;
    static constexpr int kFtbBlinkMs = 500;
    static constexpr int kFunctionFlashMs = 5;

    PanelRequests(PanelState& state, PanelLamps& lamps, PanelView& view)
        : state_(state), lamps_(lamps), view_(view) {}

    // Carries out a request as the panel's key for it does; false for one
    // no key of the panel makes, which is then sent as it is.
    bool Submit(const devlink::OperatorRequest& request);

    // The keys that toggle: the request their press makes.
    devlink::OperatorRequest PipKeyRequest();
    // A function key (1-8): it flashes; F1 shows the output page, F2 and F3
    // send their request.
    void PressFunctionKey(int key);

    // The timers' turns.
    void OnAutoTick();
    void OnFtbBlinkTick();
    void OnFunctionFlashTick();

  private:
    void SendKey(const devlink::OperatorRequest& request,
                 const std::function<void(int)>& before_close = {});
    void Source(const devlink::OperatorRequest& request);
    void Cut(const devlink::OperatorRequest& request);
    void Auto(const devlink::OperatorRequest& request);
    void TransitionType(const devlink::OperatorRequest& request);
    bool Wipe(const devlink::OperatorRequest& request);
    bool Rate(const devlink::OperatorRequest& request);
    void Ftb(const devlink::OperatorRequest& request);
    bool Pip(const devlink::OperatorRequest& request);
    void Still(const devlink::OperatorRequest& request);
    void AudioMode(const devlink::OperatorRequest& request);
    void Volume(const devlink::OperatorRequest& request);
    LampState& Lamps() { return state_.m_lamp_state; }

    PanelState& state_;
    PanelLamps& lamps_;
    PanelView& view_;
    std::int32_t ftb_blink_ = 0;
};
