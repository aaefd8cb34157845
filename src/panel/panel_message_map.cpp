// Which handler each notification of the panel's controls reaches.
#include "panel.h"

// A handler bound to several ids is told which control fired and picks the source, rate or
// direction from that id. A range entry covers the ids between its two ends, so renumbering the
// keys in resource.h can send a click to another handler.
std::span<const MessageMapEntry> VA_ZERIDIVE_6284::GetMessageMap() const {
    using P = VA_ZERIDIVE_6284;
    // Static, because the returned span only points at the table and must stay valid after the
    // call.
    static constexpr MessageMapEntry kMap[] = {
        OnClickedRange<&P::OnFunctionKey>(IDC_BTN_F1, IDC_BTN_F8),
        OnClicked<&P::OnBnClickedCut>(IDC_BTN_CUT),
        OnClicked<&P::OnBnClickedAuto>(IDC_BTN_AUTO),
        OnClickedRange<&P::OnSourceKey>(IDC_BTN_PVW1, IDC_BTN_PVW_BAR),  // both rows
        OnClickedRange<&P::OnRateKey>(IDC_BTN_RATE1, IDC_BTN_RATE3),
        OnClicked<&P::OnAudioModeKey>(IDC_BTN_AFV),
        OnClicked<&P::OnAudioModeKey>(IDC_BTN_AUDIO_MIX),
        OnClickedRange<&P::OnBnClickedChannelKey>(IDC_BTN_CH1, IDC_BTN_CH2),
        OnClicked<&P::OnTransitionTypeKey>(IDC_BTN_TRANS_MIX),
        OnClicked<&P::OnTransitionTypeKey>(IDC_BTN_FADE),
        OnClickedRange<&P::OnWipeKey>(IDC_BTN_WIPE_U, IDC_BTN_WIPE_R),
        OnClicked<&P::OnBnClickedFtb>(IDC_BTN_FTB),
        OnClicked<&P::OnBnClickedPip>(IDC_BTN_PIP),
        OnClicked<&P::OnBnClickedStill>(IDC_BTN_STILL),
        OnSelChange<&P::OnSelchangeChannel>(IDC_COMBO_CH1),
        OnSelChange<&P::OnSelchangeChannel>(IDC_COMBO_CH2),
        OnCustomDraw<&P::OnCustomdrawVolume>(IDC_SLIDER_VOL1),
        OnCustomDraw<&P::OnCustomdrawVolume>(IDC_SLIDER_VOL2),
        OnClicked<&P::OnBnClickedSynchorn>(IDC_BTN_SYNCHORN),
    };
    return kMap;
}
