/*
 * Ties each byte of the state record to a struct member and its log name, so that the state read
 * can copy and log the record in plain loops.
 */
#include "switcher_state.h"

namespace devlink {

// Name and member pointer come from one token, so the logged name cannot drift from the field.
#define VAZ_FIELD(name, hex)               \
    SwitcherField {                        \
#name, &SwitcherAllData::name, hex \
    }

// Row order decides which reply byte lands in which member. A missing row would still compile and
// leave a null name and member at the end.
const std::array<SwitcherField, kSwitcherStateSize> kSwitcherFields = {
    VAZ_FIELD(pgmCh, false),         VAZ_FIELD(pvwCh, false),         VAZ_FIELD(AudioType, false),
    VAZ_FIELD(AudioCh1, false),      VAZ_FIELD(AudioVol1, false),     VAZ_FIELD(AudioCh2, false),
    VAZ_FIELD(AudioVol2, false),     VAZ_FIELD(TransType, false),     VAZ_FIELD(WipeType, false),
    VAZ_FIELD(FTB, false),           VAZ_FIELD(PIP_State, false),     VAZ_FIELD(PIP_Bor_En, false),
    VAZ_FIELD(PIP_Bor_Color, false), VAZ_FIELD(PIP_Bor_Width, false), VAZ_FIELD(PIP_Size, false),
    VAZ_FIELD(PIP_Rect_X_H, true),   VAZ_FIELD(PIP_Rect_X_L, true),   VAZ_FIELD(PIP_Rect_Y_H, true),
    VAZ_FIELD(PIP_Rect_Y_L, true),   VAZ_FIELD(StillState, false),    VAZ_FIELD(Rate, false),
    VAZ_FIELD(outputReso, false),    VAZ_FIELD(RtdSource, false),
};

#undef VAZ_FIELD

}  // namespace devlink
