// Which handler each notification of the panel's controls reaches.
#include "panel.h"

std::span<const MessageMapEntry> VA_ZERIDIVE_6284::GetMessageMap() const {
    using P = VA_ZERIDIVE_6284;
    static constexpr MessageMapEntry kMap[] = {
        OnClickedRange<&P::OnFunctionKey>(IDC_BTN_F1, IDC_BTN_F8),
        OnClicked<&P::OnBnClickedCut>(IDC_BTN_CUT),
        OnClicked<&P::OnBnClickedAuto>(IDC_BTN_AUTO),
        OnClicked<&P::OnPgmKey>(IDC_BTN_PGM1),
        OnClicked<&P::OnPgmKey>(IDC_BTN_PGM2),
        OnClicked<&P::OnPgmKey>(IDC_BTN_PGM3),
        OnClicked<&P::OnPgmKey>(IDC_BTN_PGM4),
        OnClicked<&P::OnPgmKey>(IDC_BTN_PGM_BAR),
        OnClicked<&P::OnPvwKey>(IDC_BTN_PVW1),
        OnClicked<&P::OnPvwKey>(IDC_BTN_PVW2),
        OnClicked<&P::OnPvwKey>(IDC_BTN_PVW3),
        OnClicked<&P::OnPvwKey>(IDC_BTN_PVW4),
        OnClicked<&P::OnPvwKey>(IDC_BTN_PVW_BAR),
        OnClickedRange<&P::OnRateKey>(IDC_BTN_RATE1, IDC_BTN_RATE3),
        OnClicked<&P::OnBnClickedAfv>(IDC_BTN_AFV),
        OnClicked<&P::OnBnClickedAudioMix>(IDC_BTN_AUDIO_MIX),
        OnClickedRange<&P::OnBnClickedChannelKey>(IDC_BTN_CH1, IDC_BTN_CH2),
        OnClicked<&P::OnBnClickedTransMix>(IDC_BTN_TRANS_MIX),
        OnClicked<&P::OnBnClickedFade>(IDC_BTN_FADE),
        OnClickedRange<&P::OnWipeKey>(IDC_BTN_WIPE_U, IDC_BTN_WIPE_R),
        OnClicked<&P::OnBnClickedFtb>(IDC_BTN_FTB),
        OnClicked<&P::OnBnClickedPip>(IDC_BTN_PIP),
        OnClicked<&P::OnBnClickedStill>(IDC_BTN_STILL),
        OnSelChange<&P::OnSelchangeCh1>(IDC_COMBO_CH1),
        OnSelChange<&P::OnSelchangeCh2>(IDC_COMBO_CH2),
        OnCustomDraw<&P::OnCustomdrawVol1>(IDC_SLIDER_VOL1),
        OnCustomDraw<&P::OnCustomdrawVol2>(IDC_SLIDER_VOL2),
        OnClicked<&P::OnBnClickedSynchorn>(IDC_BTN_SYNCHORN),
    };
    return kMap;
}
