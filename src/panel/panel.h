// The control panel of the selected switcher: source rows, CUT and AUTO,
// transition, rate and effect keys, audio, function keys and the page area.
// Its keys belong to the main window and are bound again to every panel.
#pragma once

#include <QComboBox>
#include <QSlider>
#include <cstdint>

#include "button_st.h"
#include "dialog.h"
#include "main_window.h"

class VA_ZERIDIVE_6284 : public CDialog {
  public:
    VA_ZERIDIVE_6284();
    ~VA_ZERIDIVE_6284() override;

    // Panel timers.
    static constexpr int kAutoTimer = 1;
    static constexpr int kFtbBlinkTimer = 2;
    static constexpr int kFunctionFlashTimer = 3;
    static constexpr int kFtbBlinkMs = 500;
    // Key state written by the state mirror for a key the switcher reports on.
    static constexpr std::uint8_t kOnByMirror = 10;

    // Page kinds of the page area.
    static constexpr std::uint8_t kResolutionPage = 1;
    static constexpr std::uint8_t kSourcePage = 2;
    static constexpr std::uint8_t kPipPage = 3;
    static constexpr std::uint8_t kPlaceholderPage = 4;

    // Lamps: each lights one key of its group and unlights the one lit before.
    void SetPgmLamp(std::uint8_t code);
    void SetPvwLamp(std::uint8_t code);
    void SetAutoLamp(std::uint8_t on);
    void SwitchPvmPgm();
    void SetRateLamp(std::uint8_t rate);
    void SetTransLamp(std::uint8_t type);
    void SetWipeLamp(std::uint8_t k);
    void SetFtbKey(std::uint8_t s);
    void SetPipKey(std::uint8_t s);
    void SetStillKey(std::uint8_t s);
    void SetAudioLamp(std::uint8_t mode);

    // Shows the state record on every lamp and control.
    void ApplySwitcherState();
    void ShowPage(std::uint8_t kind);

    CDialog* m_p_page_dlg = nullptr;
    RECT m_page_rect;
    std::uint8_t pipKey = 0;    // 0 off, 2 on, 10 on by the state mirror
    std::uint8_t ftbKey = 0;    // 0 off, 1 on, 10 on by the state mirror
    std::uint8_t stillKey = 0;  // 0 off, 3 on, 10 on by the state mirror
    std::int32_t ftbBlink = 0;

    QComboBox* m_combo_ch1 = nullptr;  // 1063
    QComboBox* m_combo_ch2 = nullptr;  // 1062
    QSlider* m_slider_vol1 = nullptr;  // 1055
    QSlider* m_slider_vol2 = nullptr;  // 1056
    CStatic m_static_ch1;
    CStatic m_static_ch2;
    CStatic m_static_vol1;
    CStatic m_static_vol2;
    CStatic m_static_vol1_value;
    CStatic m_static_vol2_value;
    CStatic m_static_page_area;
    CShadeButtonST m_btn_synchorn;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    std::span<const MessageMapEntry> GetMessageMap() const override;
    bool PreTranslateMessage(MSG* pMsg) override;
    void OnTimer(int id) override;
    bool OnEraseBkgnd(QPainter& dc) override;
    std::optional<CtlColors> OnCtlColor(CtlColorKind kind) override;

  private:
    void SetUpKey(int controlId, int x, int y, int width, int height);
    void LightKey(int controlId, bool lit);

    // Source rows, CUT and AUTO.
    void OnPgmKey(int controlId);
    void OnPvwKey(int controlId);
    void OnBnClickedCut();
    void OnBnClickedAuto();
    void OnAutoTick();
    // Transition, rate and effect keys.
    void OnRateKey(int controlId);
    void OnBnClickedTransMix();
    void OnBnClickedFade();
    void OnWipeKey(int controlId);
    void OnBnClickedFtb();
    void OnBnClickedPip();
    void OnBnClickedStill();
    void OnFtbBlinkTick();
    void UnlightWipeKeys();
    // Audio.
    void OnBnClickedAfv();
    void OnBnClickedAudioMix();
    void OnBnClickedChannelKey();
    void OnSelchangeCh1();
    void OnSelchangeCh2();
    void OnCustomdrawVol1();
    void OnCustomdrawVol2();
    void OnVolumeReleased(int controlId);
    void EnableMixerControls(bool enable);
    // Function keys and SYNCHORN.
    void OnFunctionKey(int controlId);
    void OnFunctionFlashTick();
    void OnBnClickedSynchorn();
};
