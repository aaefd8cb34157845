// The record the scene tests start from: a switcher as it powers on.
#pragma once

#include "link/switcher_state.h"

namespace test_support {

inline devlink::SwitcherAllData PowerOn() {
    devlink::SwitcherAllData record;
    record.pgmCh = 1;
    record.pvwCh = 2;
    record.AudioType = devlink::kAudioTypeAfv;
    record.AudioCh1 = 7;
    record.AudioVol1 = 50;
    record.AudioCh2 = 8;
    record.AudioVol2 = 50;
    record.TransType = devlink::kTransTypeMix;
    record.PIP_Bor_Width = 2;
    record.outputReso = 0x07;
    return record;
}

}  // namespace test_support
