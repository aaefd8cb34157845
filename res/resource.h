// Resource and control numbers of VA_ZERIDIVE. Every window, key image and
// control is referred to by these names; the numbers themselves are fixed.
#pragma once

// Framework command ids.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
// Controls without a number of their own (plain labels).
inline constexpr int IDC_STATIC = -1;

// Dialog templates.
inline constexpr int IDD_ABOUTBOX = 100;
// A dialog number goes into the id field of its DialogTemplate, and FindDialogTemplate returns the
// first entry whose id matches, so a number used twice would hide one of the dialogs.
inline constexpr int IDD_VA_ZERIDIVE_DIALOG = 102;
inline constexpr int IDD_SWITCHER_PANEL = 135;
inline constexpr int IDD_PAGE_PIP = 210;
inline constexpr int IDD_PAGE_INIT = 211;
inline constexpr int IDD_PAGE_RESO = 212;
inline constexpr int IDD_PAGE_SETIP = 213;
inline constexpr int IDD_PAGE_SRC = 214;

// Strings and icon.
inline constexpr int IDS_ABOUTBOX = 101;
inline constexpr int IDI_MAINFRAME = 218;

// Main window keys and backgrounds.
inline constexpr int IDB_CLOSE = 129;
inline constexpr int IDB_MAIN_BACKGROUND = 130;
inline constexpr int IDB_SCANNING = 131;
inline constexpr int IDB_MAXIMISE = 132;
inline constexpr int IDB_MINIMISE = 133;
inline constexpr int IDB_GEAR = 134;
inline constexpr int IDB_PAGE_BACKGROUND = 206;
inline constexpr int IDB_PANEL_BACKGROUND = 215;

// Panel keys, unlit.
inline constexpr int IDB_BAR = 136;
// Key n is IDB_F1 + n - 1, so F3 is 139. Its green image is 40 higher (179), but for the keys from
// STILL to WIPE_R that have a green image the step is 39, so one offset cannot serve them all.
inline constexpr int IDB_F1 = 137;  // F1..F8 are 137..144
inline constexpr int IDB_F8 = 144;
inline constexpr int IDB_FTB = 145;
inline constexpr int IDB_STILL = 146;
inline constexpr int IDB_AFV = 147;
inline constexpr int IDB_MIX = 150;
inline constexpr int IDB_PIP = 151;
inline constexpr int IDB_RATE1 = 152;
inline constexpr int IDB_RATE2 = 153;
inline constexpr int IDB_RATE3 = 154;
// Source n has its unlit image at 154 + n, its red one 15 higher and its green one 39 higher:
// source 2 is 156, 171 and 195.
inline constexpr int IDB_SRC1 = 155;  // sources 1..4 are 155..158
inline constexpr int IDB_SRC4 = 158;
inline constexpr int IDB_FADE = 159;
// The images run U, L, D, R while the controls run U, D, L, R (1031..1034). An offset taken from
// the controls picks the wrong image: D is control offset 1, where this run has L.
inline constexpr int IDB_WIPE_U = 162;
inline constexpr int IDB_WIPE_L = 163;
inline constexpr int IDB_WIPE_D = 164;
inline constexpr int IDB_WIPE_R = 165;
inline constexpr int IDB_AUTO = 166;
inline constexpr int IDB_CUT = 167;

// Panel keys, lit red.
inline constexpr int IDB_PGM_BAR_RED = 168;
inline constexpr int IDB_FTB_RED = 169;
inline constexpr int IDB_PGM1_RED = 170;  // PGM 1..4 are 170..173
inline constexpr int IDB_PGM4_RED = 173;
inline constexpr int IDB_AUTO_RED = 174;

// Panel keys, lit green.
inline constexpr int IDB_PVW_BAR_GREEN = 176;
inline constexpr int IDB_F1_GREEN = 177;  // F1..F8 are 177..184
inline constexpr int IDB_F8_GREEN = 184;
inline constexpr int IDB_STILL_GREEN = 185;
inline constexpr int IDB_AFV_GREEN = 186;
inline constexpr int IDB_MIX_GREEN = 189;
inline constexpr int IDB_PIP_GREEN = 190;
inline constexpr int IDB_RATE1_GREEN = 191;
inline constexpr int IDB_RATE2_GREEN = 192;
inline constexpr int IDB_RATE3_GREEN = 193;
inline constexpr int IDB_PVW1_GREEN = 194;  // PVW 1..4 are 194..197
inline constexpr int IDB_PVW4_GREEN = 197;
inline constexpr int IDB_FADE_GREEN = 198;
inline constexpr int IDB_WIPE_U_GREEN = 201;
inline constexpr int IDB_WIPE_L_GREEN = 202;
inline constexpr int IDB_WIPE_D_GREEN = 203;
inline constexpr int IDB_WIPE_R_GREEN = 204;

// Other keys.
inline constexpr int IDB_SYNCHORN = 216;
inline constexpr int IDB_CHANGE = 219;

// Main window controls (dialog 102).
inline constexpr int IDC_BTN_CLOSE = 1000;
inline constexpr int IDC_BTN_SCAN = 1001;
inline constexpr int IDC_COMBO_DEVICE = 1009;
inline constexpr int IDC_BTN_SET = 1010;
inline constexpr int IDC_BTN_MIN = 1011;
inline constexpr int IDC_BTN_MAX = 1012;
// A hidden frame in the main window's template, 1250 x 580 at (20, 110). That is exactly the size
// of the panel's template, so the two have to change together.
inline constexpr int IDC_STATIC_PANEL_AREA = 1054;

// Panel controls (dialog 135).
inline constexpr int IDC_BTN_F1 = 1013;  // F1..F8 are 1013..1020
inline constexpr int IDC_BTN_F8 = 1020;
inline constexpr int IDC_BTN_AFV = 1021;
inline constexpr int IDC_BTN_CH1 = 1022;
inline constexpr int IDC_BTN_CH2 = 1023;
inline constexpr int IDC_BTN_AUDIO_MIX = 1024;
// Adding 1 changes the channel (1025 to 1026), adding 2 changes the direction (1025 to 1027).
inline constexpr int IDC_BTN_VOL1_UP = 1025;
inline constexpr int IDC_BTN_VOL2_UP = 1026;
inline constexpr int IDC_BTN_VOL1_DOWN = 1027;
inline constexpr int IDC_BTN_VOL2_DOWN = 1028;
inline constexpr int IDC_BTN_TRANS_MIX = 1029;
inline constexpr int IDC_BTN_FADE = 1030;
inline constexpr int IDC_BTN_WIPE_U = 1031;
inline constexpr int IDC_BTN_WIPE_D = 1032;
inline constexpr int IDC_BTN_WIPE_L = 1033;
inline constexpr int IDC_BTN_WIPE_R = 1034;
// The two rows are interleaved unevenly. Adding 2 to PGM2 gives PGM3, but adding 2 to PGM1 gives
// PVW2, so a key has to be matched by name and not by arithmetic.
inline constexpr int IDC_BTN_PVW1 = 1035;
inline constexpr int IDC_BTN_PGM1 = 1036;
inline constexpr int IDC_BTN_PGM2 = 1037;
inline constexpr int IDC_BTN_PVW2 = 1038;
inline constexpr int IDC_BTN_PGM3 = 1039;
inline constexpr int IDC_BTN_PVW3 = 1040;
inline constexpr int IDC_BTN_PGM4 = 1041;
inline constexpr int IDC_BTN_PVW4 = 1042;
inline constexpr int IDC_BTN_PGM_BAR = 1043;
inline constexpr int IDC_BTN_PVW_BAR = 1044;
inline constexpr int IDC_BTN_RATE1 = 1045;
inline constexpr int IDC_BTN_RATE2 = 1046;
inline constexpr int IDC_BTN_RATE3 = 1047;
inline constexpr int IDC_BTN_FTB = 1048;
inline constexpr int IDC_BTN_STILL = 1049;
inline constexpr int IDC_BTN_PIP = 1050;
inline constexpr int IDC_BTN_CUT = 1051;
inline constexpr int IDC_BTN_AUTO = 1052;
inline constexpr int IDC_SLIDER_VOL1 = 1055;
inline constexpr int IDC_SLIDER_VOL2 = 1056;
// Channel 2 comes first here, the reverse of the labels that follow (1064, 1065), so stepping up
// by channel works for the labels but not for the lists.
inline constexpr int IDC_COMBO_CH2 = 1062;
inline constexpr int IDC_COMBO_CH1 = 1063;
inline constexpr int IDC_STATIC_CH1 = 1064;
inline constexpr int IDC_STATIC_CH2 = 1065;
inline constexpr int IDC_STATIC_VOL1 = 1066;
inline constexpr int IDC_STATIC_VOL2 = 1067;
// A hidden frame in the panel's template, 320 x 360 like the child pages 210, 211, 212 and 214.
// Page 213 is a larger pop-up and would not fit it.
inline constexpr int IDC_STATIC_PAGE_AREA = 1069;
inline constexpr int IDC_STATIC_VOL1_VALUE = 1095;
inline constexpr int IDC_STATIC_VOL2_VALUE = 1096;
inline constexpr int IDC_BTN_SYNCHORN = 1102;

// PIP page controls (dialog 210).
inline constexpr int IDC_BTN_PIP_SET = 1070;
inline constexpr int IDC_GROUP_PIP = 1071;
inline constexpr int IDC_COMBO_PIP_BOR_EN = 1072;
inline constexpr int IDC_COMBO_PIP_BOR_WIDTH = 1073;
inline constexpr int IDC_COMBO_PIP_BOR_COLOR = 1074;
inline constexpr int IDC_COMBO_PIP_SIZE = 1075;
inline constexpr int IDC_SLIDER_PIP_X = 1076;
inline constexpr int IDC_SLIDER_PIP_Y = 1077;
// Each value field is 2 above its slider: 1076 goes with 1078, and 1077 with 1079.
inline constexpr int IDC_EDIT_PIP_X = 1078;
inline constexpr int IDC_EDIT_PIP_Y = 1079;
// The labels of the four lists are 8 above their lists, in the same order: 1072 goes with 1080,
// 1075 with 1083.
inline constexpr int IDC_STATIC_PIP_BOR_EN = 1080;
inline constexpr int IDC_STATIC_PIP_BOR_WIDTH = 1081;
inline constexpr int IDC_STATIC_PIP_BOR_COLOR = 1082;
inline constexpr int IDC_STATIC_PIP_SIZE = 1083;
inline constexpr int IDC_STATIC_PIP_X = 1084;
inline constexpr int IDC_STATIC_PIP_Y = 1085;
inline constexpr int IDC_BUTTON1 = 1086;  // hidden on the PIP page
inline constexpr int IDC_STATIC_PIP_TITLE = 1094;
inline constexpr int IDC_STATIC_PIP_SPARE1 = 1103;
inline constexpr int IDC_STATIC_PIP_SPARE2 = 1104;

// Placeholder, resolution, device IP and source pages (dialogs 211–214).
inline constexpr int IDC_GROUP_INIT = 1089;
inline constexpr int IDC_IPADDRESS_DEVICE = 1090;
inline constexpr int IDC_COMBO_RESO = 1091;
inline constexpr int IDC_GROUP_RESO = 1092;
inline constexpr int IDC_GROUP_SRC = 1093;
// The two buttons are in different templates, 213 and 210, so a lookup by 1086 has to be made
// within one dialog to find the right one.
inline constexpr int IDC_BTN_CHANGE = 1086;  // same number as the PIP page's hidden button
